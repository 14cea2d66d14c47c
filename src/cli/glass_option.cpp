/*
 * Declares --glass with an optional preset name. It also rewrites the raw arguments beforehand, so
 * that a file name after --glass is not taken as its value.
 */
#include "cli/glass_option.h"

#include <CLI/CLI.hpp>
#include <sstream>

#include "pcd8544/glass_presets.h"

namespace vitrolux {

namespace {

// Words on lines of at most 56 columns, the width of the help's
// descriptions (UTF-8 letters count one column).
std::string wrapped(const std::string& text) {
    constexpr std::size_t kWidth = 56;
    const auto columns = [](const std::string& s) {
        std::size_t n = 0;
        // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), which is one per
        // character.
        for (unsigned char c : s) n += (c & 0xC0) != 0x80;
        return n;
    };
    std::string out, line, word;
    std::istringstream in(text);
    while (in >> word) {
        // A word that would pass 56 columns starts a new line; a single word longer than that
        // still stands alone on its line.
        if (!line.empty() && columns(line) + 1 + columns(word) > kWidth) {
            out += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    return out + line;
}

}  // namespace

void addGlassOption(CLI::App& app, bool& on, double& vth, const std::string& help) {
    CLI::Option* option = app.add_option_function<std::string>(
        "--glass",
        [&on, &vth](const std::string& name) {
            on = true;
            // An empty value, --glass with nothing after it, takes the default preset.
            vth = glassPresets()[name.empty() ? kDefaultGlassPreset : glassPresetNamed(name)].vth;
        },
        help + "\n" + wrapped(std::string("PRESET: ") + glassPresetNames() + " (default " +
                              glassPresets()[kDefaultGlassPreset].id + "; the window's names are taken too)"));
    option->type_name("[PRESET]");
    option->expected(0, 1);
    option->check(CLI::Validator(
        [](std::string& name) {
            // glassPresetNamed gives an index, one not below the count when no preset has that
            // name.
            if (name.empty() || glassPresetNamed(name) < glassPresets().size()) return std::string();
            return "'" + name + "' is no glass preset (" + glassPresetNames() + ")";
        },
        ""));
}

namespace {

// A preset, or a word meant as one: a file name has a dot or a slash.
bool meantAsPreset(const std::string& word) {
    if (glassPresetNamed(word) < glassPresets().size()) return true;
    // A misspelt preset, a word with no dot or slash, is still bound to --glass. The validator
    // then refuses it and lists the presets, rather than it being read as a file.
    return !word.empty() && word[0] != '-' && word.find_first_of("./") == std::string::npos;
}

}  // namespace

std::vector<std::string> withGlassValuesBound(const std::vector<std::string>& args) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // An argument already written as --glass=NAME differs from "--glass" and passes through
        // unchanged.
        if (args[i] != "--glass") {
            out.push_back(args[i]);
        } else if (i + 1 < args.size() && meantAsPreset(args[i + 1])) {
            out.push_back("--glass=" + args[++i]);
        } else {
            out.push_back(std::string("--glass=") + glassPresets()[kDefaultGlassPreset].id);
        }
    }
    return out;
}

}  // namespace vitrolux
