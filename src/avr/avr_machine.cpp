/*
 * Runs AVR firmware under libsimavr for a set time and reports its pin activity to an AvrLines.
 * run reads an ELF or Intel HEX image, takes the chip and clock from the settings or else the
 * file, checks the code fits the flash, then hooks every port a module line uses and the SPI
 * registers' writes. Every hook reaches the run's shared Glue, which points at the machine, the
 * AvrLines and the result. The loop runs to the end cycle or to a stop, and finish hands on the
 * last levels.
 */
#include "avr/avr_machine.h"

#include <sim_avr.h>
#include <avr_ioport.h>
#include <avr_spi.h>
#include <sim_elf.h>
#include <sim_hex.h>

#include <cstdarg>
#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "replay/time_text.h"

namespace vitrolux {

namespace {

// simavr reports through a global logger; its messages are not ours to
// print, and its errors come back through our own checks.
void quietLogger(avr_t*, const int, const char*, va_list) {}

// The chip never waits for the host's clock: a sleep costs no real time.
void noRealSleep(avr_t*, avr_cycle_count_t) {}

// Declared ahead because Glue owns the hooks and each hook points back at it.
struct PortHook;

// Passed as the param of every callback; it lives on run's stack, so it lasts only as long as the
// simulation in run.
struct Glue {
    avr_t* avr = nullptr;
    AvrLines* lines = nullptr;
    avr_spi_t* spi = nullptr;
    AvrRunResult* result = nullptr;
    std::vector<std::unique_ptr<PortHook>> ports;
};

// Each notification brings only PORT or only DDR, so the other value is kept here to send both to
// AvrLines.
struct PortHook {
    Glue* glue;
    char name;
    std::uint8_t port = 0, ddr = 0;
};

// The new PORT value goes out together with the DDR kept from earlier.
void portWritten(avr_irq_t*, uint32_t value, void* param) {
    auto* p = static_cast<PortHook*>(param);
    p->port = static_cast<std::uint8_t>(value);
    p->glue->lines->portChanged(p->glue->avr->cycle, p->name, p->port, p->ddr);
}

void directionWritten(avr_irq_t*, uint32_t value, void* param) {
    auto* p = static_cast<PortHook*>(param);
    p->ddr = static_cast<std::uint8_t>(value);
    p->glue->lines->portChanged(p->glue->avr->cycle, p->name, p->port, p->ddr);
}

// Read from data memory, so the setup reflects what the register handlers have just stored.
SpiSetup currentSpi(const Glue& g) {
    return spiSetup(g.avr->data[g.spi->r_spcr], g.avr->data[g.spi->r_spsr]);
}

// simavr 1.6 completes every SPI byte 100 us after SPDR is written. Its
// completion (SPIF, the interrupt) is moved to the end of the transfer at
// the clock the firmware set, so that the firmware runs at its real pace.
void moveSpiCompletion(Glue& g, std::uint64_t atCycle) {
    // Finds the SPI unit's pending timer by its param, cancels it and registers the same callback
    // again at the new cycle.
    for (avr_cycle_timer_slot_p t = g.avr->cycle_timers.timer; t != nullptr; t = t->next) {
        if (t->param != g.spi) continue;
        const avr_cycle_timer_t timer = t->timer;
        avr_cycle_timer_cancel(g.avr, timer, g.spi);
        const std::uint64_t now = g.avr->cycle;
        // Timers are registered relative to now; an end already reached gets one cycle.
        avr_cycle_timer_register(g.avr, atCycle > now ? atCycle - now : 1, timer, g.spi);
        return;
    }
}

// Called after simavr's own SPDR handler, which has stored the byte.
void spdrWritten(avr_t* avr, avr_io_addr_t, uint8_t value, void* param) {
    Glue& g = *static_cast<Glue*>(param);
    const SpiSetup setup = currentSpi(g);
    // A disabled unit sends nothing and counts no byte.
    if (!setup.enabled) return;
    // The setup is refreshed first, so the byte uses the current clock rate and mode.
    g.lines->spiChanged(avr->cycle, setup);
    if (g.lines->spiSend(avr->cycle, value)) {
        ++g.result->spiBytes;
    } else if (g.result->spiCollisions++ == 0) {
        g.result->firstCollisionFs = g.lines->toFs(avr->cycle);
    }
    // Also after a collision, the completion moves to the end of the byte still in transit.
    moveSpiCompletion(g, g.lines->spiBusyUntil());
}

void spcrWritten(avr_t* avr, avr_io_addr_t addr, uint8_t value, void* param) {
    Glue& g = *static_cast<Glue*>(param);
    // The written value is stored before the setup is read back from memory.
    avr_core_watch_write(avr, addr, value);
    g.lines->spiChanged(avr->cycle, currentSpi(g));
}

// Only SPI2X can be written; SPIF and WCOL are the unit's.
void spsrWritten(avr_t* avr, avr_io_addr_t addr, uint8_t value, void* param) {
    Glue& g = *static_cast<Glue*>(param);
    // The unit's own bits stay as they were and only SPI2X comes from the write; writing 0 clears
    // SPI2X but leaves SPIF alone.
    const auto kept = static_cast<std::uint8_t>(avr->data[addr] & ~spsr::SPI2X);
    avr_core_watch_write(avr, addr, static_cast<uint8_t>(kept | (value & spsr::SPI2X)));
    g.lines->spiChanged(avr->cycle, currentSpi(g));
}

avr_spi_t* findSpi(avr_t* avr) {
    for (avr_io_t* io = avr->io_port; io != nullptr; io = io->next)
        if (io->kind != nullptr && std::strcmp(io->kind, "spi") == 0) return reinterpret_cast<avr_spi_t*>(io);
    return nullptr;
}

bool endsWith(const std::string& s, const char* suffix) {
    const std::size_t n = std::strlen(suffix);
    if (s.size() < n) return false;
    // Only `s` is lowered, so the suffix must be given in lower case; "FIRM.HEX" matches ".hex".
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != suffix[i]) return false;
    return true;
}

// The firmware's image; `flash` owns what a .hex file gave.
struct Firmware {
    elf_firmware_t elf{};
    // Freed with std::free, the same way the ELF buffers are freed.
    std::unique_ptr<uint8_t, decltype(&std::free)> hexFlash{nullptr, &std::free};
    ~Firmware() {
        // For a HEX image elf.flash points into hexFlash's buffer, which the unique_ptr frees; the
        // ELF buffers are freed here only when no HEX image was read.
        if (hexFlash == nullptr) {
            std::free(elf.flash);
            std::free(elf.eeprom);
            std::free(elf.fuse);
            std::free(elf.lockbits);
        }
#if ELF_SYMBOLS
        for (uint32_t i = 0; i < elf.symbolcount; ++i) std::free(elf.symbol[i]);
        std::free(elf.symbol);
#endif
    }
};

// simavr's readers print their own complaints on standard error; ours is
// the one line the command gives.
class QuietStderr {
public:
    // The original standard error is saved before it is pointed at /dev/null; if /dev/null cannot
    // be opened, it stays as it was.
    QuietStderr() : saved_(::dup(2)) {
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null >= 0) {
            ::dup2(null, 2);
            ::close(null);
        }
    }
    ~QuietStderr() {
        // Without a saved copy there is nothing to put back.
        if (saved_ < 0) return;
        ::dup2(saved_, 2);
        ::close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_;
};

bool readFirmware(const std::string& path, Firmware& fw, std::string& error) {
    struct stat st {};
    // Checked first, so a missing file or a folder gets a plain message instead of a reader's
    // failure.
    if (::stat(path.c_str(), &st) != 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = path + ": not a regular file";
        return false;
    }
    // The extension alone picks the reader; every other name is read as ELF.
    if (endsWith(path, ".hex") || endsWith(path, ".ihex")) {
        uint32_t size = 0, start = 0;
        uint8_t* data = nullptr;
        {
            // Quiet only for the read; the scope ends before our own error line is made.
            const QuietStderr quiet;
            data = read_ihex_file(path.c_str(), &size, &start);
        }
        if (data == nullptr || size == 0) {
            std::free(data);
            error = path + ": not an Intel HEX file with code in it";
            return false;
        }
        // Ownership goes to hexFlash before elf.flash shares the pointer.
        fw.hexFlash.reset(data);
        fw.elf.flash = data;
        fw.elf.flashsize = size;
        fw.elf.flashbase = start;
        return true;
    }
    int read = -1;
    {
        const QuietStderr quiet;
        read = elf_read_firmware(path.c_str(), &fw.elf);
    }
    // Success needs code in flash, not only a readable file.
    if (read != 0 || fw.elf.flash == nullptr || fw.elf.flashsize == 0) {
        error = path + ": not an AVR ELF file with code in it (a .hex file is read by its extension)";
        return false;
    }
    return true;
}

}  // namespace

