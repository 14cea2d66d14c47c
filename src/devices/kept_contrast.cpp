/*
 * Reads and rewrites the per-device contrast file. readLines loads at most 64 KiB and splits it
 * into lines, and parseLine turns each line into a setting, a comment or a bad line.
 * readKeptContrast takes the device's last good line, while keepContrast copies every other line,
 * appends the new one and writes the file whole. keptContrastPath finds the file from the
 * environment, and parseContrastSetting reads the VOP,BS form.
 */
#include "devices/kept_contrast.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <vector>

#include "files/file_prefix_reader.h"
#include "files/replacing_file.h"

namespace vitrolux {

namespace {

// A real file of settings holds a few dozen lines; anything far larger is
// not ours and is neither read nor replaced.
constexpr std::size_t kMaxFileBytes = 64 * 1024;

// Written only when the file is new or empty, ahead of the first setting.
constexpr char kHeader[] =
    "# Vitrolux: the contrast kept per device, written by `vitrolux send --check DEVICE --keep`\n"
    "# and the window's contrast setting. One line per device: VOP BS DEVICE\n"
    "# (Vop 0-127, bias system 0-7, the device's name as --lpt1 gives it).\n";

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string trimmed(const std::string& s) {
    std::size_t begin = 0, end = s.size();
    while (begin < end && isBlank(s[begin])) ++begin;
    while (end > begin && isBlank(s[end - 1])) --end;
    return s.substr(begin, end - begin);
}

// A whole decimal number in [0, max]; false for anything else.
bool wholeNumber(const std::string& text, int max, int& out) {
    // More than three digits always exceeds both limits, and the cap keeps value from overflowing;
    // leading zeros pass, so "007" is 7.
    if (text.empty() || text.size() > 3) return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value > max) return false;
    out = value;
    return true;
}

struct SettingLine {
    ContrastSetting setting;
    std::string device;
};

// A comment or empty line is no setting and no fault: nullopt with `bad`
// false.
std::optional<SettingLine> parseLine(const std::string& raw, bool& bad) {
    bad = false;
    const std::string line = trimmed(raw);
    if (line.empty() || line[0] == '#') return std::nullopt;
    // From here on, every early return is a malformed line.
    bad = true;
    // Vop ends at the first blank; after trimming, the line ends in a non-blank, so a blank found
    // here always has text after it. Example: "60 3 front panel" gives Vop 60, bias system 3 and
    // device "front panel".
    const std::size_t first = line.find_first_of(" \t");
    if (first == std::string::npos) return std::nullopt;
    const std::size_t secondStart = line.find_first_not_of(" \t", first);
    const std::size_t second = line.find_first_of(" \t", secondStart);
    if (second == std::string::npos) return std::nullopt;
    int vop = 0, bs = 0;
    if (!wholeNumber(line.substr(0, first), 127, vop) ||
        !wholeNumber(line.substr(secondStart, second - secondStart), 7, bs))
        return std::nullopt;
    const std::string device = trimmed(line.substr(second));
    if (device.empty() || device.find('\0') != std::string::npos) return std::nullopt;
    bad = false;
    return SettingLine{{static_cast<std::uint8_t>(vop), static_cast<std::uint8_t>(bs)}, device};
}

std::vector<std::string> splitLines(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::string> lines;
    std::string current;
    for (std::uint8_t b : bytes) {
        if (b == '\n') {
            lines.push_back(current);
            current.clear();
        } else {
            current.push_back(static_cast<char>(b));
        }
    }
    // Text after the last newline still counts as a line, while a final newline adds no empty
    // line: "a\nb" and "a\nb\n" both give two lines.
    if (!current.empty()) lines.push_back(current);
    return lines;
}

// The file's lines; false with the problem said when it cannot be read.
// No file is no line and no problem.
bool readLines(const std::string& path, std::vector<std::string>& lines, std::string& problem) {
    // One byte past the limit is asked for, so that a file over the limit shows as larger rather
    // than being cut short.
    const FilePrefix file = readFilePrefix(path, kMaxFileBytes + 1);
    if (file.outcome != FilePrefix::Outcome::Read) {
        // Only a missing file (ENOENT) is no problem; any other failure to open, or a refused kind
        // of file, is one.
        if (file.outcome == FilePrefix::Outcome::NotOpened && file.err == ENOENT && file.refusedKind == nullptr)
            return true;
        problem = path + ": " +
                  (file.refusedKind != nullptr ? std::string("is ") + file.refusedKind
                                               : std::string(std::strerror(file.err)));
        return false;
    }
    if (file.bytes.size() > kMaxFileBytes) {
        problem = path + ": larger than " + std::to_string(kMaxFileBytes / 1024) +
                  " KiB, so no file of kept settings";
        return false;
    }
    lines = splitLines(file.bytes);
    return true;
}

}  // namespace

