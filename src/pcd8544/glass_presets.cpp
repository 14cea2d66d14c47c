#include "pcd8544/glass_presets.h"

#include <array>
#include <cmath>

#include "pcd8544/lcd_glass.h"

namespace vitrolux {

namespace {

// Bias 1/7 is bias system 4, 1/8 bias system 3.
constexpr std::array<GlassPreset, 5> kPresets{{
    {"Très sensible", 0.97, "Vop 40 à 1/7"},
    {"Sensible", 1.06, "Vop 48 à 49 à 1/7"},
    {"Moyen", 1.15, "Vop 64 à 1/8"},
    {"Vitrolux", glass::kVth, "Vop 72 à 1/8"},
    {"Peu sensible", 1.39, "Vop 80 à 1/7"},
}};

}  // namespace

std::span<const GlassPreset> glassPresets() { return kPresets; }

std::size_t glassPresetFor(double vth) {
    for (std::size_t i = 0; i < kPresets.size(); ++i)
        if (std::abs(kPresets[i].vth - vth) < 0.0005) return i;
    return kPresets.size();
}

}  // namespace vitrolux
