// --glass [PRESET]: PNGs drawn as the glass shows the module, on the liquid
// of one of the window's presets ("Vitrolux", ours, when none is named).
#pragma once

#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace vitrolux {

// Given, `on` is set and `vth` is the preset's threshold.
void addGlassOption(CLI::App& app, bool& on, double& vth, const std::string& help);

// The arguments with each `--glass` bound to its value: the word after it
// when that names a preset or is meant as one (no dot, no slash, no
// leading -: "--glass=medium"), the default one otherwise, so that
// `convert --glass photo.jpg out.png` keeps its file names.
std::vector<std::string> withGlassValuesBound(const std::vector<std::string>& args);

}  // namespace vitrolux
