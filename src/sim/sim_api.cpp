// The C interface over SimModule. Nothing but vx_* leaves the library, and
// no exception crosses it: a failure becomes a return value and an error
// text.
#include "vitrolux/sim.h"

#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "sim/sim_handle.h"

#ifndef VITROLUX_SIM_VERSION
#error "VITROLUX_SIM_VERSION comes from the build"
#endif
// The header's version macros must equal the major and minor numbers the build passes in, so a
// header from another release fails to compile against this library.
static_assert(VX_SIM_VERSION_MAJOR == VITROLUX_SIM_MAJOR && VX_SIM_VERSION_MINOR == VITROLUX_SIM_MINOR,
              "sim.h's version macros follow the project's version");

namespace {

using vitrolux::SimModule;

// Runs `f` on a call that can fail: the error of an earlier call goes, and
// an exception (out of memory) becomes the error text.
template <class F>
bool guarded(const vx_sim* sim, F&& f) {
    // The earlier call's error goes first, so any error text after this call belongs to it alone.
    sim->module.clearError();
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        // Catching here keeps every exception, out of memory included, from crossing the C
        // boundary; the call then reports false and its caller returns its failure value.
        sim->module.setError(e.what());
    } catch (...) {
        sim->module.setError("unknown failure");
    }
    return false;
}

// A NULL buffer where one is needed: the call's error, nothing written.
bool missing(const vx_sim* sim, const void* buffer, const char* call) {
    // Sets the error and returns true only for NULL, so callers can chain it with `||` and return
    // early.
    if (buffer != nullptr) return false;
    sim->module.setError(std::string(call) + ": no buffer (NULL)");
    return true;
}

bool noPath(const vx_sim* sim, const char* path, const char* call) {
    // An empty string counts as no path as well as NULL.
    if (path != nullptr && path[0] != '\0') return false;
    sim->module.setError(std::string(call) + ": no path");
    return true;
}

// A buffer that a query fills, after the error of an earlier call went.
template <class F>
void fill(const vx_sim* sim, void* out, const char* call, F&& f) {
    // With no handle there is nowhere to put an error, so the call just returns and writes
    // nothing.
    if (sim == nullptr) return;
    sim->module.clearError();
    if (!missing(sim, out, call)) guarded(sim, f);
}

// As many whole lines as fit, NUL-terminated; how many lines in all.
std::size_t copyLines(const std::vector<std::string>& lines, char* text, std::size_t size) {
    if (text != nullptr && size > 0) {
        std::size_t used = 0;
        for (const std::string& line : lines) {
            // The + 1 keeps room for the NUL, and copying stops at the first line that does not
            // fit, so only a prefix of whole lines is written. Example: size 10 with lines "abc\n"
            // and "defgh\n" copies "abc\n" (4 + 6 + 1 = 11 > 10) and still returns 2.
            if (used + line.size() + 1 > size) break;
            std::memcpy(text + used, line.data(), line.size());
            used += line.size();
        }
        text[used] = '\0';
    }
    return lines.size();
}

std::size_t textCall(const vx_sim* sim, char* text, std::size_t size,
                     std::vector<std::string> (SimModule::*get)() const) {
    // The buffer is emptied before anything can fail, so a NULL handle or a thrown exception
    // leaves the caller an empty string rather than stale bytes.
    if (text != nullptr && size > 0) text[0] = '\0';
    if (sim == nullptr) return 0;
    std::size_t n = 0;
    // `get` selects which of the module's text lists (findings, notes or log) is copied.
    guarded(sim, [&] { n = copyLines((sim->module.*get)(), text, size); });
    return n;
}

}  // namespace

