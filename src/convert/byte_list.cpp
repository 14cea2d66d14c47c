#include "convert/byte_list.h"

#include <cctype>

namespace vitrolux {

namespace {

bool isSeparator(char c) { return c == ',' || std::isspace(static_cast<unsigned char>(c)) != 0; }

// Skips a comment that starts at i; true when there was one.
bool skipComment(std::string_view text, std::size_t& i) {
    if (text.compare(i, 2, "//") == 0) {
        const std::size_t end = text.find('\n', i);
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

}  // namespace

ByteListRead readByteList(std::string_view text, std::size_t expected) {
    ByteListRead result;
    result.bytes.resize(expected);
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
        while (!token.empty() && (token.back() == 'u' || token.back() == 'U')) token.pop_back();
        const bool hex = token.size() > 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X');
        const std::string digits = hex ? token.substr(2) : token;
        unsigned value = 0;
        bool ok = !digits.empty() && digits.size() <= 4;
        for (char c : digits) {
            const int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                          : hex && std::isxdigit(static_cast<unsigned char>(c))
                              ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                              : -1;
            if (d < 0) ok = false;
            value = value * (hex ? 16 : 10) + static_cast<unsigned>(d < 0 ? 0 : d);
        }
        if (!ok || value > 255) {
            result.error = "value " + std::to_string(count + 1) + " is not a byte: '" +
                           std::string(text.substr(i, end - i)) + "'";
            return result;
        }
        if (count < result.bytes.size()) result.bytes[count] = static_cast<std::uint8_t>(value);
        ++count;
        i = end;
    }
    if (count != result.bytes.size())
        result.error = std::to_string(count) + " values where " +
                       std::to_string(result.bytes.size()) + " are needed";
    return result;
}

}  // namespace vitrolux
