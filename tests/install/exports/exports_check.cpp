// The shared libraries export the declarations of the installed headers and nothing else, and
// every function those headers declare that a static library defines is exported:
//   pavix_exports_check INCLUDE_DIR STATIC_LIB_DIR SHARED_LIB...
// Each exported symbol (nm -D, demangled) must be in namespace pavix and name a function,
// variable or type an installed header declares (a member of a declared class, its type
// information or virtual table). Prints what is wrong and exits with 1.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "docs/declarations.h"

namespace fs = std::filesystem;
using namespace pavix::docs;

namespace {

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::string> commandLines(const std::string& command) {
    std::vector<std::string> lines;
    FILE* p = popen(command.c_str(), "r");
    if (p == nullptr) return lines;
    std::string text;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) text.append(buf, n);
    pclose(p);
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// What the installed headers declare.
struct Surface {
    Declared declared;
    std::set<std::string> members;    // every identifier followed by "(" in their code
    std::set<std::string> variables;  // extern and constexpr variables
};

Surface surfaceOf(const fs::path& include) {
    Surface s;
    const std::regex call(R"(([A-Za-z_][A-Za-z_0-9]*)\s*\()");
    const std::regex variable(R"((extern|constexpr)\s[^;(]*?([A-Za-z_][A-Za-z_0-9]*)\s*(\[[^\]]*\])?\s*[=;])");
    for (const auto& e : fs::recursive_directory_iterator(include)) {
        if (e.path().extension() != ".h") continue;
        const std::string text = readAll(e.path());
        const Declared d = declaredNames(text);
        s.declared.functions.insert(d.functions.begin(), d.functions.end());
        s.declared.types.insert(d.types.begin(), d.types.end());
        const std::string code = detail::codeOnly(text);
        for (auto it = std::sregex_iterator(code.begin(), code.end(), call); it != std::sregex_iterator(); ++it)
            s.members.insert((*it)[1]);
        for (auto it = std::sregex_iterator(code.begin(), code.end(), variable); it != std::sregex_iterator(); ++it)
            s.variables.insert((*it)[2]);
    }
    return s;
}

// The components of a demangled name, its parameters, template arguments and ABI tags left
// out: "pavix::FixedText<8ul>::trimmed() const" gives pavix, FixedText, trimmed.
std::vector<std::string> components(std::string name) {
    // An operator's own characters ("operator<", "operator()") end the name.
    if (const size_t op = name.find("::operator"); op != std::string::npos) name = name.substr(0, op + 10);
    std::string plain;
    int angles = 0;
    for (const char c : name) {
        if (c == '(' && angles == 0) break;
        if (c == '<') ++angles;
        else if (c == '>' && angles > 0) --angles;
        else if (angles == 0) plain += c;
    }
    for (size_t p; (p = plain.find("[abi:")) != std::string::npos;) plain.erase(p, plain.find(']', p) - p + 1);
    std::vector<std::string> out;
    for (size_t b = 0;;) {
        const size_t e = plain.find("::", b);
        out.push_back(plain.substr(b, e == std::string::npos ? std::string::npos : e - b));
        if (e == std::string::npos) break;
        b = e + 2;
    }
    return out;
}

// Whether a demangled symbol is part of the installed headers' declarations.
bool declared(const Surface& s, std::string symbol) {
    bool typeData = false;
    for (const char* prefix : {"typeinfo name for ", "typeinfo for ", "vtable for ", "VTT for "})
        if (symbol.rfind(prefix, 0) == 0) {
            symbol.erase(0, std::string(prefix).size());
            typeData = true;
        }
    for (const char* prefix : {"non-virtual thunk to ", "virtual thunk to "})
        if (symbol.rfind(prefix, 0) == 0) symbol.erase(0, std::string(prefix).size());
    const std::vector<std::string> c = components(symbol);
    if (c.size() < 2 || c[0] != "pavix") return false;
    if (typeData) return s.declared.types.count(c[1]) > 0;
    if (c.size() == 2) return s.declared.functions.count(c[1]) > 0 || s.variables.count(c[1]) > 0;
    if (!s.declared.types.count(c[1])) return false;
    const std::string& member = c.back();
    return s.members.count(member) > 0 || member == c[c.size() - 2] || member == "~" + c[c.size() - 2] ||
           member.rfind("operator", 0) == 0;
}

// The defined symbols of a library: "T pavix::MAKEWIND(...)" as type letter and name.
std::vector<std::pair<char, std::string>> symbols(const std::string& nmArguments, const fs::path& library) {
    std::vector<std::pair<char, std::string>> out;
    for (const std::string& line :
         commandLines("nm -C --defined-only " + nmArguments + " '" + library.string() + "'")) {
        // "0000000000001234 T name" (an archive's member headers and blank lines have no type)
        const size_t a = line.find(' ');
        if (a == std::string::npos || a + 3 > line.size() || line[a + 2] != ' ') continue;
        out.emplace_back(line[a + 1], line.substr(a + 3));
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: pavix_exports_check INCLUDE_DIR STATIC_LIB_DIR SHARED_LIB...\n";
        return 2;
    }
    const Surface surface = surfaceOf(argv[1]);
    int faults = 0, exported = 0;
    std::set<std::string> exports;
    for (int i = 3; i < argc; ++i)
        for (const auto& [type, name] : symbols("-D", argv[i])) {
            ++exported;
            exports.insert(name);
            if (!declared(surface, name)) {
                std::cout << fs::path(argv[i]).filename().string() << " exports " << name
                          << ", which no installed header declares\n";
                ++faults;
            }
        }
    // Functions and variables the static libraries define (strong definitions, not the copies
    // of inline functions) that the installed headers declare: the shared ones export them.
    for (const auto& e : fs::directory_iterator(argv[2])) {
        if (e.path().extension() != ".a" || e.path().filename().string().rfind("libpavix", 0) != 0) continue;
        for (const auto& [type, name] : symbols("-g", e.path()))
            if (std::string("TDBR").find(type) != std::string::npos && declared(surface, name) &&
                !exports.count(name)) {
                std::cout << e.path().filename().string() << " defines " << name
                          << ", declared in an installed header, which the shared libraries do not export\n";
                ++faults;
            }
    }
    if (exported < 200) {
        std::cout << "only " << exported << " symbols exported\n";
        ++faults;
    }
    std::cout << exported << " symbols exported, " << faults << " faults\n";
    return faults == 0 ? 0 : 1;
}
