/*
 * Emulates FTDI chips for tests: a static list of chips stands for the USB bus, and libftdi1's C
 * entry points, defined here, find and open those chips by vendor, product and serial, storing the
 * chip pointer in the context's usb_dev in place of a USB handle. Writes go through take(), which
 * in bit-bang mode puts each byte on the pins at the write rate set by ftdi_set_baudrate, and in
 * MPSSE mode queues bytes in pending and runs step() until the front command is incomplete. Pin
 * changes reach the emulated board through showPins at a time no earlier than busyUntil, so
 * consecutive writes follow one another in time. Command answers queue in answer for
 * ftdi_read_data, and the failure fields set by the test make opens, writes and reads return
 * libftdi's error codes.
 */
#include "devices/ftdi/emu/ftdi_emu.h"

#include <ftdi.h>
#include <libusb.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "devices/emu/board.h"

namespace vitrolux::emu {

// A function-local static exists on first use whatever the order of static initialisation;
// unique_ptr keeps each chip's address fixed as the vector grows, which matters because contexts
// and device lists hold raw pointers to chips.
std::vector<std::unique_ptr<EmuFtdiChip>>& ftdiBus() {
    static std::vector<std::unique_ptr<EmuFtdiChip>> bus;
    return bus;
}

// The chip keeps every other default, including all-zero wiring, so it drives no module line until
// the test sets wiring; the reference stays valid while the chip is on the bus.
EmuFtdiChip& attachFtdi(FtdiModel model, std::uint16_t pid, std::string serial) {
    auto chip = std::make_unique<EmuFtdiChip>();
    chip->model = model;
    chip->pid = pid;
    chip->serial = std::move(serial);
    ftdiBus().push_back(std::move(chip));
    return *ftdiBus().back();
}

// Bit n of each written byte drives the line at index n, so D0 is SCLK and D5 is VDD; D6 and D7
// drive nothing.
std::array<std::uint8_t, 8> bitbangWiring() {
    return {line::SCLK, line::SDIN, line::RES, line::SCE, line::DC, line::VDD, 0, 0};
}
// A zero entry keeps that pin off the board, so TDO never drives a line.
std::array<std::uint8_t, 8> mpsseWiring() {
    // ADBUS0 TCK, 1 TDI, 2 TDO (input), 3 TMS/CS, 4-6 GPIOL0-2.
    return {line::SCLK, line::SDIN, 0, line::SCE, line::DC, line::RES, line::VDD, 0};
}

// The release number libusb_get_device_descriptor reports for each model; the trailing return 0
// only covers a value outside the enum.
std::uint16_t EmuFtdiChip::bcdDevice() const {
    switch (model) {
    case FtdiModel::FT232R: return 0x600;
    case FtdiModel::FT2232D: return 0x500;
    case FtdiModel::FT2232H: return 0x700;
    case FtdiModel::FT232H: return 0x900;
    }
    return 0;
}

// Base over 2*(1+divisor): an FT232H with divide-by-5 off and divisor 2 gives 60e6/6 = 10 MHz; an
// FT2232D always uses 12 MHz, so divisor 0 gives 6 MHz.
double EmuFtdiChip::sclkHz() const {
    const double base = hChip() && !divideBy5 ? 60e6 : 12e6;
    return base / (2.0 * (1 + divisor));
}

// Only pins that are both outputs and high raise their lines: pins 0x03 with dir 0x01 raises only
// wiring[0].
void EmuFtdiChip::showPins(std::uint64_t ns) {
    std::uint8_t levels = 0;
    std::uint8_t driven = pins & dir;
    // A serial port's TXD idles high; its other pins are inputs.
    if (mode == Mode::Serial) driven = 0x01;
    for (int bit = 0; bit < 8; ++bit)
        if (driven & (1u << bit)) levels |= wiring[static_cast<std::size_t>(bit)];
    // The mask is every wired line, so lines of input or low pins are driven low rather than left
    // as they were.
    std::uint8_t mask = 0;
    for (std::uint8_t m : wiring) mask |= m;
    board().drive(mask, levels, ns);
}

namespace {

// Start time of the next output: the board's present time, or later while earlier output is still
// being clocked out, so commands never overlap in time.
std::uint64_t at(EmuFtdiChip& c) { return std::max(board().now(), c.busyUntil); }

// Parameter bytes after each opcode, -1 for an opcode the chip rejects.
// Data-shifting commands (0x10-0x3F) are handled apart.
int paramsOf(const EmuFtdiChip& c, std::uint8_t op) {
    // Opcodes from 0x8A up are accepted only on the H chips, and 0x9E only on the FT232H; on any
    // other model -1 makes step() answer with 0xFA.
    switch (op) {
    case 0x80: case 0x82: case 0x86: return 2;
    case 0x81: case 0x83: case 0x84: case 0x85: case 0x87: case 0x88: case 0x89: return 0;
    case 0x8A: case 0x8B: case 0x8C: case 0x8D: case 0x96: case 0x97: return c.hChip() ? 0 : -1;
    case 0x8E: return c.hChip() ? 1 : -1;
    case 0x8F: case 0x9C: case 0x9D: return c.hChip() ? 2 : -1;
    case 0x9E: return c.model == FtdiModel::FT232H ? 2 : -1;
    default: return -1;
    }
}

}  // namespace

// One MPSSE command off the queue, decoded as AN_108 lists the opcodes (data
// shifting, TMS, pins, clock set-up), each group beside the other so that it
// reads against the document; its length is the number of opcodes.
bool EmuFtdiChip::step() {
    // take() calls this only with pending non-empty, so pending[0] exists; returning false
    // consumes nothing, and the command completes when a later write brings its remaining bytes.
    const std::uint8_t op = pending[0];
    const std::size_t have = pending.size();
    // Drops a whole command once executed; an incomplete command is never partly removed.
    auto consume = [&](std::size_t n) { pending.erase(pending.begin(), pending.begin() + static_cast<long>(n)); };
    if (op >= 0x10 && op <= 0x3F) {  // data shifting (AN_108 3.3-3.5)
        // Opcode bits as tested here: 0x02 counts bits, 0x10 writes TDI, 0x20 reads TDO, 0x08
        // shifts LSB first, 0x01 changes output on the falling edge.
        const bool bits = (op & 0x02) != 0, write = (op & 0x10) != 0, read = (op & 0x20) != 0;
        const bool lsb = (op & 0x08) != 0, fallingOut = (op & 0x01) != 0;
        // A bit command carries a one-byte length and one data byte; a byte command carries a
        // two-byte little-endian length, then its data.
        std::size_t head = bits ? 2 : 3;
        if (have < head) return false;
        // Lengths are sent minus one: bit length 7 means 8 bits, and byte length bytes 0xFF 0x00
        // mean 256 bytes.
        const std::size_t count = bits ? pending[1] + 1u : pending[1] + 256u * pending[2] + 1u;
        // A bit write carries one data byte whatever the count; a read-only command carries none.
        const std::size_t dataBytes = write ? (bits ? 1 : count) : 0;
        if (have < head + dataBytes) return false;
        // Truncated to whole nanoseconds: at 6 MHz the period is 166 ns and the half 83 ns.
        const auto period = static_cast<std::uint64_t>(1e9 / sclkHz());
        const std::uint64_t half = period / 2;
        // The clock idles where 0x80 left it; each bit leaves the idle
        // level half a period in (the leading edge) and returns at the end
        // (the trailing edge). The data pin changes on the edge the opcode
        // names: bit 0 of the opcode set, the falling edge. Changing on the
        // trailing edge, a bit is out from the start of its period.
        const bool idleHigh = (pins & 0x01) != 0;
        // With the clock idle low and falling-edge output, fallingOut true differs from idleHigh
        // false, so the trailing (falling) edge changes the data and each bit is set before its
        // rising edge.
        const bool outOnTrailing = fallingOut != idleHigh;
        std::uint64_t t = at(*this);
        const std::size_t nbits = bits ? count : 8 * count;
        auto putBit = [&](std::size_t i) {
            if (!write) return;
            const int pos = lsb ? static_cast<int>(i % 8) : 7 - static_cast<int>(i % 8);
            // Bit i comes from data byte i/8, at position i%8 counted from the bottom when LSB
            // first, from the top otherwise.
            const bool bit = ((pending[head + i / 8] >> pos) & 1) != 0;
            // Only pin 1, TDI, changes; every other pin keeps its level.
            pins = static_cast<std::uint8_t>((pins & ~0x02) | (bit ? 0x02 : 0));
        };
        // Each bit shows up to three board states (period start when data changes on the trailing
        // edge, the leading edge at half a period, the return to idle at the end), so n bits take
        // n periods.
        for (std::size_t i = 0; i < nbits; ++i) {
            if (outOnTrailing) {
                putBit(i);
                showPins(t);
            }
            pins ^= 0x01;  // leading edge
            if (!outOnTrailing) putBit(i);
            showPins(t + half);
            pins ^= 0x01;  // trailing edge, back to idle
            t += period;
            showPins(t);
        }
        // The next command or write starts after this command's last edge.
        busyUntil = t;
        // Nothing drives TDO, so reads answer zeros: one byte for a bit command, count bytes for a
        // byte command.
        if (read)
            for (std::size_t i = 0; i < (bits ? 1 : count); ++i) answer.push_back(0);
        consume(head + dataBytes);
        return true;
    }
    // These TMS commands take a length and a data byte and move no pins here; those with 0x20 set
    // answer one zero byte.
    if (op == 0x4A || op == 0x4B || op == 0x6A || op == 0x6B || op == 0x6E || op == 0x6F) {
        if (have < 3) return false;
        if (op & 0x20) answer.push_back(0);
        consume(3);
        return true;
    }
    const int params = paramsOf(*this, op);
    // Answered as the chip would, with 0xFA then the opcode, and recorded in rejected; only the
    // opcode byte is dropped, so the next byte is read as an opcode.
    if (params < 0) {
        answer.push_back(0xFA);
        answer.push_back(op);
        rejected.push_back(op);
        consume(1);
        return true;
    }
    // A known command takes effect only once all its parameters have arrived.
    if (have < 1 + static_cast<std::size_t>(params)) return false;
    switch (op) {
    // Values and directions of the low byte take effect together and show at once, or after the
    // busy time.
    case 0x80:
        pins = pending[1];
        dir = pending[2];
        showPins(at(*this));
        break;
    case 0x81: answer.push_back(pins); break;
    case 0x83: answer.push_back(0); break;
    // Little-endian: bytes 0x05 0x00 give divisor 5, which sclkHz uses for later shifts.
    case 0x86: divisor = static_cast<std::uint16_t>(pending[1] | (pending[2] << 8)); break;
    case 0x8A: divideBy5 = false; break;
    case 0x8B: divideBy5 = true; break;
    case 0x8C: threePhase = true; break;
    case 0x8D: threePhase = false; break;
    case 0x96: adaptive = true; break;
    case 0x97: adaptive = false; break;
    // 0x82 and the other accepted opcodes without a case here are only consumed.
    default: break;
    }
    consume(1 + static_cast<std::size_t>(params));
    return true;
}

// bytesTaken counts every byte in every mode; ftdi_write_data compares it with failAfterBytes.
void EmuFtdiChip::take(const std::uint8_t* data, std::size_t count) {
    bytesTaken += count;
    switch (mode) {
    case Mode::Serial: break;  // out of TXD as serial characters: nothing for the module
    case Mode::BitBang: {
        std::uint64_t t = at(*this);
        // Each byte lasts 1e9/writeRate ns: at 1 000 000 writes a second, byte i shows at t +
        // i*1000 ns.
        const double step = 1e9 / writeRate;
        for (std::size_t i = 0; i < count; ++i) {
            pins = data[i];
            showPins(t + static_cast<std::uint64_t>(static_cast<double>(i) * step));
        }
        // Busy until one step after the last byte, so that byte holds for a full step before the
        // next write.
        busyUntil = t + static_cast<std::uint64_t>(static_cast<double>(count) * step);
        break;
    }
    case Mode::Mpsse:
        // Bytes join any incomplete command, so a command split over two writes runs when its last
        // byte arrives.
        pending.insert(pending.end(), data, data + count);
        while (!pending.empty() && step()) {
        }
        break;
    }
}

}  // namespace vitrolux::emu

