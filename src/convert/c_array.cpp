/*
 * Writes frames as C source text for firmware and reads such text back. cArrayText writes a
 * comment recording the frame count, size and layout, then the declaration and the values;
 * recordedLayout and recordedSize look for that comment's exact wording before the first '{', so
 * the two sides must change together. Reading parses numbers with C syntax through readByteList
 * and readAllBytes: readCArray stops at the first '}', while readCArrayFrames and cArrayValueCount
 * use arrayBody, which follows nested braces. cNameFromPath builds the array's identifier and
 * cNameProblem checks one, both against the kTaken keyword table.
 */
#include "convert/c_array.h"

#include <cctype>
#include <cstdio>
#include <vector>

namespace vitrolux {

namespace {
// appendValues starts a new indented line before every sixteenth value, so 504 values take 32
// lines, the last holding 8.
constexpr int kValuesPerLine = 16;

bool isIdentifierChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}
}  // namespace

std::string cArrayText(const FrameBytes& bytes, const CArrayOptions& options) {
    return cArrayText(std::vector<FrameBytes>{bytes}, options);
}

namespace {

// Each value ends in "," except the last, and a line ends after value 15, 31, … or the last one;
// so 20 bytes give one line of 16 ending ",\n" and one of 4 with no trailing comma.
void appendValues(std::string& text, const FrameBytes& bytes, const char* indent) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char value[8];
        // A uint8_t prints as at most "0xff", so eight chars hold it with its terminator.
        std::snprintf(value, sizeof value, "0x%02x", bytes[i]);
        text += i % kValuesPerLine == 0 ? indent : " ";
        text += value;
        if (i + 1 < bytes.size()) text += ",";
        if (i % kValuesPerLine == kValuesPerLine - 1 || i + 1 == bytes.size()) text += "\n";
    }
}

}  // namespace

// Every frame is declared with the first frame's length; with no frames that length is 0 and the
// braces hold nothing.
std::string cArrayText(const std::vector<FrameBytes>& frames, const CArrayOptions& options) {
    const std::size_t each = frames.empty() ? 0 : frames.front().size();
    std::string text;
    // The frames, size and layout in words that recordedLayout() and
    // recordedSize() read back.
    text += "/* " + options.name + ": " +
            (frames.size() > 1 ? std::to_string(frames.size()) + " frames, " : std::string()) +
            std::to_string(options.size.width) + " x " + std::to_string(options.size.height) +
            " pixels, 1 = dark, " + std::to_string(each) + " bytes, layout " + layoutName(options.layout) +
            ":\n   " + layoutDescription(options.layout) + " */\n";
    text += "#include <stdint.h>\n";
    // PROGMEM after the dimensions needs this header for its definition.
    if (options.progmem) text += "#include <avr/pgmspace.h>\n";
    text += "\nconst uint8_t " + options.name +
            (frames.size() > 1 ? "[" + std::to_string(frames.size()) + "]" : std::string()) + "[" +
            std::to_string(each) + "]" + (options.progmem ? " PROGMEM" : "") + " = {\n";
    // One frame is a flat list indented four spaces; several frames each get their own brace pair,
    // values indented eight, with a comma after every closing brace but the last.
    if (frames.size() == 1) {
        appendValues(text, frames.front(), "    ");
    } else {
        for (std::size_t f = 0; f < frames.size(); ++f) {
            text += "    {\n";
            appendValues(text, frames[f], "        ");
            text += f + 1 < frames.size() ? "    },\n" : "    }\n";
        }
    }
    text += "};\n";
    return text;
}

// Only the text between the first '{' and the first '}' after it is read, so in a nested array it
// stops at the first inner '}'; readCArrayFrames follows nesting instead.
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
    return readByteList(text.substr(open + 1, close - open - 1), count, Numbers::C);
}

// Without a '{', find gives npos and the whole text is searched. The name runs over letters,
// digits and '-', so "layout u8x8-tiles:" yields "u8x8-tiles" and stops at the ':'; an unknown
// name gives nothing through layoutFromName.
std::optional<Layout> recordedLayout(std::string_view text) {
    const std::string_view head = text.substr(0, text.find('{'));
    constexpr std::string_view kWord = "bytes, layout ";
    const std::size_t at = head.find(kWord);
    if (at == std::string_view::npos) return std::nullopt;
    std::size_t end = at + kWord.size();
    while (end < head.size() && (std::isalnum(static_cast<unsigned char>(head[end])) != 0 || head[end] == '-'))
        ++end;
    return layoutFromName(std::string(head.substr(at + kWord.size(), end - at - kWord.size())));
}

std::optional<FrameSize> recordedSize(std::string_view text) {
    const std::string_view head = text.substr(0, text.find('{'));
    const std::size_t pixels = head.find(" pixels, 1 = dark");
    if (pixels == std::string_view::npos) return std::nullopt;
    // "W x H" right before it.
    std::size_t start = head.rfind(' ', head.rfind(" x ", pixels) - 1);
    if (start == std::string_view::npos) return std::nullopt;
    FrameSize size;
    // A size outside 1 x 1 to 84 x 48 gives nothing, as does text sscanf cannot read as two
    // numbers.
    if (std::sscanf(std::string(head.substr(start + 1, pixels - start - 1)).c_str(), "%d x %d", &size.width,
                    &size.height) != 2 ||
        !size.fits())
        return std::nullopt;
    return size;
}

