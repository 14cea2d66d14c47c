#include "convert/c_array.h"

#include <cctype>
#include <cstdio>

namespace vitrolux {

namespace {
constexpr int kValuesPerLine = 16;

bool isIdentifierChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}
}  // namespace

std::string cArrayText(const FrameBytes& bytes, const CArrayOptions& options) {
    std::string text;
    text += "/* " + options.name + ": 84 x 48 pixels, 1 = dark, layout " +
            layoutName(options.layout) + ":\n   " + layoutDescription(options.layout) + " */\n";
    text += "#include <stdint.h>\n";
    if (options.progmem) text += "#include <avr/pgmspace.h>\n";
    text += "\nconst uint8_t " + options.name + "[" + std::to_string(bytes.size()) + "]" +
            (options.progmem ? " PROGMEM" : "") + " = {\n";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char value[8];
        std::snprintf(value, sizeof value, "0x%02x", bytes[i]);
        text += i % kValuesPerLine == 0 ? "    " : " ";
        text += value;
        if (i + 1 < bytes.size()) text += ",";
        if (i % kValuesPerLine == kValuesPerLine - 1 || i + 1 == bytes.size()) text += "\n";
    }
    text += "};\n";
    return text;
}

ByteListRead readCArray(std::string_view text, std::size_t count) {
    const std::size_t open = text.find('{');
    if (open == std::string_view::npos) {
        ByteListRead result;
        result.error = "no '{' opens the array";
        return result;
    }
    const std::size_t close = text.find('}', open);
    if (close == std::string_view::npos) {
        ByteListRead result;
        result.error = "no '}' closes the array";
        return result;
    }
    return readByteList(text.substr(open + 1, close - open - 1), count);
}

std::string cNameFromPath(const std::string& path) {
    std::string stem = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    if (const auto dot = stem.find('.'); dot != std::string::npos) stem.resize(dot);
    for (char& c : stem)
        if (!isIdentifierChar(c)) c = '_';
    if (stem.empty()) return "picture";
    if (std::isdigit(static_cast<unsigned char>(stem[0]))) stem.insert(0, "_");
    return stem;
}

bool isCIdentifier(const std::string& name) {
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
    for (char c : name)
        if (!isIdentifierChar(c)) return false;
    return true;
}

}  // namespace vitrolux
