/*
 * Keeps a fixed table of five glass presets and finds one by name, by identifier or by threshold.
 * Names are compared after folding both sides, so "Très sensible", "tres-sensible" and
 * "very-sensitive" all reach index 0. Both lookups return the table's size when nothing matches.
 */
#include "pcd8544/glass_presets.h"

#include <array>
#include <cmath>
#include <string>

#include "pcd8544/lcd_glass.h"

namespace vitrolux {

namespace {

// Bias 1/7 is bias system 4, 1/8 bias system 3.
constexpr std::array<GlassPreset, 5> kPresets{{
    {"very-sensitive", "Très sensible", 0.97, "Vop 40 à 1/7"},
    {"sensitive", "Sensible", 1.06, "Vop 48 à 49 à 1/7"},
    {"medium", "Moyen", 1.15, "Vop 64 à 1/8"},
    {"vitrolux", "Vitrolux", glass::kVth, "Vop 72 à 1/8"},
    {"insensitive", "Peu sensible", 1.39, "Vop 80 à 1/7"},
}};

// Lower case ASCII, é and è as e, - and _ as a space.
std::string folded(std::string_view name) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        // A 0xC3 lead byte followed by one of the four listed second bytes becomes a single e.
        // Every other byte, including other non-ASCII bytes, passes through as it is, and only A
        // to Z are lowered.
        if (c == 0xC3 && i + 1 < name.size()) {
            const auto next = static_cast<unsigned char>(name[i + 1]);
            if (next == 0xA8 || next == 0xA9 || next == 0x88 || next == 0x89) {
                out += 'e';
                ++i;
                continue;
            }
        }
        out += c == '-' || c == '_' ? ' ' : static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    }
    return out;
}

}  // namespace

std::span<const GlassPreset> glassPresets() { return kPresets; }

std::size_t glassPresetNamed(std::string_view name) {
    const std::string wanted = folded(name);
    for (std::size_t i = 0; i < kPresets.size(); ++i)
        if (folded(kPresets[i].id) == wanted || folded(kPresets[i].name) == wanted) return i;
    return kPresets.size();
}

std::string glassPresetNames() {
    std::string out;
    // The separator goes only between identifiers, never before the first.
    for (const GlassPreset& p : kPresets) out += (out.empty() ? "" : ", ") + std::string(p.id);
    return out;
}

std::size_t glassPresetFor(double vth) {
    for (std::size_t i = 0; i < kPresets.size(); ++i)
        if (std::abs(kPresets[i].vth - vth) < 0.0005) return i;
    return kPresets.size();
}

}  // namespace vitrolux
