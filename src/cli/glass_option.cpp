#include "cli/glass_option.h"

#include <CLI/CLI.hpp>

#include "pcd8544/glass_presets.h"

namespace vitrolux {

void addGlassOption(CLI::App& app, bool& on, double& vth, const std::string& help, bool valueRequired) {
    CLI::Option* option = app.add_option_function<std::string>(
        "--glass",
        [&on, &vth](const std::string& name) {
            on = true;
            vth = glassPresets()[name.empty() ? kDefaultGlassPreset : glassPresetNamed(name)].vth;
        },
        help + "\nPRESET, as the window names them: " + glassPresetNames() + "\n(default " +
            glassPresets()[kDefaultGlassPreset].name + ")");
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
