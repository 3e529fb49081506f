// INPTWIND: number formatting, value checks of number and date fields, digit strings.
#include <algorithm>
#include <cstdint>
#include <string>

#include "../platform/screen.h"
#include "common.h"
#include "inptwind.h"
#include "inptwind_state.h"

namespace pavix {
namespace {

// BASIC's MID$ (1-based start), safe for any start and length.
std::string mid(const std::string& s, int start, int len = 1 << 20) {
    if (start < 1) start = 1;
    // substr throws when its start lies past the end, so short input yields "" here; later tests
    // on the missing part then simply fail.
    if (start > static_cast<int>(s.size()) || len <= 0) return "";
    return s.substr(static_cast<size_t>(start - 1), static_cast<size_t>(len));
}

const char kDays[] = "*01*02*03*04*05*06*07*08*09*10*11*12*13*14*15*16*17*18*19*20*21*22*23*24*25*26*27*28*29*30*31*";

// Whether a two-digit month or day is one of the first n numbers of the day table.
bool inDayTable(const std::string& two, int n) {
    // The first 3 * n + 1 characters end on the star after entry n: n = 12 keeps 37 characters, up
    // to "*12*". The stars on both sides make a one-digit, empty or non-numeric text fail.
    std::string table(kDays, static_cast<size_t>(3 * n + 1));
    return table.find("*" + two + "*") != std::string::npos;
}

}  // namespace

// Works on text throughout, so no binary rounding occurs. With 2 decimals and width 8, "-12.5"
// becomes "12.50" and returns as "  -12.50", or "-0012.50" with zero padding. Empty input stays
// empty.
std::string formatNumber(const std::string& value, int decimals, bool zeroPad, int width, char d) {
    std::string v = value;
    if (v.empty()) return v;
    bool negative = false;
    if (v[0] == '-') {
        negative = true;
        v.erase(0, 1);
    }
    // Up to 15 zeros before the decimal character and 14 after it are found as a substring, so
    // "000", "0.00" and a lone "-" (empty by now) all become an unsigned "0".
    const std::string zeros = std::string(15, '0') + d + std::string(14, '0');
    if (zeros.find(v) != std::string::npos) {
        v = "0";
        negative = false;
    }
    if (decimals != 30) {
        size_t pos = v.find(d);
        if (pos == std::string::npos) {
            v += d;
            pos = v.size() - 1;
        }
        std::string frac = v.substr(pos + 1);
        // Extra decimals are cut, not rounded: 12.79 with one decimal gives 12.7.
        if (static_cast<int>(frac.size()) > decimals) frac.resize(static_cast<size_t>(decimals));
        while (static_cast<int>(frac.size()) < decimals) frac += '0';
        v = v.substr(0, pos + 1) + frac;
        if (decimals == 0) v.erase(pos, 1);
    }
    if (zeroPad) {
        // The sign goes in front of the zeros afterwards, so a negative number leaves one cell for
        // it.
        int target = negative ? width - 1 : width;
        if (static_cast<int>(v.size()) < target) v.insert(0, static_cast<size_t>(target) - v.size(), '0');
    } else if (v != "0") {
        // Leading zeros go even directly before the decimal character: "0.50" becomes ".50".
        size_t nz = v.find_first_not_of('0');
        v.erase(0, nz == std::string::npos ? v.size() : nz);
    }
    if (negative) v.insert(0, 1, '-');
    // A result wider than the field is returned uncut; checkFieldValue relies on this to detect a
    // number that does not fit.
    if (static_cast<int>(v.size()) < width) v.insert(0, static_cast<size_t>(width) - v.size(), ' ');
    return v;
}

bool validDate(const std::string& value, int width, int format) {
    if (format < 1 || format > 6) format = 1;
    const char sep = "-/-/.-"[format - 1];
    std::string d = value;
    if (format == 6) {
        // Year-first text is rearranged to month, day, year so the fixed positions below serve
        // every format: "2024-03-15" becomes "03-15-2024".
        std::string last5 = d.size() > 5 ? d.substr(d.size() - 5) : d;
        d = last5 + "-" + mid(d, 1, width - 6);
    }
    const bool dayFirst = format >= 3 && format <= 5;
    const std::string month = mid(d, dayFirst ? 4 : 1, 2);
    // Also ensures that month holds two digits before they are converted by subtraction below.
    if (!inDayTable(month, 12)) return false;
    std::string yearText = mid(d, 7);
    if (width == 8) yearText = "19" + yearText;
    int32_t year = DIGITVALUE(yearText);
    // Text with a stray letter is rejected here too, since DIGITVALUE gives 0 for it.
    if (year < 1901 || year > 2099) return false;
    int m = (month[0] - '0') * 10 + (month[1] - '0');
    int days = 31;
    if (m == 4 || m == 6 || m == 9 || m == 11) days = 30;
    // Division by 4 suffices between 1901 and 2099, because 2000 is a leap year and 1900 and 2100
    // are out of range.
    if (m == 2) days = year % 4 == 0 ? 29 : 28;
    if (!inDayTable(mid(d, dayFirst ? 1 : 4, 2), days)) return false;
    return mid(d, 3, 1) == std::string(1, sep) && mid(d, 6, 1) == std::string(1, sep);
}

int checkFieldValue(std::string& value, bool warn) {
    const CurrentField& f = inputEngine().cur;
    std::string v = value;
    if (static_cast<int>(v.size()) > f.length) v.resize(static_cast<size_t>(std::max(f.length, 0)));
    v = trimBlanks(v);
    value = v;
    if (v.empty()) return 1;
    bool ok = true;
    if (f.numeric == 1) {
        // The alignment blanks are removed so that only the number itself is measured: "1234" with
        // 2 decimals gives "1234.00", 7 characters, which fails in a field of width 5.
        std::string formatted = trimLeft(NUMFORMAT(v));
        if (static_cast<int>(formatted.size()) <= f.width) value = formatted;
        else ok = false;
    } else if (f.numeric == 2) {
        ok = validDate(v, f.width, inputEngine().dateFormat);
    }
    if (ok) return 1;
    value = v;
    if (warn) WARNTONE();
    return 0;
}

std::string NUMFORMAT(const std::string& value) {
    const pavix::InputEngine& e = pavix::inputEngine();
    return pavix::formatNumber(value, e.cur.decimals, e.cur.zeroPad, e.cur.width, e.decimal);
}

int FIELDCHECK(std::string& value) {
    return pavix::checkFieldValue(value, true);
}

int32_t DIGITVALUE(const std::string& text) {
    // Read from the right. The sum is kept within 32 bits: a longer digit string saturates
    // instead of overflowing.
    int64_t sum = 0;
    int64_t power = 1;
    const int64_t limit = INT32_MAX;
    for (size_t i = text.size(); i-- > 0;) {
        char ch = text[i];
        if (ch >= '0' && ch <= '9') {
            int digit = ch - '0';
            // A zero digit never saturates, so any number of leading zeros is harmless.
            if (digit != 0) sum = power > limit ? limit : std::min(limit, sum + digit * power);
            // Power stops growing once above the limit, which keeps the 64-bit product from
            // overflowing.
            if (power <= limit) power *= 10;
        } else if (ch == ' ') {
            continue;
        } else if (ch == '-') {
            // Whatever stands left of the minus is ignored: "12-34" gives -34.
            return static_cast<int32_t>(-sum);
        } else {
            return 0;
        }
    }
    return static_cast<int32_t>(sum);
}

}  // namespace pavix
