// --glass [PRESET]: PNGs drawn as the glass shows the module, on the liquid
// of one of the window's presets ("Vitrolux", ours, when none is named).
#pragma once

#include <string>

namespace CLI {
class App;
}

namespace vitrolux {

// Given, `on` is set and `vth` is the preset's threshold. With
// `valueRequired` the option always takes a preset (send, whose PNG is
// always the glass).
void addGlassOption(CLI::App& app, bool& on, double& vth, const std::string& help, bool valueRequired);

}  // namespace vitrolux
