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
        for (unsigned char c : s) n += (c & 0xC0) != 0x80;
        return n;
    };
    std::string out, line, word;
    std::istringstream in(text);
    while (in >> word) {
        if (!line.empty() && columns(line) + 1 + columns(word) > kWidth) {
            out += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    return out + line;
}

}  // namespace

void addGlassOption(CLI::App& app, bool& on, double& vth, const std::string& help, bool valueRequired) {
    CLI::Option* option = app.add_option_function<std::string>(
        "--glass",
        [&on, &vth](const std::string& name) {
            on = true;
            vth = glassPresets()[name.empty() ? kDefaultGlassPreset : glassPresetNamed(name)].vth;
        },
        help + "\n" + wrapped(std::string("PRESET, as the window names them: ") + glassPresetNames() +
                              " (default " + glassPresets()[kDefaultGlassPreset].name + ")"));
    option->type_name(valueRequired ? "PRESET" : "[PRESET]");
    if (valueRequired)
        option->expected(1);
    else
        option->expected(0, 1);
    option->check(CLI::Validator(
        [](std::string& name) {
            if (name.empty() || glassPresetNamed(name) < glassPresets().size()) return std::string();
            return "'" + name + "' is no glass preset (" + glassPresetNames() + ")";
        },
        ""));
}

}  // namespace vitrolux
