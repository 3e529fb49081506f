// INPTWIND: number formatting, value checks of number and date fields, digit strings.
#include <algorithm>
#include <cstdint>
#include <string>

#include "../platform/screen.h"
#include "../platform/text.h"
#include "common.h"
#include "inptwind.h"
#include "internal/inptwind_state.h"

namespace pavix {
namespace {

// BASIC's MID$ (1-based start), safe for any start and length.
std::string mid(const std::string& s, int start, int len = 1 << 20) {
    if (start < 1) start = 1;
    if (start > static_cast<int>(s.size()) || len <= 0) return "";
    return s.substr(static_cast<size_t>(start - 1), static_cast<size_t>(len));
}

// Each number has a star on both sides, so a search for a starred pair can't match across two
// neighbours, and a blank or one-digit text is never found.
const char kDays[] = "*01*02*03*04*05*06*07*08*09*10*11*12*13*14*15*16*17*18*19*20*21*22*23*24*25*26*27*28*29*30*31*";

// Whether a two-digit month or day is one of the first n numbers of the day table.
bool inDayTable(const std::string& two, int n) {
    // Each entry takes three characters and the extra one is the closing star: for n = 12 the
    // first 37 characters end in "*12*", so "13" is not found.
    std::string table(kDays, static_cast<size_t>(3 * n + 1));
    return table.find("*" + two + "*") != std::string::npos;
}

}  // namespace

// The sign is taken off first and put back after the zero work, so padding and stripping see only
// digits and the decimal character. Empty input comes back empty, without padding.
std::string formatNumber(const std::string& value, int decimals, bool zeroPad, int width, char d) {
    std::string v = value;
    if (v.empty()) return v;
    bool negative = false;
    if (v[0] == '-') {
        negative = true;
        v.erase(0, 1);
    }
    // A value that is a substring of this run is zero in some spelling, such as "00", "0.00" or a
    // lone decimal character. It becomes plain "0" without its sign; a lone "-" is empty by now
    // and also matches.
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
        // Extra decimals are cut, not rounded: with 2 decimals "3.149" gives "3.14" and "3" gives
        // "3.00".
        if (static_cast<int>(frac.size()) > decimals) frac.resize(static_cast<size_t>(decimals));
        while (static_cast<int>(frac.size()) < decimals) frac += '0';
        v = v.substr(0, pos + 1) + frac;
        // With no decimals the fraction is already empty, so only the decimal character at pos is
        // left to remove.
        if (decimals == 0) v.erase(pos, 1);
    }
    if (zeroPad) {
        // The sign needs one cell: "-5" without decimals in width 4 is padded to "005" and then
        // becomes "-005".
        int target = negative ? width - 1 : width;
        if (static_cast<int>(v.size()) < target) v.insert(0, static_cast<size_t>(target) - v.size(), '0');
    } else if (v != "0") {
        // Zeros before the decimal character go too, so "0.50" shows as ".50"; the test above
        // keeps a plain "0" from vanishing.
        size_t nz = v.find_first_not_of('0');
        v.erase(0, nz == std::string::npos ? v.size() : nz);
    }
    if (negative) v.insert(0, 1, '-');
    // Text longer than the width is returned whole, and the value checks depend on that to notice
    // a number that does not fit.
    if (static_cast<int>(v.size()) < width) v.insert(0, static_cast<size_t>(width) - v.size(), ' ');
    return v;
}

bool validDate(const std::string& value, int width, int format) {
    if (format < 1 || format > 6) format = 1;
    const char sep = "-/-/.-"[format - 1];
    std::string d = value;
    if (format == 6) {
        // The year is moved to the end so that one set of positions serves all formats:
        // "2024-02-29" in width 10 becomes "02-29-2024".
        std::string last5 = d.size() > 5 ? d.substr(d.size() - 5) : d;
        d = last5 + "-" + mid(d, 1, width - 6);
    }
    const bool dayFirst = format >= 3 && format <= 5;
    const std::string month = mid(d, dayFirst ? 4 : 1, 2);
    // This must come before the month arithmetic below, since it guarantees two digits from 01 to
    // 12.
    if (!inDayTable(month, 12)) return false;
    std::string yearText = mid(d, 7);
    if (width == 8) yearText = "19" + yearText;
    int32_t year = DIGITVALUE(yearText);
    // A year text with a letter in it reads as 0 and fails here as well.
    if (year < 1901 || year > 2099) return false;
    int m = (month[0] - '0') * 10 + (month[1] - '0');
    int days = 31;
    if (m == 4 || m == 6 || m == 9 || m == 11) days = 30;
    // Division by 4 is enough because the year is already held to 1901-2099, where 2000 is a leap
    // year; a wider range would need the century rule.
    if (m == 2) days = year % 4 == 0 ? 29 : 28;
    if (!inDayTable(mid(d, dayFirst ? 1 : 4, 2), days)) return false;
    return mid(d, 3, 1) == std::string(1, sep) && mid(d, 6, 1) == std::string(1, sep);
}

std::string dateOrder(int width, int format) {
    static const char* const orders[] = {"MM-DD-YYYY", "MM/DD/YYYY", "DD-MM-YYYY",
                                         "DD/MM/YYYY", "DD.MM.YYYY", "YYYY-MM-DD"};
    if (format < 1 || format > 6) format = 1;
    // The two characters dropped for width 8 are the first of a year-first order and the last of
    // the others, giving "YY-MM-DD" or "MM-DD-YY".
    std::string order = orders[format - 1];
    // A field of 8 has a two-digit year.
    if (width == 8) order.erase(format == 6 ? 0 : order.size() - 2, 2);
    return order;
}