// libftdi1's functions, on the emulated bus.
using vitrolux::emu::EmuFtdiChip;
using vitrolux::emu::ftdiBus;

namespace {

// usb_dev holds the chip pointer set by ftdi_usb_open_desc, and is null before an open and after
// close.
EmuFtdiChip* chipOf(ftdi_context* ftdi) {
    return ftdi != nullptr ? reinterpret_cast<EmuFtdiChip*>(ftdi->usb_dev) : nullptr;
}

// Records the message for ftdi_get_error_string and passes the code through.
int error(ftdi_context* ftdi, int code, const char* text) {
    if (ftdi != nullptr) ftdi->error_str = text;
    return code;
}

// Stored in the context on open; the FT2232D reports as TYPE_2232C.
ftdi_chip_type typeOf(const EmuFtdiChip& c) {
    switch (c.model) {
    case vitrolux::emu::FtdiModel::FT232R: return TYPE_R;
    case vitrolux::emu::FtdiModel::FT2232D: return TYPE_2232C;
    case vitrolux::emu::FtdiModel::FT2232H: return TYPE_2232H;
    case vitrolux::emu::FtdiModel::FT232H: return TYPE_232H;
    }
    return TYPE_BM;
}

// The baud rate the chip's generator makes of `baud` (AN_120): a 3 MHz
// base (12 MHz on the H chips) over a divisor in eighths, with 1, 1.5 and
// from 2 up.
int achievable(const EmuFtdiChip& c, int baud) {
    // An FT232H asked for 4 000 000 baud uses 12 MHz: 24 eighths, giving exactly 4 000 000.
    const double base = c.hChip() && baud >= 1200 ? 12e6 : 3e6;
    long eighths = std::lround(base * 8 / baud);
    // Divisors under 2 snap to 1 or 1.5, and 14-15 eighths up to 2: an FT232R asked for 2 500 000
    // gets 9.6, rounded to 10, then 12 eighths, giving 2 000 000, 20 percent off, which
    // ftdi_set_baudrate refuses.
    if (eighths < 10) eighths = 8;
    else if (eighths < 14) eighths = 12;
    else if (eighths < 16) eighths = 16;
    // Very low rates hit this cap and come out faster than asked, so they fail the 5 percent
    // check.
    eighths = std::min(eighths, 0x1FFFFL);
    return static_cast<int>(base * 8 / static_cast<double>(eighths));
}

}  // namespace

