/*
 * Models the glass from the registers and the RAM. Vop and the bias system give VLCD and then the
 * RMS voltages of on and off pixels. A logistic curve maps those voltages to darkness, and
 * drivePixels spreads the two levels over the pixels by display mode and RAM bit. bestVop runs the
 * same chain over every Vop.
 */
#include "pcd8544/lcd_glass.h"

#include <algorithm>
#include <cmath>

namespace vitrolux {

namespace {

// Darkness 0..1 becomes a byte, clamped at both ends and rounded to nearest: 0.5 gives 128.
std::uint8_t toByte(double d) {
    if (d <= 0) return 0;
    if (d >= 1) return 255;
    return static_cast<std::uint8_t>(std::lround(d * 255.0));
}

// Each RAM byte holds 8 rows with bit 0 at the top: (3, 10) is bit 2 of byte 1 * kColumns + 3.
bool ramBit(const LcdRam& ram, int x, int y) {
    return ((ram[(y / 8) * kColumns + x] >> (y % 8)) & 1) != 0;
}

void ramPixels(const LcdRam& ram, bool invert, std::uint8_t on, std::uint8_t off,
               GlassImage& out) {
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kColumns; ++x)
            out[y * kColumns + x] = ramBit(ram, x, y) != invert ? on : off;
}

}  // namespace

double vlcd(std::uint8_t vop) {
    vop &= 0x7F;
    // Only 7 bits count. Vop 72 gives 3.06 + 72 * 0.06 = 7.38 V; from 91 (8.52 V) up the generator
    // clamps.
    return vop == 0 ? 0.0 : glass::kVlcdA + vop * glass::kVlcdB;
}

double generatedVlcd(std::uint8_t vop) { return std::min(vlcd(vop), glass::kVlcdMax); }

bool vlcdClamped(std::uint8_t vop) { return vlcd(vop) > glass::kVlcdMax; }

// Bias system 3 gives 8 (bias 1/8), and 4 gives 7.
int biasDivisor(std::uint8_t bs) { return 11 - (bs & 7); }

PixelVoltages pixelVoltages(const Pcd8544Registers& r) {
    // During its row's select time an on pixel sees VLCD and an off pixel
    // VLCD (a - 2) / a; for the other N - 1 rows both see VLCD / a.
    const double v = generatedVlcd(r.Vop);
    const double a = biasDivisor(r.BS);
    const double n = glass::kMultiplex;
    // With Vop 72 and BS 3, v is 7.38 V and a is 8, giving on 1.40 V and off 1.21 V. darkness() at
    // Vth 1.23 turns these into about 0.95 and 0.06, a clean picture.
    return {v / a * std::sqrt((a * a + n - 1) / n),
            v / a * std::sqrt(((a - 2) * (a - 2) + n - 1) / n)};
}

double darkness(double vrms, double vth) {
    // Logistic curve through 10 % at Vth and 90 % at Vsat.
    const double vsat = glass::kSaturation * vth;
    // This k makes the exponent ln 9 at Vth and -ln 9 at Vsat, which yields exactly 1/10 and 9/10.
    const double k = 2.0 * std::log(9.0) / (vsat - vth);
    const double mid = (vth + vsat) / 2.0;
    return 1.0 / (1.0 + std::exp(-k * (vrms - mid)));
}

GlassLevels glassLevels(const Pcd8544Registers& r, double vth) {
    const PixelVoltages v = pixelVoltages(r);
    return {darkness(v.on, vth), darkness(v.off, vth)};
}

bool cleanPicture(const GlassLevels& l) {
    return l.on >= glass::kCleanOn && l.off <= glass::kCleanOff;
}

std::uint8_t bestVop(std::uint8_t bs, double vth) {
    Pcd8544Registers r;
    r.BS = bs;
    std::uint8_t best = 1;
    double widest = -1;
    // Vop 0 is skipped because it switches VLCD off; the strict > keeps the lowest Vop among equal
    // spreads.
    for (int vop = 1; vop <= 127; ++vop) {
        r.Vop = static_cast<std::uint8_t>(vop);
        const GlassLevels l = glassLevels(r, vth);
        if (l.on - l.off > widest) {
            widest = l.on - l.off;
            best = r.Vop;
        }
    }
    return best;
}

void drivePixels(const Pcd8544Registers& r, const LcdRam& ram, std::uint8_t on,
                 std::uint8_t off, std::uint8_t none, GlassImage& out) {
    // Power-down takes precedence over any display mode.
    if (r.PD) {
        out.fill(none);  // every driver output at VSS
        return;
    }
    switch (displayMode(r)) {
    case DisplayMode::Blank:
        out.fill(off);
        return;
    case DisplayMode::AllOn:
        out.fill(on);
        return;
    case DisplayMode::Inverse:
        ramPixels(ram, true, on, off, out);
        return;
    case DisplayMode::Normal:
        ramPixels(ram, false, on, off, out);
        return;
    }
}

void renderGlass(const GlassInput& in, GlassImage& out) {
    // With no supply, or no registers or RAM to read, the whole glass is clear.
    if (!in.supplied || in.registers == nullptr || in.ram == nullptr) {
        out.fill(0);
        return;
    }
    // Before a reset the registers are noise, so even power-down and display mode are ignored and
    // the RAM shows in normal sense at fixed levels.
    if (!in.defined) {
        ramPixels(*in.ram, false, toByte(glass::kUndefinedOn), toByte(glass::kUndefinedOff), out);
        return;
    }
    const GlassLevels levels = glassLevels(*in.registers, in.vth);
    // Since none is 0, a module that is supplied but powered down also shows clear.
    drivePixels(*in.registers, *in.ram, toByte(levels.on), toByte(levels.off), 0, out);
}

}  // namespace vitrolux