extern "C" {

vx_sim* vx_sim_new(void) {
    try {
        // The braces value-initialise the handle; a failed allocation or a throwing constructor
        // gives NULL instead of an exception.
        return new vx_sim{};
    } catch (...) {
        return nullptr;
    }
}

// Deleting NULL does nothing, so freeing a NULL handle is allowed.
void vx_sim_free(vx_sim* sim) { delete sim; }

void vx_sim_lines(vx_sim* sim, uint64_t t_ns, unsigned lines) {
    if (sim == nullptr) return;
    // The try block costs nothing until something throws.
    guarded(sim, [&] { sim->module.lines(t_ns, lines); });
}

void vx_sim_drive(vx_sim* sim, uint64_t t_ns, unsigned driven) {
    if (sim == nullptr) return;
    guarded(sim, [&] { sim->module.drive(t_ns, driven); });
}

// Gives 0, meaning no line driven, for a NULL handle.
unsigned vx_sim_driven(const vx_sim* sim) { return sim == nullptr ? 0 : sim->module.driven(); }

int vx_sim_lines_many(vx_sim* sim, const uint64_t* t_ns, const uint8_t* levels, size_t n) {
    if (sim == nullptr) return -1;
    sim->module.clearError();
    // An empty batch succeeds even when both arrays are NULL.
    if (n == 0) return 0;
    if (missing(sim, t_ns, "vx_sim_lines_many") || missing(sim, levels, "vx_sim_lines_many")) return -1;
    const bool ok = guarded(sim, [&] { sim->module.linesMany(t_ns, levels, n); });
    // Module calls such as badTime record an error text without throwing, so success also needs
    // the error text to stay empty after the batch.
    return ok && sim->module.error().empty() ? 0 : -1;
}

uint64_t vx_sim_bytes(vx_sim* sim, uint64_t t_ns, int dc, const uint8_t* data, size_t n, uint32_t sclk_hz) {
    if (sim == nullptr) return t_ns;
    sim->module.clearError();
    // A NULL buffer with bytes to send moves nothing and returns the module's current time, not
    // `t_ns`.
    if (n != 0 && missing(sim, data, "vx_sim_bytes")) return sim->module.time();
    uint64_t next = t_ns;
    // If the module throws, `next` keeps `t_ns`, so the caller's clock does not advance.
    guarded(sim, [&] { next = sim->module.bytes(t_ns, dc != 0, data, n, sclk_hz); });
    return next;
}

uint64_t vx_sim_time(const vx_sim* sim) { return sim == nullptr ? 0 : sim->module.time(); }

unsigned vx_sim_levels(const vx_sim* sim) { return sim == nullptr ? 0 : sim->module.levels(); }

void vx_sim_ram(const vx_sim* sim, uint8_t ram[504]) {
    fill(sim, ram, "vx_sim_ram", [&] {
        // The snapshot settles the replay up to the module's current time before the RAM is read.
        const vitrolux::ModuleSnapshot s = sim->module.snapshot();
        std::memcpy(ram, s.ram.data(), s.ram.size());
    });
}

void vx_sim_registers(const vx_sim* sim, vx_registers* out) {
    fill(sim, out, "vx_sim_registers", [&] {
        const vitrolux::ModuleSnapshot s = sim->module.snapshot();
        const vitrolux::Pcd8544Registers& r = s.registers;
        *out = vx_registers{s.supplied ? 1 : 0, s.defined ? 1 : 0, r.PD ? 1 : 0, r.V ? 1 : 0, r.H ? 1 : 0,
                                r.D ? 1 : 0,        r.E ? 1 : 0,       r.X,          r.Y,         r.Vop,
                                r.TC,               r.BS};
    });
}

void vx_sim_counts(const vx_sim* sim, vx_counts* out) {
    fill(sim, out, "vx_sim_counts", [&] {
        // The line-change count comes from the module itself, not from the replay counts.
        const vitrolux::ReplayCounts& c = sim->module.counts();
        *out = vx_counts{c.commands, c.data,   c.cutBytes, c.resets,
                             c.supplyOns, c.frames, sim->module.lineChanges()};
    });
}

void vx_sim_pixels(const vx_sim* sim, uint8_t pixels[4032]) {
    fill(sim, pixels, "vx_sim_pixels", [&] { sim->module.drivenPixels(pixels); });
}

void vx_sim_glass(const vx_sim* sim, uint8_t darkness[4032]) {
    fill(sim, darkness, "vx_sim_glass", [&] {
        vitrolux::GlassImage glass;
        sim->module.glass(glass);
        // Copies the glass image's whole size, one darkness value per pixel.
        std::memcpy(darkness, glass.data(), glass.size());
    });
}

int vx_sim_write_png(const vx_sim* sim, const char* path, int glass, int scale) {
    if (sim == nullptr) return -1;
    sim->module.clearError();
    if (noPath(sim, path, "vx_sim_write_png")) return -1;
    bool ok = false;
    // A nonzero `glass` writes the rendered glass, zero the driven picture; savePng rejects a
    // scale outside 1 to 64 with an error.
    guarded(sim, [&] { ok = sim->module.writePng(path, glass != 0, scale); });
    return ok ? 0 : -1;
}

void vx_sim_on_frame(vx_sim* sim, vx_frame_fn fn, void* user) {
    // The module calls `fn` with `user`, the time in nanoseconds, the dark dots and the glass for
    // each frame shown; a NULL `fn` stops the calls.
    if (sim != nullptr) sim->module.onFrame(fn, user);
}

int vx_sim_write_picture_png(const vx_sim* sim, const char* path, const uint8_t picture[4032], int glass, int scale) {
    if (sim == nullptr) return -1;
    sim->module.clearError();
    if (noPath(sim, path, "vx_sim_write_picture_png") || missing(sim, picture, "vx_sim_write_picture_png")) return -1;
    bool ok = false;
    guarded(sim, [&] { ok = sim->module.writePicturePng(path, picture, glass != 0, scale); });
    return ok ? 0 : -1;
}

size_t vx_sim_findings(const vx_sim* sim, char* text, size_t size) {
    return textCall(sim, text, size, &SimModule::findings);
}

size_t vx_sim_notes(const vx_sim* sim, char* text, size_t size) {
    return textCall(sim, text, size, &SimModule::notes);
}

size_t vx_sim_log(const vx_sim* sim, char* text, size_t size) { return textCall(sim, text, size, &SimModule::log); }

void vx_sim_record(vx_sim* sim, int on) {
    if (sim == nullptr) return;
    // Each call clears the trace and restarts it at the current time and levels, whether recording
    // turns on or off.
    guarded(sim, [&] { sim->module.record(on != 0); });
}

int vx_sim_write_vcd(const vx_sim* sim, const char* path) {
    if (sim == nullptr) return -1;
    sim->module.clearError();
    // Recording must be on, since the VCD is built from the trace alone.
    if (noPath(sim, path, "vx_sim_write_vcd")) return -1;
    bool ok = false;
    guarded(sim, [&] { ok = sim->module.writeVcd(path); });
    return ok ? 0 : -1;
}

// Points into the handle's own error text, so a later call on the same handle may change it.
const char* vx_sim_error(const vx_sim* sim) { return sim == nullptr ? "no simulator (NULL)" : sim->module.error().c_str(); }

// The string is fixed by the build.
const char* vx_sim_version(void) { return VITROLUX_SIM_VERSION; }

}  // extern "C"
