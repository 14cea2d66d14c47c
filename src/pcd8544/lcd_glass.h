// What the glass of a PCD8544 module shows: per pixel a darkness from 0
// (clear) to 1 (fully dark).
//
// The liquid sees an RMS voltage that depends on VLCD, the bias and the
// 1:48 multiplex rate; its darkness rises from 10 % at the threshold Vth to
// 90 % at the saturation Vsat = 1.12 Vth. VLCD = a + Vop * b (a = 3.06 V,
// b = 0.06 V; Vop 0 switches the generator off), at most what the
// generator may give. The glass is taken to sit at the reference
// temperature, so the temperature coefficient changes nothing.
// Vth is the liquid's and differs between modules (see glass_presets.h);
// the default is the one for which Vop 72 with bias system 3, our own
// power-on, gives a clean picture: too low a Vop and nothing shows, too
// high and the off pixels darken too.
#pragma once

#include <array>
#include <cstdint>

#include "pcd8544/pcd8544_controller.h"
#include "model/picture.h"

namespace vitrolux {

namespace glass {
constexpr double kVlcdA = 3.06;      // V
constexpr double kVlcdB = 0.06;      // V per Vop step
// The most the internal generator may give (data sheet: 6.0 to 8.5 V with
// the generator enabled); Vop can ask for up to 10.68 V.
constexpr double kVlcdMax = 8.5;     // V
constexpr double kVth = 1.23;        // V, 10 % darkness: the default glass
constexpr double kSaturation = 1.12; // Vsat / Vth, 90 % darkness
constexpr double kVsat = kSaturation * kVth;
constexpr int kMultiplex = 48;
// A picture is clean when on pixels are at least this dark and off
// pixels at most this dark.
constexpr double kCleanOn = 0.85;
constexpr double kCleanOff = 0.15;
// Cells of a module whose registers are undefined: they show the RAM at
// some contrast nobody chose.
constexpr double kUndefinedOn = 0.6;
constexpr double kUndefinedOff = 0.15;
}  // namespace glass

// Row after row: pixel (x, y) is element y * 84 + x; 0 clear, 255 dark.
using GlassImage = std::array<std::uint8_t, kColumns * kRows>;

struct GlassLevels {
    double on = 0;   // darkness of a pixel driven on
    double off = 0;  // darkness of a pixel driven off
};

// RMS voltages across the liquid, in volts.
struct PixelVoltages {
    double on = 0;
    double off = 0;
};

// VLCD in volts as Vop programs it (the data sheet's formula).
double vlcd(std::uint8_t vop);
// VLCD as the generator gives it: the programmed value, at most kVlcdMax.
double generatedVlcd(std::uint8_t vop);
// Vop asks for more than the generator may give.
bool vlcdClamped(std::uint8_t vop);

// The bias 1/a of bias system BS: a = n + 4 with n = 7 - BS.
int biasDivisor(std::uint8_t bs);

// RMS voltages of on and off pixels for the registers' Vop and bias.
PixelVoltages pixelVoltages(const Pcd8544Registers& r);

// Darkness of a liquid with threshold `vth` at an RMS voltage.
double darkness(double vrms, double vth = glass::kVth);

// Darkness of on and off pixels for the registers' Vop and bias.
GlassLevels glassLevels(const Pcd8544Registers& r, double vth = glass::kVth);

bool cleanPicture(const GlassLevels& levels);

// The Vop that sets on and off pixels furthest apart on this glass at this
// bias system (the lowest, where several do).
std::uint8_t bestVop(std::uint8_t bs, double vth);

// The whole glass: nothing without supply or in power-down; the RAM at
// fixed levels while the registers are undefined; otherwise by display
// mode (blank: all off, normal: RAM bits, all on, inverse: bits inverted).
struct GlassInput {
    bool supplied = false;
    bool defined = false;
    const Pcd8544Registers* registers = nullptr;
    const LcdRam* ram = nullptr;
    double vth = glass::kVth;
};
void renderGlass(const GlassInput& in, GlassImage& out);

// What the drivers put on each pixel of a supplied module with known
// registers: `none` everywhere in power-down, else `on` or `off` by display
// mode and RAM bit.
void drivePixels(const Pcd8544Registers& r, const LcdRam& ram, std::uint8_t on,
                 std::uint8_t off, std::uint8_t none, GlassImage& out);

}  // namespace vitrolux
