/*
 * Parses byte values separated by commas or whitespace, skipping C and C++ comments. readAllBytes
 * scans token by token and stops at the first bad value with a 1-based message. readByteList adds
 * a count check on top and, on any error, returns exactly `expected` zeros, so callers still get a
 * buffer of the right length.
 */
#include "convert/byte_list.h"

#include <cctype>
#include <cstring>

namespace vitrolux {

namespace {

bool isSeparator(char c) { return c == ',' || std::isspace(static_cast<unsigned char>(c)) != 0; }

// Skips a comment that starts at i; true when there was one.
bool skipComment(std::string_view text, std::size_t& i) {
    if (text.compare(i, 2, "//") == 0) {
        const std::size_t end = text.find('\n', i);
        // An unclosed comment runs to the end of the text.
        i = end == std::string_view::npos ? text.size() : end + 1;
        return true;
    }
    if (text.compare(i, 2, "/*") == 0) {
        const std::size_t end = text.find("*/", i + 2);
        i = end == std::string_view::npos ? text.size() : end + 2;
        return true;
    }
    return false;
}

// 0..35 for a digit or letter, -1 for anything else.
int digitValue(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isdigit(u) != 0) return c - '0';
    if (std::isalpha(u) != 0) return std::tolower(u) - 'a' + 10;
    return -1;
}

}  // namespace

ByteListRead readByteList(std::string_view text, std::size_t expected, Numbers numbers) {
    ByteListRead result = readAllBytes(text, numbers);
    if (result.error.empty() && result.bytes.size() != expected)
        result.error = std::to_string(result.bytes.size()) + " values where " + std::to_string(expected) +
                       " are needed";
    // Example: expected 4 and the text 1,2,3 give the count error and four zero bytes.
    if (!result.error.empty()) result.bytes.assign(expected, 0);
    return result;
}

ByteListRead readAllBytes(std::string_view text, Numbers numbers) {
    ByteListRead result;
    std::size_t count = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (isSeparator(text[i])) {
            ++i;
            continue;
        }
        if (skipComment(text, i)) continue;
        std::size_t end = i;
        while (end < text.size() && !isSeparator(text[end]) && text.compare(end, 2, "/*") != 0 &&
               text.compare(end, 2, "//") != 0)
            ++end;
        std::string token(text.substr(i, end - i));
        while (!token.empty() && std::strchr("uUlL", token.back()) != nullptr) token.pop_back();
        unsigned base = 10;
        std::string digits = token;
        if (numbers == Numbers::C) {
            std::erase(digits, '\'');
            if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) base = 16;
            else if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'b' || digits[1] == 'B')) base = 2;
            else if (digits.size() > 1 && digits[0] == '0') base = 8;
            digits.erase(0, base == 16 || base == 2 ? 2 : base == 8 ? 1 : 0);
        }
        // Leading zeros count for nothing; more than 8 digits is no byte.
        const std::size_t significant = digits.find_first_not_of('0');
        // Example: 000000001 has width 1 and passes, while 123456789 has width 9 and fails.
        const std::size_t width = significant == std::string::npos ? 0 : digits.size() - significant;
        unsigned value = 0;
        bool ok = !digits.empty() && width <= 8;
        for (char c : digits) {
            const int d = digitValue(c);
            // A digit too big for the base, such as 9 in an octal token or g in hex, marks the
            // token bad.
            if (d < 0 || static_cast<unsigned>(d) >= base) ok = false;
            if (ok) value = value * base + static_cast<unsigned>(d);
        }
        if (!ok || value > 255) {
            result.error = "value " + std::to_string(count + 1) + " is not a byte: '" +
                           std::string(text.substr(i, end - i)) + "'";
            return result;
        }
        result.bytes.push_back(static_cast<std::uint8_t>(value));
        ++count;
        i = end;
    }
    return result;
}

}  // namespace vitrolux
