// Start-up data: command-line words and colour scheme.
#include "designer/setup_rules.h"

#include <algorithm>
#include <cstdlib>

namespace pavix::setup {

// Turns start-up words into a form name and a colour scheme. The words not taken as the form are
// rejoined and read as one text, which withNoColor may complete before colourScheme picks the
// attributes. For example, "mono" and "a.frm" give form "a.frm" and command line "mono".
StartWords splitStartWords(const std::vector<std::string>& words,
                           const std::function<bool(const std::string&)>& namesFile) {
    StartWords out;
    std::vector<std::string> rest;
    for (const std::string& w : words) {
        std::string up = w;
        for (char& c : up)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        const bool scheme = up == "MONO" || up == "BW";
        const bool frm = up.size() > 4 && up.compare(up.size() - 4, 4, ".FRM") == 0;
        // Once a form is found, later words go to rest without calling namesFile. The ".FRM" test
        // comes first, so such a file need not exist.
        if (out.form.empty() && !scheme && !w.empty() && (frm || namesFile(w))) out.form = w;
        else rest.push_back(w);
    }
    for (size_t i = 0; i < rest.size(); ++i) out.commandLine += (i ? " " : "") + rest[i];
    return out;
}

CommandLineWords readCommandLine(std::string_view text) {
    // For blank or empty text the search returns npos; min turns that into the size, so substr
    // gives an empty word instead of throwing.
    std::string word(text.substr(std::min(text.find_first_not_of(' '), text.size())));
    for (char& c : word) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return {word == "MONO", word == "BW"};
}

CommandLineWords withNoColor(CommandLineWords words, bool noColor) {
    if (noColor && !words.mono && !words.blackAndWhite) words.mono = true;
    return words;
}

int bwAttribute(int request, bool blackAndWhite) {
    if (blackAndWhite) return request >= 0 ? 112 : 7;
    return std::abs(request);
}

ColourScheme colourScheme(CommandLineWords words) {
    ColourScheme s;
    if (words.mono) {
        s.FORMCOLOR = 112;
        s.INFOCOLOR = 15;
        s.GREYCOLOR = 112;
        s.KEYCOLOR = 127;
        s.menuBarColor = 112;
        s.menuHotColor = 127;
    }
    s.blackAndWhite = words.blackAndWhite;
    // Both requests are positive, so BW makes each 112; otherwise they stay 8 and 31, even under
    // MONO.
    s.shadowAttribute = bwAttribute(8, s.blackAndWhite);
    s.optionDialogColor = bwAttribute(31, s.blackAndWhite);
    return s;
}

}  // namespace pavix::setup
