// The names a C++ header declares for its users: the functions at namespace scope, the
// public member functions of its classes (constructors, destructors, operators and
// overrides left out) and the classes, structs and enums at namespace scope. Made for the
// project's own headers (clang-formatted, no macros), not for C++ at large.
#pragma once

#include <cctype>
#include <set>
#include <string>
#include <vector>

namespace pavix::docs {

struct Declared {
    std::set<std::string> functions;  // free functions and public member functions
    std::set<std::string> types;      // classes, structs and enums at namespace scope
};

namespace detail {

inline bool identChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The text without comments, preprocessor lines, and string and character literals (their
// contents become blanks, so that no bracket inside them counts).
inline std::string codeOnly(const std::string& text) {
    std::string out;
    bool lineStart = true;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (lineStart && c == '#') {
            while (i < text.size() && text[i] != '\n') ++i;
            out += '\n';
            continue;
        }
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i < text.size() && text[i] != '\n') ++i;
            out += '\n';
            lineStart = true;
            continue;
        }
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            const size_t end = text.find("*/", i + 2);
            i = end == std::string::npos ? text.size() : end + 1;
            out += ' ';
            continue;
        }
        if (c == '"' || c == '\'') {
            out += c;
            for (++i; i < text.size() && text[i] != c; ++i) {
                if (text[i] == '\\') ++i;
                out += ' ';
            }
            out += c;
            continue;
        }
        out += c;
        if (c == '\n') {
            lineStart = true;
        } else if (c != ' ') {
            lineStart = false;
        }
    }
    return out;
}

inline std::string trimmed(const std::string& s) {
    const size_t b = s.find_first_not_of(" \n\t");
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(" \n\t") - b + 1);
}

// The identifier that ends `s` (after trailing blanks), "" when it ends in something else.
inline std::string lastIdentifier(const std::string& s) {
    size_t e = s.size();
    while (e > 0 && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    size_t b = e;
    while (b > 0 && identChar(s[b - 1])) --b;
    if (b == e || std::isdigit(static_cast<unsigned char>(s[b]))) return "";
    if (b > 0 && s[b - 1] == '~') return "";
    return s.substr(b, e - b);
}

inline bool hasWord(const std::string& s, const std::string& word) {
    for (size_t p = s.find(word); p != std::string::npos; p = s.find(word, p + 1)) {
        const bool before = p == 0 || !identChar(s[p - 1]);
        const bool after = p + word.size() >= s.size() || !identChar(s[p + word.size()]);
        if (before && after) return true;
    }
    return false;
}

// The name after the last "class" or "struct" of a statement that opens a class body.
inline std::string className(const std::string& stmt) {
    std::string name;
    for (const char* kw : {"class", "struct"}) {
        for (size_t p = stmt.find(kw); p != std::string::npos; p = stmt.find(kw, p + 1)) {
            const size_t e = p + std::string(kw).size();
            if ((p > 0 && identChar(stmt[p - 1])) || e >= stmt.size() || identChar(stmt[e])) continue;
            size_t b = stmt.find_first_not_of(' ', e);
            size_t n = b;
            while (n < stmt.size() && identChar(stmt[n])) ++n;
            if (n > b) name = stmt.substr(b, n - b);
        }
    }
    return name;
}

}  // namespace detail

inline Declared declaredNames(const std::string& header) {
    using namespace detail;
    enum Kind { Namespace, Class, Enum, Body };
    struct Scope {
        Kind kind;
        std::string name;
        bool isPublic;  // for Class: the current access; false inside a hidden scope
        bool visible;   // the scope's declarations are seen by users
    };
    Declared out;
    std::vector<Scope> scopes{{Namespace, "", true, true}};
    std::string stmt;       // the statement so far
    std::string candidate;  // the function name of the statement, if any
    int parens = 0, angles = 0;
    bool parenSeen = false, assigned = false;

    const auto reset = [&] {
        stmt.clear();
        candidate.clear();
        parens = angles = 0;
        parenSeen = assigned = false;
    };
    const auto declares = [&] {
        const Scope& s = scopes.back();
        return s.visible && (s.kind == Namespace || (s.kind == Class && s.isPublic));
    };
    const auto finishStatement = [&] {
        const bool skipped = hasWord(stmt, "override") || stmt.find("= delete") != std::string::npos ||
                             stmt.find("= default") != std::string::npos || hasWord(stmt, "operator") ||
                             hasWord(stmt, "using") || hasWord(stmt, "typedef") || hasWord(stmt, "friend");
        if (!candidate.empty() && !skipped && candidate != scopes.back().name) out.functions.insert(candidate);
    };

    const std::string code = codeOnly(header);
    for (size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (scopes.back().kind == Body || scopes.back().kind == Enum) {
            if (c == '{') scopes.push_back({Body, "", false, false});
            if (c == '}') {
                scopes.pop_back();
                if (scopes.back().kind != Body && scopes.back().kind != Enum) {
                    // A function body ends its statement; an enum or a struct body inside a
                    // declaration ("enum Kind { ... } kind;") does not.
                    if (stmt.find('(') != std::string::npos) {
                        finishStatement();
                        reset();
                    }
                }
            }
            continue;
        }
        if (parens > 0) {
            if (c == '(') ++parens;
            if (c == ')') --parens;
            stmt += c;
            continue;
        }
        switch (c) {
            case '(':
                if (!parenSeen && !assigned && angles == 0 && declares()) candidate = lastIdentifier(stmt);
                parenSeen = true;
                ++parens;
                stmt += c;
                break;
            case '<':
                ++angles;
                stmt += c;
                break;
            case '>':
                if (angles > 0) --angles;
                stmt += c;
                break;
            case '=':
                if (!parenSeen) assigned = true;
                stmt += c;
                break;
            case ':':
                if (i + 1 < code.size() && code[i + 1] == ':') {
                    stmt += "::";
                    ++i;
                } else if (const std::string t = trimmed(stmt); t == "public" || t == "private" || t == "protected") {
                    scopes.back().isPublic = t == "public";
                    reset();
                } else {
                    stmt += c;
                }
                break;
            case ';':
                finishStatement();
                reset();
                break;
            case '{': {
                if (parenSeen) {  // a function body, or a constructor's
                    scopes.push_back({Body, "", false, false});
                    break;
                }
                const bool outerVisible = declares();
                if (hasWord(stmt, "namespace")) {
                    scopes.push_back({Namespace, "", true, true});
                    reset();
                } else if (hasWord(stmt, "enum")) {
                    std::string name = lastIdentifier(
                        stmt.substr(0, stmt.find(':') == std::string::npos ? stmt.size() : stmt.find(':')));
                    if (name == "enum" || name == "class" || name == "int") name.clear();
                    if (!name.empty() && scopes.back().kind == Namespace) out.types.insert(name);
                    scopes.push_back({Enum, "", false, false});
                } else if (const std::string name = className(stmt); !name.empty()) {
                    if (scopes.back().kind == Namespace) out.types.insert(name);
                    scopes.push_back({Class, name, !hasWord(stmt, "class") || hasWord(stmt, "struct"), outerVisible});
                    reset();
                } else {  // an initialiser list: part of the statement
                    scopes.push_back({Body, "", false, false});
                }
                break;
            }
            case '}':
                scopes.pop_back();
                if (scopes.empty()) return out;  // unbalanced: stop here
                reset();
                break;
            default: stmt += c;
        }
    }
    return out;
}

}  // namespace pavix::docs
