/*
 * Replays a timeline of pin samples through a model of the display module and returns what it saw.
 * decodeModule walks the samples once, tracking supply edges, RES pulses and SCE framing, and
 * shifts SDIN into a byte on each enabled rising SCLK edge. Each finished byte is recorded and
 * passed to Controller, which keeps the addressing state and writes the view's RAM, mode and
 * power-down fields by reference. commands() and data() then split the recorded bytes by their D/C
 * flag.
 */
#include "module_decoder.h"

namespace vitrolux::emu {

std::vector<std::uint8_t> ModuleView::commands() const {
    std::vector<std::uint8_t> out;
    for (const DecodedByte& b : bytes)
        if (!b.dc) out.push_back(b.value);
    return out;
}

std::vector<std::uint8_t> ModuleView::data() const {
    std::vector<std::uint8_t> out;
    for (const DecodedByte& b : bytes)
        if (b.dc) out.push_back(b.value);
    return out;
}

namespace {

// The controller after the data sheet's instruction table.
struct Controller {
    ModuleView& view;
    int h = 0, v = 0, x = 0, y = 0;

    void reset() {
        view.powerDown = true;
        view.displayMode = 0;
        h = v = x = y = 0;
    }
    void command(std::uint8_t c) {
        // Function set is matched in either instruction set: bit 2 is power-down, bit 1 vertical
        // addressing, bit 0 the extended set, and the commands below act only while that bit is 0.
        if ((c & 0xF8) == 0x20) {
            view.powerDown = (c & 0x04) != 0;
            v = (c >> 1) & 1;
            h = c & 1;
        } else if (h == 0 && (c & 0x80) != 0) {
            x = (c & 0x7F) % 84;
        } else if (h == 0 && (c & 0xC0) == 0x40) {
            y = (c & 0x07) % 6;
        } else if (h == 0 && (c & 0xF8) == 0x08) {
            // D (bit 2) moves to bit 1 beside E (bit 0), so 0x0C gives 2 and 0x0D gives 3.
            view.displayMode = ((c >> 1) & 2) | (c & 1);  // D, E
        }
    }
    void data(std::uint8_t d) {
        view.ram[static_cast<std::size_t>(y * 84 + x)] = d;
        // Horizontal addressing: at x=83, y=5 the next byte goes to x=0, y=0; vertical mode steps
        // y instead and carries into x.
        if (v == 0) {
            if (++x == 84) x = 0, y = (y + 1) % 6;
        } else if (++y == 6) {
            y = 0, x = (x + 1) % 84;
        }
    }
};

}  // namespace

ModuleView decodeModule(const std::vector<Sample>& samples, bool railVdd) {
    ModuleView view;
    Controller ctl{view};
    std::uint8_t prev = 0;
    bool supplied = railVdd;
    bool inReset = false;
    std::uint64_t resetStart = 0;
    int bits = 0;
    std::uint8_t shift = 0;
    constexpr std::uint8_t inputs = line::SCLK | line::SDIN | line::RES | line::SCE | line::DC;
    // With VDD tied to the rail no supply rise is ever seen, so the controller starts from reset
    // here.
    if (railVdd) ctl.reset();
    for (const Sample& s : samples) {
        const std::uint8_t now = s.lines;
        const bool vdd = railVdd || (now & line::VDD) != 0;
        if (vdd && !supplied) {
            view.supplyOn.push_back(s.ns);
            ctl.reset();
        }
        if (!vdd && supplied) view.supplyOff.push_back(s.ns);
        if (!vdd && (now & inputs) != 0) ++view.inputsHighUnsupplied;
        supplied = vdd;
        const bool resLow = (now & line::RES) == 0;
        if (vdd && resLow && !inReset) {
            inReset = true;
            resetStart = s.ns;
            // Bits already shifted when RES falls are dropped and counted as a cut byte.
            if (bits != 0) ++view.cutBytes;
            bits = 0;
            ctl.reset();
        }
        if (inReset && (!resLow || !vdd)) {
            inReset = false;
            if (vdd) view.resets.push_back({resetStart, s.ns});
        }
        const bool enabled = vdd && !resLow && (now & line::SCE) == 0;
        if (!enabled && bits != 0 && (now & line::SCE) != 0) {
            ++view.cutBytes;
            bits = 0;
        }
        // prev starts at 0, so a first sample with SCLK high counts as a rising edge.
        if (enabled && (prev & line::SCLK) == 0 && (now & line::SCLK) != 0) {
            shift = static_cast<std::uint8_t>((shift << 1) | ((now & line::SDIN) != 0 ? 1 : 0));
            if (++bits == 8) {
                const bool dc = (now & line::DC) != 0;
                view.bytes.push_back({s.ns, dc, shift});
                if (dc)
                    ctl.data(shift);
                else
                    ctl.command(shift);
                bits = 0;
            }
        }
        prev = now;
    }
    view.finalLines = prev;
    view.timing = judgeTiming(samples, railVdd);
    return view;
}

}  // namespace vitrolux::emu
