/*
 * Stands in for libgpiod: the C functions below work on a registry of emulated chips that a test
 * fills with addGpioChip and then inspects. Opening a chip gives a handle with one line object per
 * offset. Requests mark lines both on the handle and on the shared EmuGpioChip, so two handles on
 * one chip still collide with EBUSY. Sets pass through EmuGpioChip::drive, which turns wired
 * offsets into module lines on the emulated board and advances its clock by setNs per set.
 * Failures are injected through the chip's fields gone, openErrno and failAfterSets.
 */
#include "devices/gpio/emu/gpiod_emu.h"

#include <gpiod.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "devices/emu/board.h"

namespace vitrolux::emu {

std::vector<std::unique_ptr<EmuGpioChip>>& gpioChips() {
    // A function-local static, so there is one registry per process, built on first use. Chips are
    // never removed from it, so references to them stay valid.
    static std::vector<std::unique_ptr<EmuGpioChip>> chips;
    return chips;
}

EmuGpioChip& addGpioChip(std::string name, std::string label, unsigned lines) {
    auto chip = std::make_unique<EmuGpioChip>();
    chip->name = std::move(name);
    chip->label = std::move(label);
    chip->lines = lines;
    gpioChips().push_back(std::move(chip));
    // Returned by reference so the test can wire and configure the chip it just added.
    return *gpioChips().back();
}

void EmuGpioChip::drive(const unsigned* offsets, const int* values, unsigned count) {
    std::uint8_t mask = 0, high = 0;
    for (unsigned i = 0; i < count; ++i) {
        // Every offset's level is recorded, whether it is wired or not.
        levels[offsets[i]] = values[i];
        if (const auto w = wiring.find(offsets[i]); w != wiring.end()) {
            mask |= w->second;
            if (values[i]) high |= w->second;
        }
    }
    // All wired lines go to the board in one call at the same instant, and with no wired line the
    // board is left alone. For example, with wiring {17: SCLK} and value 1, mask and high are both
    // the SCLK bit.
    if (mask != 0) board().drive(mask, high, board().now());
}

void EmuGpioChip::release(const unsigned* offsets, unsigned count) {
    // Lines without a defaultLevel entry revert low.
    std::vector<int> values(count, 0);
    for (unsigned i = 0; i < count; ++i) {
        // The request ends whether or not the level reverts.
        requested[offsets[i]] = false;
        if (const auto d = defaultLevel.find(offsets[i]); d != defaultLevel.end()) values[i] = d->second;
    }
    // Without releaseReverts, drive is not called and the lines keep their last level.
    if (releaseReverts) drive(offsets, values.data(), count);
}

}  // namespace vitrolux::emu

using vitrolux::emu::EmuGpioChip;

// The library's opaque handles, as this emulation keeps them.
struct gpiod_chip {
    EmuGpioChip* emu;
    std::vector<gpiod_line*> lines;
};
struct gpiod_line {
    gpiod_chip* chip;
    unsigned offset;
    bool requested;
};
struct gpiod_chip_iter {
    std::size_t next;
    gpiod_chip* last;
};

namespace {

EmuGpioChip* find(const char* descr) {
    const std::string d = descr;
    for (auto& c : vitrolux::emu::gpioChips())
        if (d == c->name || d == "/dev/" + c->name || d == c->label ||
            "gpiochip" + d == c->name)
            return c.get();
    return nullptr;
}

gpiod_chip* openChip(EmuGpioChip* emu) {
    // A gone chip fails before openErrno is looked at, and a failed open does not count in opens.
    if (emu->gone) {
        errno = ENODEV;
        return nullptr;
    }
    if (emu->openErrno != 0) {
        errno = emu->openErrno;
        return nullptr;
    }
    ++emu->opens;
    auto* chip = new gpiod_chip{emu, {}};
    // The line objects belong to this handle and are deleted by gpiod_chip_close.
    for (unsigned o = 0; o < emu->lines; ++o) chip->lines.push_back(new gpiod_line{chip, o, false});
    return chip;
}

int failWith(int err) {
    errno = err;
    return -1;
}

}  // namespace