bool AvrMachine::run(const AvrRunSettings& settings, LineSink& out, const Calls& calls, AvrRunResult& result,
                     std::string& error) {
    // Set first, so messages from loading and chip setup are silenced too.
    avr_global_logger_set(quietLogger);
    Firmware fw;
    if (!readFirmware(settings.firmware, fw, error)) return false;
    // An option given in the settings wins over the file; example: no --mcu and an ELF naming
    // atmega328p gives atmega328p.
    result.mcu = !settings.mcu.empty() ? settings.mcu : std::string(fw.elf.mmcu);
    result.clockHz = settings.clockHz != 0 ? settings.clockHz : fw.elf.frequency;
    if (result.mcu.empty()) {
        error = settings.firmware + ": the file does not name its chip: give --mcu";
        return false;
    }
    if (result.clockHz == 0) {
        error = settings.firmware + ": the file does not give its clock: give --clock";
        return false;
    }
    avr_t* avr = avr_make_mcu_by_name(result.mcu.c_str());
    if (avr == nullptr) {
        error = "--mcu " + result.mcu + ": not a chip that libsimavr knows (atmega328p, atmega2560, ...)";
        return false;
    }
    // Frees the machine on every return below.
    const std::unique_ptr<avr_t, void (*)(avr_t*)> owned(avr, [](avr_t* a) {
        avr_terminate(a);
        std::free(a);
    });
    if (avr_init(avr) != 0) {
        error = "--mcu " + result.mcu + ": libsimavr cannot set the chip up";
        return false;
    }
    avr->log = LOG_NONE;
    avr->sleep = noRealSleep;
    // flashend is the last flash address, so +1 gives the size; example: 0x7FFF gives 32768 bytes.
    const std::uint64_t flashBytes = static_cast<std::uint64_t>(avr->flashend) + 1;
    // Base plus size must end within the flash.
    if (static_cast<std::uint64_t>(fw.elf.flashbase) + fw.elf.flashsize > flashBytes) {
        error = settings.firmware + ": " + std::to_string(fw.elf.flashsize) + " bytes of code do not fit the " +
                result.mcu + "'s " + std::to_string(flashBytes) + " bytes of flash";
        return false;
    }
    // An EEPROM image larger than the chip's EEPROM is not loaded.
    if (fw.elf.eesize > static_cast<std::uint32_t>(avr->e2end) + 1) fw.elf.eesize = 0;
    fw.elf.frequency = result.clockHz;
    // The image gets the chosen chip and clock, so loading agrees with what is reported.
    std::strncpy(fw.elf.mmcu, result.mcu.c_str(), sizeof fw.elf.mmcu - 1);
    avr_load_firmware(avr, &fw.elf);
    avr->frequency = result.clockHz;

    AvrLines lines(settings.wiring, hardwareSpiPins(result.mcu), result.clockHz, out);
    Glue glue;
    glue.avr = avr;
    glue.lines = &lines;
    glue.result = &result;

    // Every port a line hangs on, and the SPI unit's.
    std::set<char> ports;
    // A set, so each port is hooked once even when several lines share it.
    for (const auto& pin : {settings.wiring.sclk, settings.wiring.sdin, settings.wiring.dc, settings.wiring.sce,
                            settings.wiring.res, settings.wiring.vdd})
        if (pin) ports.insert(pin->port);
    for (char name : ports) {
        // The port's first IRQ; null when the chip has no port with that letter.
        avr_irq_t* base = avr_io_getirq(avr, AVR_IOCTL_IOPORT_GETIRQ(name), 0);
        if (base == nullptr) {
            error = std::string("--pins: the ") + result.mcu + " has no port " + name;
            return false;
        }
        auto hook = std::make_unique<PortHook>(PortHook{&glue, name});
        // PORT and DDR writes both go through the same hook, which keeps the other value.
        avr_irq_register_notify(base + IOPORT_IRQ_REG_PORT, portWritten, hook.get());
        avr_irq_register_notify(base + IOPORT_IRQ_DIRECTION_ALL, directionWritten, hook.get());
        glue.ports.push_back(std::move(hook));
    }
    glue.spi = findSpi(avr);
    // Without the unit or known SPI pins, SPI register writes are not hooked, and only port writes
    // reach AvrLines.
    if (glue.spi != nullptr && hardwareSpiPins(result.mcu)) {
        avr_register_io_write(avr, glue.spi->r_spdr, spdrWritten, &glue);
        avr_register_io_write(avr, glue.spi->r_spcr, spcrWritten, &glue);
        avr_register_io_write(avr, glue.spi->r_spsr, spsrWritten, &glue);
    }

    // fs times Hz over 10^15, the product in 128 bits so it cannot overflow; example: 10^15 fs (1
    // s) at 16 MHz gives 16,000,000 cycles.
    const auto endCycle = static_cast<std::uint64_t>(static_cast<unsigned __int128>(settings.forFs) *
                                                     result.clockHz / 1'000'000'000'000'000u);
    if (calls.started) calls.started();
    result.stop = AvrStop::TimeReached;
    for (std::uint32_t n = 0; avr->cycle < endCycle; ++n) {
        const int state = avr_run(avr);
        if (state == cpu_Done) {
            result.stop = AvrStop::Stopped;
            break;
        }
        if (state == cpu_Crashed) {
            result.stop = AvrStop::Crashed;
            break;
        }
        // stopAsked is checked on the first pass and then once every 65536, which keeps its cost
        // low.
        if ((n & 0xFFFF) == 0 && calls.stopAsked && calls.stopAsked()) {
            result.stop = AvrStop::Interrupted;
            break;
        }
    }
    // An early stop ends at the cycle reached, capped at the end cycle.
    const std::uint64_t last = result.stop == AvrStop::TimeReached ? endCycle : std::min<std::uint64_t>(avr->cycle, endCycle);
    lines.finish(last);
    result.endFs = lines.toFs(last);
    return true;
}

}  // namespace vitrolux