// Acceptance is decided by validDate alone; the tests after it only choose the message, from the
// most specific fault that can be read. A rule changed there needs its counterpart here.
std::string dateFault(const std::string& value, int width, int format) {
    if (validDate(value, width, format)) return "";
    if (format < 1 || format > 6) format = 1;
    const std::string shape = "Not a date: type it as " + dateOrder(width, format);
    const char sep = "-/-/.-"[format - 1];
    // Digits, and the separators where the order has them.
    const auto shaped = [&](const std::string& t, int first, int second) {
        // The length must equal the width exactly, which also keeps the indexing below in bounds;
        // first and second are 1-based separator positions.
        if (static_cast<int>(t.size()) != width) return false;
        for (int i = 1; i <= width; ++i) {
            const char ch = t[static_cast<size_t>(i - 1)];
            if ((i == first || i == second) ? ch != sep : !(ch >= '0' && ch <= '9')) return false;
        }
        return true;
    };
    // The same reading as validDate: a year-first date is turned to month, day, year (once
    // it has the shape of one).
    std::string d = value;
    if (format == 6) {
        // The separators of a year-first date stand at 5 and 8 in width 10, and at 3 and 6 in
        // width 8.
        if (!shaped(value, width - 5, width - 2)) return shape;
        std::string last5 = d.size() > 5 ? d.substr(d.size() - 5) : d;
        d = last5 + "-" + mid(d, 1, width - 6);
    }
    const auto digits = [](const std::string& t) {
        return !t.empty() && t.find_first_not_of("0123456789") == std::string::npos;
    };
    const bool dayFirst = format >= 3 && format <= 5;
    const std::string month = mid(d, dayFirst ? 4 : 1, 2);
    // Tested before the full shape, so an unfinished "13-5" in a month-first format is told about
    // month 13 rather than the typing order.
    if (month.size() == 2 && digits(month) && !inDayTable(month, 12)) return "Not a date: there is no month " + month;
    // From here on month and day are known to be two digits each, which the arithmetic and the
    // lookup in names rely on.
    if (!shaped(d, 3, 6)) return shape;
    std::string yearText = mid(d, 7);
    if (width == 8) yearText = "19" + yearText;
    const int32_t year = DIGITVALUE(yearText);
    if (year < 1901 || year > 2099) return "Not a date: the year must be from 1901 to 2099";
    static const char* const names[] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};
    const int m = (month[0] - '0') * 10 + (month[1] - '0');
    const std::string dayText = mid(d, dayFirst ? 1 : 4, 2);
    const int day = (dayText[0] - '0') * 10 + (dayText[1] - '0');
    if (day < 1 || day > 31) return "Not a date: there is no day " + dayText;
    const int days = m == 2 ? (year % 4 == 0 ? 29 : 28) : (m == 4 || m == 6 || m == 9 || m == 11) ? 30 : 31;
    const std::string which = m == 2 ? "February " + std::to_string(year) : std::string(names[m - 1]);
    if (day > days) return "Not a date: " + which + " has " + std::to_string(days) + " days";
    return shape;
}

// Follows the same steps as checkFieldValue but leaves the value alone and makes no sound; the two
// must agree on what is refused.
std::string valueFault(const std::string& value) {
    const CurrentField& f = inputEngine().cur;
    std::string v = value;
    if (textWidth(v) > f.length) v = fitText(v, std::max(f.length, 0));  // the field's cells
    v = trimBlanks(v);
    if (v.empty()) return "";
    if (f.numeric == 1) {
        // The alignment blanks are trimmed so that only the number's own length counts: "123" with
        // 2 decimals becomes "123.00", six characters, too long for width 5.
        const std::string formatted = trimLeft(NUMFORMAT(v));
        if (static_cast<int>(formatted.size()) > f.width)
            return "Too long for the field: the number shows as " + formatted;
    } else if (f.numeric == 2) {
        return dateFault(v, f.width, inputEngine().dateFormat);
    }
    return "";
}

int checkFieldValue(std::string& value, bool warn) {
    const CurrentField& f = inputEngine().cur;
    std::string v = value;
    if (textWidth(v) > f.length) v = fitText(v, std::max(f.length, 0));  // the field's cells
    v = trimBlanks(v);
    // Stored before the checks, so the caller gets the cut and trimmed text even when it is blank,
    // which is accepted.
    value = v;
    if (v.empty()) return 1;
    bool ok = true;
    if (f.numeric == 1) {
        std::string formatted = trimLeft(NUMFORMAT(v));
        // Only a number that fits is replaced by its formatted form, without alignment blanks; a
        // refused one stays as typed.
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
            // Zeros are skipped so that leading zeros beyond the tenth digit do not saturate the
            // sum; any other digit there sets it to the limit.
            if (digit != 0) sum = power > limit ? limit : std::min(limit, sum + digit * power);
            // The power stops growing at 10,000,000,000, the first one above the limit, so digit *
            // power stays well within 64 bits.
            if (power <= limit) power *= 10;
        } else if (ch == ' ') {
            continue;
        } else if (ch == '-') {
            // Whatever stands left of the sign is ignored: "12-34" gives -34.
            return static_cast<int32_t>(-sum);
        } else {
            // The digits already read are dropped too, so "1a23" gives 0, not 23.
            return 0;
        }
    }
    return static_cast<int32_t>(sum);
}

}  // namespace pavix
