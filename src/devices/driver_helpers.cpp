/*
 * Parsing and formatting pieces that drivers share: whole-string numbers, text split on a
 * separator, a checked list of GPIO line offsets, the text of a failed open and one wrapped --help
 * entry. parseLineOffsets builds on splitText and parseNumberText, and helpEntry on splitText.
 */
#include "devices/driver_helpers.h"

#include <charconv>

#include "devices/device_extras.h"

namespace vitrolux {

bool parseNumberText(const std::string& s, unsigned& out, int base) {
    if (s.empty()) return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out, base);
    return ec == std::errc() && end == s.data() + s.size();
}

std::vector<std::string> splitText(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::string::size_type from = 0;
    for (;;) {
        const auto at = s.find(sep, from);
        parts.push_back(s.substr(from, at - from));
        if (at == std::string::npos) return parts;
        from = at + 1;
    }
}

bool parseLineOffsets(const std::string& list, std::size_t minCount, std::size_t maxCount,
                      std::size_t railAt, const char* names, DeviceName& out, std::string& error) {
    const std::vector<std::string> parts = splitText(list, ',');
    if (parts.size() < minCount || parts.size() > maxCount) {
        error = "needs " + std::to_string(minCount) + " line offsets (" + names + ")";
        return false;
    }
    for (const std::string& p : parts) {
        unsigned n = 0;
        // "-" is taken only at place railAt and becomes kNoLine; a number equal to kNoLine is
        // refused so that the two cannot be mixed, and a repeat of an earlier offset fails.
        if (p == "-" && out.offsets.size() == railAt) {
            out.offsets.push_back(kNoLine);
            continue;
        }
        if (!parseNumberText(p, n, 10) || n == kNoLine) {
            error = "'" + p + "' is no line offset";
            return false;
        }
        for (unsigned seen : out.offsets)
            if (seen == n) {
                error = "line " + p + " is given twice";
                return false;
            }
        out.offsets.push_back(n);
    }
    return true;
}

std::string openFailureText(const std::string& what, std::string (*hint)(FailureKind),
                            const DeviceFailure& failure) {
    std::string text = what + ": " + failure.detail;
    // A null hint function, or one that returns empty, leaves the text a single line.
    if (hint != nullptr)
        if (const std::string h = hint(failure.kind); !h.empty()) text += "\nhint: " + h;
    return text;
}

std::string helpEntry(const std::string& syntax, const std::string& text) {
    constexpr std::size_t kColumn = 24;
    // For "virtual", out is 9 long, so 15 spaces bring the text to column 24; when out is longer
    // than 22, the text starts on the next line at that column.
    std::string out = "  " + syntax;
    // The text in its column, on the same line when the syntax leaves room.
    std::string pad = out.size() + 2 <= kColumn ? std::string(kColumn - out.size(), ' ')
                                                : "\n" + std::string(kColumn, ' ');
    std::string line;
    for (const std::string& word : splitText(text, ' ')) {
        // Words are added until the line would pass column 80; a single word longer than 56
        // characters still gets a line to itself.
        if (!line.empty() && kColumn + line.size() + 1 + word.size() > 80) {
            out += pad + line;
            pad = "\n" + std::string(kColumn, ' ');
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    return out + pad + line + "\n";
}

}  // namespace vitrolux