extern "C" {

// usb_dev stays null from calloc until an open, so calls on a fresh context fail with "USB device
// unavailable".
ftdi_context* ftdi_new(void) {
    auto* ftdi = static_cast<ftdi_context*>(std::calloc(1, sizeof(ftdi_context)));
    ftdi->usb_read_timeout = 5000;
    ftdi->usb_write_timeout = 5000;
    ftdi->writebuffer_chunksize = 4096;
    ftdi->readbuffer_chunksize = 4096;
    ftdi->max_packet_size = 512;
    ftdi->error_str = "";
    return ftdi;
}

// Marks the chip closed so another context can open it; its pins stay as they are.
void ftdi_free(ftdi_context* ftdi) {
    if (EmuFtdiChip* c = chipOf(ftdi)) c->open = false;
    std::free(ftdi);
}

// Every attached chip with vendor 0x0403 and this pid, in bus order, goes into a calloc'd list
// with the chip pointer as its libusb_device; unplugged chips are skipped. The count is returned,
// 0 when none, never an error; ftdi_list_free releases the list.
int ftdi_usb_find_all(ftdi_context* ftdi, ftdi_device_list** devlist, int vendor, int product) {
    *devlist = nullptr;
    ftdi_device_list** tail = devlist;
    int n = 0;
    for (auto& chip : ftdiBus()) {
        if (chip->unplugged || vendor != 0x0403 || product != chip->pid) continue;
        auto* node = static_cast<ftdi_device_list*>(std::calloc(1, sizeof(ftdi_device_list)));
        node->dev = reinterpret_cast<libusb_device*>(chip.get());
        *tail = node;
        tail = &node->next;
        ++n;
    }
    (void)ftdi;
    return n;
}

// Frees the nodes, not the chips they point to.
void ftdi_list_free(ftdi_device_list** devlist) {
    for (ftdi_device_list* d = *devlist; d != nullptr;) {
        ftdi_device_list* next = d->next;
        std::free(d);
        d = next;
    }
    *devlist = nullptr;
}

// dev must come from ftdi_usb_find_all, since it is read as a chip; fields other than vendor,
// product and release number are zero.
int LIBUSB_CALL libusb_get_device_descriptor(libusb_device* dev, libusb_device_descriptor* desc) {
    const auto* c = reinterpret_cast<const EmuFtdiChip*>(dev);
    *desc = {};
    desc->idVendor = 0x0403;
    desc->idProduct = c->pid;
    desc->bcdDevice = c->bcdDevice();
    return 0;
}

// -4 stands for strings the test marks unreadable; each string is cut to fit its buffer with a
// terminating zero, and null or zero-length buffers are skipped.
int ftdi_usb_get_strings(ftdi_context* ftdi, libusb_device* dev, char* manufacturer, int mnf_len,
                         char* description, int desc_len, char* serial, int serial_len) {
    const auto* c = reinterpret_cast<const EmuFtdiChip*>(dev);
    if (!c->stringsReadable) return error(ftdi, -4, "libusb_open() failed");
    auto put = [](char* to, int len, const std::string& s) {
        if (to != nullptr && len > 0) std::snprintf(to, static_cast<std::size_t>(len), "%s", s.c_str());
    };
    put(manufacturer, mnf_len, "FTDI");
    put(description, desc_len, c->description);
    put(serial, serial_len, c->serial);
    return 0;
}

// Opens the first matching chip in bus order; description is ignored. With a serial, a chip with
// unreadable strings fails the open at once, before later chips are tried. The test's openError
// comes before the already-open check, which fails a second open with -5; no match gives -3.
int ftdi_usb_open_desc(ftdi_context* ftdi, int vendor, int product, const char* description,
                       const char* serial) {
    (void)description;
    for (auto& chip : ftdiBus()) {
        if (chip->unplugged || vendor != 0x0403 || product != chip->pid) continue;
        if (serial != nullptr) {
            if (!chip->stringsReadable) return error(ftdi, -4, "usb_open() failed");
            if (chip->serial != serial) continue;
        }
        if (chip->openError == -4) return error(ftdi, -4, "usb_open() failed");
        if (chip->openError == -5)
            return error(ftdi, -5,
                         "unable to claim usb device. Make sure the default FTDI driver is not in use");
        if (chip->openError == -8) return error(ftdi, -8, "unable to get product description");
        if (chip->open) return error(ftdi, -5, "unable to claim usb device");
        chip->open = true;
        // Opening leaves mode, pins and pending untouched, so a reopened chip carries its previous
        // state.
        ftdi->usb_dev = reinterpret_cast<libusb_device_handle*>(chip.get());
        ftdi->type = typeOf(*chip);
        ftdi->bitbang_enabled = 0;
        return 0;
    }
    return error(ftdi, -3, "device not found");
}

// Always returns 0, even on a context without a chip.
int ftdi_usb_close(ftdi_context* ftdi) {
    if (EmuFtdiChip* c = chipOf(ftdi)) c->open = false;  // the pins stay as they are
    if (ftdi != nullptr) ftdi->usb_dev = nullptr;
    return 0;
}

// Clears only answers not yet read; an incomplete MPSSE command in pending survives.
int ftdi_tcioflush(ftdi_context* ftdi) {
    EmuFtdiChip* c = chipOf(ftdi);
    if (c == nullptr) return error(ftdi, -3, "USB device unavailable");
    if (c->unplugged) return error(ftdi, -1, "FTDI purge of RX buffer failed");
    ++c->purges;
    c->answer.clear();
    return 0;
}

// The range check comes first, so latency 0 fails with -1 even without an open chip.
int ftdi_set_latency_timer(ftdi_context* ftdi, unsigned char latency) {
    EmuFtdiChip* c = chipOf(ftdi);
    if (latency < 1) return error(ftdi, -1, "latency out of range. Only valid for 1-255");
    if (c == nullptr) return error(ftdi, -3, "USB device unavailable");
    if (c->unplugged) return error(ftdi, -2, "unable to set latency timer");
    c->latencyMs = latency;
    return 0;
}

// 0x00 returns to serial, 0x01 enters bit-bang and 0x02 the MPSSE when the model has one; any
// other value, or 0x02 on an FT232R, leaves mode and dir unchanged yet still sets the context's
// bit-bang fields and returns 0.
int ftdi_set_bitmode(ftdi_context* ftdi, unsigned char bitmask, unsigned char mode) {
    EmuFtdiChip* c = chipOf(ftdi);
    if (c == nullptr) return error(ftdi, -2, "USB device unavailable");
    if (c->unplugged) return error(ftdi, -1, "unable to configure bitbang mode. Perhaps not a BM/2232C type chip?");
    using M = EmuFtdiChip::Mode;
    // A change of mode resets the engine; asking for the mode it is in
    // does not.
    const M was = c->mode;
    if (mode == 0x00) {
        c->mode = M::Serial;
    } else if (mode == 0x01) {
        c->mode = M::BitBang;
        c->dir = bitmask;
    } else if (mode == 0x02 && c->hasMpsse()) {
        c->mode = M::Mpsse;
        c->dir = bitmask;
    }
    // Mode 0x00 clears pending even when already serial; repeating the same non-zero mode keeps
    // pending while dir takes the new bitmask.
    if (c->mode != was || mode == 0x00) c->pending.clear();
    ftdi->bitbang_enabled = mode == 0 ? 0 : 1;
    ftdi->bitbang_mode = mode;
    // An FT232R takes the request for an MPSSE and stays a serial port.
    c->showPins(std::max(vitrolux::emu::board().now(), c->busyUntil));
    return 0;
}

// In bit-bang the rate is multiplied by 4 before the zero check and rounding; a result over 5
// percent off is refused with -1.
int ftdi_set_baudrate(ftdi_context* ftdi, int baudrate) {
    EmuFtdiChip* c = chipOf(ftdi);
    if (c == nullptr) return error(ftdi, -3, "USB device unavailable");
    if (ftdi->bitbang_enabled) baudrate *= 4;
    if (baudrate <= 0) return error(ftdi, -1, "Silly baudrate <= 0.");
    const int actual = achievable(*c, baudrate);
    const double off = std::abs(static_cast<double>(actual) - baudrate) / baudrate;
    if (off > 0.05)
        return error(ftdi, -1,
                     "Unsupported baudrate. Note: bitbang baudrates are automatically multiplied by 4");
    if (c->unplugged) return error(ftdi, -2, "Setting new baudrate failed");
    ftdi->baudrate = baudrate;
    // Rate 1 000 000 in bit-bang becomes 4 000 000 baud, exact on an FT232H, so writeRate is 1 000
    // 000 with ratio 1.
    c->writeRate = actual / 4.0 * c->bitbangRatio;
    return 0;
}

int ftdi_write_data(ftdi_context* ftdi, const unsigned char* buf, int size) {
    EmuFtdiChip* c = chipOf(ftdi);
    if (c == nullptr) return error(ftdi, -666, "USB device unavailable");
    if (c->unplugged) return error(ftdi, -1, "usb bulk write failed");
    ++c->writeCalls;
    const auto n = static_cast<std::size_t>(size);
    // A write crossing failAfterBytes delivers only the bytes up to it, then fails: with limit 10,
    // 6 taken and 8 written, 4 bytes reach the pins. Clearing the limit lets later writes succeed
    // unless unplugAtFailure unplugged the chip.
    if (c->bytesTaken + n > c->failAfterBytes) {
        const std::size_t part = c->failAfterBytes - std::min(c->failAfterBytes, c->bytesTaken);
        c->take(buf, part);
        c->failAfterBytes = ~std::size_t{0};
        c->unplugged = c->unplugAtFailure;
        return error(ftdi, -1, "usb bulk write failed");
    }
    c->take(buf, n);
    // Answers waiting restart the empty reads the test asked for, imitating the latency timer.
    if (!c->answer.empty()) c->emptyReadsLeft = c->emptyReadsBeforeAnswer;
    return size;
}

// Returns up to size answer bytes, oldest first, or 0 while emptyReadsLeft counts down; 0 is a
// normal result, not an error.
int ftdi_read_data(ftdi_context* ftdi, unsigned char* buf, int size) {
    EmuFtdiChip* c = chipOf(ftdi);
    if (c == nullptr) return error(ftdi, -666, "USB device unavailable");
    if (c->unplugged) return error(ftdi, -1, "usb bulk read failed");
    if (c->emptyReadsLeft > 0) {
        --c->emptyReadsLeft;
        return 0;
    }
    int n = 0;
    while (n < size && !c->answer.empty()) {
        buf[n++] = c->answer.front();
        c->answer.pop_front();
    }
    return n;
}

// Never null: without a context it returns an empty string.
const char* ftdi_get_error_string(ftdi_context* ftdi) { return ftdi != nullptr ? ftdi->error_str : ""; }

}  // extern "C"