extern "C" {

gpiod_chip* gpiod_chip_open_lookup(const char* descr) {
    EmuGpioChip* emu = find(descr);
    if (emu == nullptr) {
        errno = ENOENT;
        return nullptr;
    }
    return openChip(emu);
}

void gpiod_chip_close(gpiod_chip* chip) {
    // Closing the chip releases whatever its lines still hold.
    for (gpiod_line* l : chip->lines) {
        // release is called one line at a time, so with releaseReverts each line reverts in its
        // own drive call.
        if (l->requested) chip->emu->release(&l->offset, 1);
        delete l;
    }
    delete chip;
}

const char* gpiod_chip_name(gpiod_chip* chip) { return chip->emu->name.c_str(); }
const char* gpiod_chip_label(gpiod_chip* chip) { return chip->emu->label.c_str(); }
unsigned int gpiod_chip_num_lines(gpiod_chip* chip) { return chip->emu->lines; }

int gpiod_chip_get_lines(gpiod_chip* chip, unsigned int* offsets, unsigned int num_offsets,
                         gpiod_line_bulk* bulk) {
    gpiod_line_bulk_init(bulk);
    for (unsigned i = 0; i < num_offsets; ++i) {
        // Lines already added stay in the bulk when a later offset fails.
        if (offsets[i] >= chip->emu->lines) return failWith(EINVAL);
        bulk->lines[bulk->num_lines++] = chip->lines[offsets[i]];
    }
    return 0;
}

int gpiod_line_request_bulk_output(gpiod_line_bulk* bulk, const char* consumer,
                                   const int* default_vals) {
    (void)consumer;
    if (bulk->num_lines == 0) return failWith(EINVAL);
    EmuGpioChip* emu = bulk->lines[0]->chip->emu;
    if (emu->gone) return failWith(ENODEV);
    for (unsigned i = 0; i < bulk->num_lines; ++i) {
        const gpiod_line* l = bulk->lines[i];
        // Busy if this handle holds the line, another consumer holds it (heldBy), or another
        // handle on the same chip requested it.
        if (l->requested || emu->heldBy.count(l->offset) != 0 || emu->requested[l->offset])
            return failWith(EBUSY);
    }
    unsigned offsets[GPIOD_LINE_BULK_MAX_LINES];
    int values[GPIOD_LINE_BULK_MAX_LINES];
    // All lines are checked before any is marked, so an EBUSY leaves none of them requested. Null
    // defaults drive every line low.
    for (unsigned i = 0; i < bulk->num_lines; ++i) {
        gpiod_line* l = bulk->lines[i];
        l->requested = true;
        emu->requested[l->offset] = true;
        offsets[i] = l->offset;
        values[i] = default_vals != nullptr ? default_vals[i] : 0;
    }
    emu->drive(offsets, values, bulk->num_lines);
    return 0;
}

int gpiod_line_set_value_bulk(gpiod_line_bulk* bulk, const int* values) {
    if (bulk->num_lines == 0) return failWith(EINVAL);
    EmuGpioChip* emu = bulk->lines[0]->chip->emu;
    for (unsigned i = 0; i < bulk->num_lines; ++i)
        if (!bulk->lines[i]->requested) {
            // An unrequested line is refused and counted before the gone check, so a set after
            // release shows in setsRefused even on a gone chip.
            ++emu->setsRefused;
            return failWith(EPERM);
        }
    if (emu->gone) return failWith(ENODEV);
    // A one-shot injected failure: with failAfterSets 3, sets 0-2 succeed and the fourth call
    // fails. The limit then goes back to never, but an ENODEV failure marks the chip gone, so
    // every later set fails too.
    if (emu->sets >= emu->failAfterSets) {
        if (emu->failErrno == ENODEV) emu->gone = true;
        emu->failAfterSets = ~std::size_t{0};
        return failWith(emu->failErrno);
    }
    ++emu->sets;
    unsigned offsets[GPIOD_LINE_BULK_MAX_LINES];
    for (unsigned i = 0; i < bulk->num_lines; ++i) offsets[i] = bulk->lines[i]->offset;
    emu->drive(offsets, values, bulk->num_lines);
    // The board's clock moves by one system call's time after the lines change.
    vitrolux::emu::board().advance(emu->setNs);
    return 0;
}

void gpiod_line_release_bulk(gpiod_line_bulk* bulk) {
    if (bulk->num_lines == 0) return;
    unsigned offsets[GPIOD_LINE_BULK_MAX_LINES];
    for (unsigned i = 0; i < bulk->num_lines; ++i) {
        bulk->lines[i]->requested = false;
        offsets[i] = bulk->lines[i]->offset;
    }
    // The chip of the first line releases them all.
    bulk->lines[0]->chip->emu->release(offsets, bulk->num_lines);
}

gpiod_chip_iter* gpiod_chip_iter_new(void) { return new gpiod_chip_iter{0, nullptr}; }

gpiod_chip* gpiod_chip_iter_next(gpiod_chip_iter* iter) {
    // Each call closes the chip handed out by the call before, so the caller never holds more than
    // one handle. Chips that fail to open are skipped.
    if (iter->last != nullptr) gpiod_chip_close(iter->last);
    iter->last = nullptr;
    auto& chips = vitrolux::emu::gpioChips();
    while (iter->next < chips.size()) {
        if (gpiod_chip* c = openChip(chips[iter->next++].get())) return iter->last = c;
    }
    return nullptr;
}

void gpiod_chip_iter_free(gpiod_chip_iter* iter) {
    // A chip still handed out when iteration stops early is closed here.
    if (iter->last != nullptr) gpiod_chip_close(iter->last);
    delete iter;
}

}  // extern "C"