namespace {

// The text inside the first '{' and its matching '}', inner braces made
// blanks; empty with `error` set when there is none.
std::string arrayBody(std::string_view text, std::string& error) {
    const std::size_t open = text.find('{');
    if (open == std::string_view::npos) {
        error = "no '{' opens the array";
        return {};
    }
    // The first character is the opening '{', skipped at depth 0; its matching '}' ends the body,
    // and inner braces become spaces, so "{ {1,2}, {3,4} }" reads as the flat list 1,2,3,4.
    int depth = 0;
    std::string body;
    for (std::size_t i = open; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '{' && depth++ == 0) continue;
        if (c == '}' && --depth == 0) return body;
        body += c == '{' || c == '}' ? ' ' : c;
    }
    error = "no '}' closes the array";
    return {};
}

}  // namespace

// Values are read flat, so inner braces need not line up with frames; they are cut in order every
// `count` values, so 1512 values with count 504 give three frames.
CArrayFrames readCArrayFrames(std::string_view text, std::size_t count) {
    CArrayFrames result;
    const std::string body = arrayBody(text, result.error);
    if (!result.error.empty()) return result;
    ByteListRead read = readAllBytes(body, Numbers::C);
    if (!read.error.empty()) {
        result.error = read.error;
        return result;
    }
    // A count of 0 is caught before the modulo; 1000 values for 504 report "1000 values where 504
    // are needed (or a multiple, one frame each)".
    if (count == 0 || read.bytes.empty() || read.bytes.size() % count != 0) {
        result.error = std::to_string(read.bytes.size()) + " values where " + std::to_string(count) +
                       " are needed" + (read.bytes.size() > count ? " (or a multiple, one frame each)" : "");
        return result;
    }
    for (std::size_t at = 0; at < read.bytes.size(); at += count)
        result.frames.emplace_back(read.bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                   read.bytes.begin() + static_cast<std::ptrdiff_t>(at + count));
    return result;
}

// The same body reading without any count check; nothing when a brace is missing or a value fails
// to parse.
std::optional<std::size_t> cArrayValueCount(std::string_view text) {
    std::string error;
    const std::string body = arrayBody(text, error);
    if (!error.empty()) return std::nullopt;
    const ByteListRead read = readAllBytes(body, Numbers::C);
    if (!read.error.empty()) return std::nullopt;
    return read.bytes.size();
}

namespace {

// C's (to C23), C++'s (to C++20) and GNU C's keywords, and `main`.
constexpr std::string_view kTaken[] = {
    "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break", "case",
    "catch", "char", "char16_t", "char32_t", "char8_t", "class", "co_await", "co_return", "co_yield",
    "compl", "concept", "const", "const_cast", "consteval", "constexpr", "constinit", "continue",
    "decltype", "default", "delete", "do", "double", "dynamic_cast", "else", "enum", "explicit",
    "export", "extern", "false", "float", "for", "friend", "goto", "if", "inline", "int", "long",
    "main", "mutable", "namespace", "new", "noexcept", "not", "not_eq", "nullptr", "operator", "or",
    "or_eq", "private", "protected", "public", "register", "reinterpret_cast", "requires", "restrict",
    "return", "short", "signed", "sizeof", "static", "static_assert", "static_cast", "struct",
    "switch", "template", "this", "thread_local", "throw", "true", "try", "typedef", "typeid",
    "typename", "typeof", "typeof_unqual", "union", "unsigned", "using", "virtual", "void",
    "volatile", "wchar_t", "while", "xor", "xor_eq",
};

// Exact, case-sensitive match: "Int" is not taken.
bool isTaken(std::string_view name) {
    for (std::string_view k : kTaken)
        if (name == k) return true;
    return false;
}

}  // namespace

// Only '/' separates directories, and the stem ends at its first dot, so "dir/a.b.h" gives "a".
std::string cNameFromPath(const std::string& path) {
    std::string stem = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    if (const auto dot = stem.find('.'); dot != std::string::npos) stem.resize(dot);
    // Each run of other characters (a UTF-8 letter's bytes included) becomes
    // one '_', and none leads or ends: no reserved "__" or "_x" forms.
    std::string name;
    // An '_' in the stem counts as one of the other characters, so "my__pic" becomes "my_pic".
    for (char c : stem) {
        if (isIdentifierChar(c) && c != '_') name += c;
        else if (!name.empty() && name.back() != '_') name += '_';
    }
    while (!name.empty() && name.back() == '_') name.pop_back();
    if (name.empty()) return "picture";
    // A leading '_' cannot survive the loop, so a name ending in "_t" is at least three
    // characters, as in "size_t.h" giving img_size_t.
    const bool typeName = name.size() > 2 && name.compare(name.size() - 2, 2, "_t") == 0;
    // "main.c" becomes img_main, since `main` is in kTaken.
    if (std::isdigit(static_cast<unsigned char>(name[0])) != 0 || isTaken(name) || typeName)
        name.insert(0, "img_");
    return name;
}

// Checks run in order and the first failure's reason is returned: not an identifier, then keyword
// or `main`, then reserved forms. Unlike cNameFromPath, a name ending in "_t" is accepted, and
// "_x" with a lowercase letter passes.
std::string cNameProblem(const std::string& name) {
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0])) != 0) return "is no C name";
    for (char c : name)
        if (!isIdentifierChar(c)) return "is no C name";
    if (isTaken(name)) return name == "main" ? "is the program's entry point" : "is a C or C++ keyword";
    if (name.find("__") != std::string::npos ||
        (name[0] == '_' && (name.size() == 1 || std::isupper(static_cast<unsigned char>(name[1])) != 0)))
        return "is reserved to the compiler (__ anywhere, or _ and a capital first)";
    return {};
}

}  // namespace vitrolux