std::string keptContrastPath(const char* xdgConfigHome, const char* home) {
    std::string folder;
    // A relative XDG_CONFIG_HOME is passed over in favour of HOME.
    if (xdgConfigHome != nullptr && xdgConfigHome[0] == '/')
        folder = xdgConfigHome;
    else if (home != nullptr && home[0] != '\0')
        folder = std::string(home) + "/.config";
    if (folder.empty()) return {};
    return folder + "/vitrolux/contrast";
}

std::string keptContrastPath() { return keptContrastPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")); }

KeptContrastRead readKeptContrast(const std::string& path, const std::string& device) {
    KeptContrastRead read;
    std::vector<std::string> lines;
    if (!readLines(path, lines, read.problem)) {
        read.problem += "; the defaults are used";
        return read;
    }
    int badLines = 0;
    std::size_t firstBad = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        bool bad = false;
        const std::optional<SettingLine> line = parseLine(lines[i], bad);
        // firstBad is 1-based and set only for the first bad line; badLines counts all of them.
        if (bad && badLines++ == 0) firstBad = i + 1;
        // The last line for a device is the one that counts.
        if (line && line->device == device) read.setting = line->setting;
    }
    if (badLines > 0)
        read.problem = path + " line " + std::to_string(firstBad) + ": not 'VOP BS DEVICE' (" +
                       std::to_string(badLines) + (badLines == 1 ? " line" : " lines") + " passed over)" +
                       (read.setting ? "" : "; the defaults are used");
    return read;
}

bool keepContrast(const std::string& path, const std::string& device, ContrastSetting setting,
                  std::string& error) {
    if (path.empty()) {
        error = "no folder for settings (neither XDG_CONFIG_HOME nor HOME is set)";
        return false;
    }
    const std::string name = trimmed(device);
    // A name with a newline or NUL would break the line format, and one starting with '#' would
    // read back as a comment; the count 2 makes NUL one of the searched characters.
    if (name.empty() || name.find_first_of("\n\0", 0, 2) != std::string::npos || name[0] == '#') {
        error = "'" + device + "' cannot be kept as a device name";
        return false;
    }
    if (setting.vop > 127 || setting.bs > 7) {
        error = "Vop " + std::to_string(setting.vop) + ", bias system " + std::to_string(setting.bs) +
                ": out of range";
        return false;
    }
    std::vector<std::string> lines;
    if (!readLines(path, lines, error)) {
        error += "; nothing kept";
        return false;
    }
    std::ostringstream out;
    // An existing file that has lines keeps whatever header it has.
    if (lines.empty()) out << kHeader;
    for (const std::string& line : lines) {
        bool bad = false;
        const std::optional<SettingLine> parsed = parseLine(line, bad);
        // Every earlier line for this device is dropped and the new one is written last, so the
        // device ends up with a single line at the end of the file.
        if (parsed && parsed->device == name) continue;  // replaced below
        out << line << '\n';
    }
    // int{} makes the bytes print as numbers, not as characters.
    out << int{setting.vop} << ' ' << int{setting.bs} << ' ' << name << '\n';

    std::error_code ec;
    // The folder is made before the write, and an error here returns before the file is touched.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (ec) {
        error = std::filesystem::path(path).parent_path().string() + ": " + ec.message();
        return false;
    }
    return writeWholeFile(path, out.str(), error);
}

std::string parseContrastSetting(const std::string& text, ContrastSetting& out) {
    const std::size_t comma = text.find(',');
    int vop = 0, bs = 0;
    // No blanks are allowed: "60,3" is taken, "60, 3" is not.
    if (comma == std::string::npos || !wholeNumber(text.substr(0, comma), 127, vop) ||
        !wholeNumber(text.substr(comma + 1), 7, bs))
        return "'" + text + "' is not VOP,BS (Vop 0-127, bias system 0-7)";
    out = {static_cast<std::uint8_t>(vop), static_cast<std::uint8_t>(bs)};
    return {};
}

}  // namespace vitrolux
