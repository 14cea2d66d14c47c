// Bringing up a module that has not been seen working: pictures that tell
// a wiring fault from a contrast fault, and the positions of Vop and bias
// to try in turn. A module's glass wants its own Vop and bias; those that
// suit one module leave another blank or black.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "lcdlink/line_driver.h"
#include "lcdlink/workbench.h"
#include "pcd8544/description/controller_setup.h"

namespace vitrolux {

// Vop (0-127) and bias system (0-7): what sets a module's contrast. The
// default is the power-on's.
struct ContrastSetting {
    std::uint8_t vop = kInitVop;
    std::uint8_t bs = 3;
    bool operator==(const ContrastSetting&) const = default;
};

// The sweep. VLCD = 3.06 V + Vop x 0.06 V, and the internal generator may
// give 8.5 V at most: Vop 90 (8.46 V) is the highest that it gives in
// full. Bias 1/9 to 1/6 (BS 2 to 5) surround the 1/8 that suits the 1:48
// multiplex rate; further out a liquid's clean window is one or two Vop
// wide, or there is none. On the glass model (lcd_glass.h, the presets of
// glass_presets.cpp) a liquid's clean window at these biases is four to
// six Vop wide and lies between Vop 31 (the most sensitive, at 1/6) and
// Vop 90, so Vop 30 to 90 in steps of four puts at least one position in
// each, at every one of the four biases (but 1/9 for the least sensitive,
// which needs more than 8.5 V there).
namespace sweep {
constexpr std::uint8_t kLowVop = 30;
constexpr std::uint8_t kHighVop = 90;
constexpr std::uint8_t kVopStep = 4;
constexpr std::array<std::uint8_t, 4> kBiasSystems{2, 3, 4, 5};
}  // namespace sweep

// Every position of the sweep, bias by bias and Vop rising within each;
// `onlyBs` 0-7 keeps that bias alone (any other value: the four).
std::vector<ContrastSetting> contrastSweep(int onlyBs = -1);

// Extended set, bias system, Vop, then back to the basic set (which leaves
// the controller active).
void Set_Contrast_And_Bias(LineDriver& lines, ContrastSetting setting);

// What the module is asked to show at each step.
enum class BringUpPicture {
    AllDark,   // display control "all segments on": no RAM needed
    AllClear,  // normal mode, an empty frame
    Checker,   // normal mode, squares of 4 x 4 pixels, dark at the top left
};

// The checker as the controller's RAM (bank by bank, bit 0 at the top).
LcdRam checkerRam();

// Sends what makes the module show `picture`; the controller must be in
// the basic instruction set, as every sequence here leaves it.
void Show_Bring_Up_Picture(Workbench& bench, BringUpPicture picture);

}  // namespace vitrolux
