// Liquids of the modules people buy, by the threshold voltage Vth of their
// glass. Modules differ enough that the Vop one firmware uses leaves
// another module blank or black; each preset is the glass on which the
// settings it names give a clean picture.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace vitrolux {

struct GlassPreset {
    const char* id;      // the command line's name: ASCII, lower case
    const char* name;    // the window's (French, translated there)
    double vth;          // V
    const char* suits;   // the settings that look clean on it
};

std::span<const GlassPreset> glassPresets();

// Ours: Vop 72 at bias system 3 is clean.
inline constexpr std::size_t kDefaultGlassPreset = 3;

// The preset with this threshold, or glassPresets().size() for a free value.
std::size_t glassPresetFor(double vth);

// The preset by its identifier ("very-sensitive") or by its name as the
// window shows it ("Très sensible"), without regard to case or accents,
// spaces written as - or _ ("tres-sensible"); glassPresets().size() for
// none.
std::size_t glassPresetNamed(std::string_view name);

// "very-sensitive, sensitive, ...": the identifiers, for messages and help.
std::string glassPresetNames();

// Thresholds a free value may take.
inline constexpr double kMinVth = 0.50;
inline constexpr double kMaxVth = 2.50;

}  // namespace vitrolux
