// Each real device kind on a stand-in of its library that only counts: the
// CPU one frame costs through the link and the device (queueing and flush
// included), the library calls it makes, and the time the frame takes on
// the wire at the rate the device uses.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "bench_support.h"
#include "devices/ftdi/ftdi_bitbang_device.h"
#include "devices/ftdi/ftdi_spi_device.h"
#include "devices/gpio/gpio_lines_device.h"
#include "devices/ftdi/mpsse.h"
#include "devices/spidev/spidev_device.h"
#include "lcdlink/frame_upload.h"
#include "lcdlink/power_sequence.h"
#include "lcdlink/workbench.h"

namespace vitrolux {
namespace {

struct Counts {
    long calls = 0;  // USB writes, GPIO sets, SPI transfers
    long bytes = 0;  // bytes handed to USB or SPI
    long spiBytes = 0;
};

// Reports success for every set-up call, so the device opens at once; in MPSSE mode it also walks
// each write as a command stream to add up the payload bytes that would be clocked out.
class CountingFtdi : public FtdiApi {
public:
    CountingFtdi(Counts& c, bool mpsse) : c_(c), mpsse_(mpsse) {}
    bool find(std::uint16_t, std::uint16_t, std::vector<FtdiAdapter>&, std::string&) override {
        return true;
    }
    bool open(std::uint16_t, std::uint16_t, const std::string&, DeviceFailure&) override {
        return true;
    }
    FtdiChip chip() const override { return FtdiChip::FT232H; }
    bool purge(DeviceFailure&) override { return true; }
    bool setLatency(std::uint8_t, DeviceFailure&) override { return true; }
    bool read(std::uint8_t* data, std::size_t count, std::size_t& got, DeviceFailure&) override {
        // The bad-command echo of the sync probe that ends each set-up write.
        got = count >= 2 && echo_ ? 2 : 0;
        if (got != 0) data[0] = 0xFA, data[1] = 0xAA;
        echo_ = false;
        return true;
    }
    bool setBitmode(std::uint8_t, std::uint8_t, DeviceFailure&) override { return true; }
    bool setBaudrate(int, DeviceFailure&) override { return true; }
    bool write(const std::uint8_t* data, std::size_t n, DeviceFailure&) override {
        // A write whose last byte is 0xAA is taken as the probe, so the next read answers it.
        if (n > 0 && data[n - 1] == 0xAA) echo_ = true;
        ++c_.calls;
        c_.bytes += static_cast<long>(n);
        // What the MPSSE clocks out: the payload of each 0x11 command.
        for (std::size_t i = 0; mpsse_ && i < n;) {
            // The i + 2 < n test keeps the two length bytes inside the buffer; an opcode without
            // them falls to the one-byte skip below.
            if (data[i] == mpsse::BytesOutFallingMsb && i + 2 < n) {
                // The length is stored little-endian minus one: bytes 0x11, 0x53, 0x01 give 0x53 +
                // 256 + 1 = 340 payload bytes, then 3 + 340 bytes are skipped to the next command.
                const std::size_t len = data[i + 1] + 256u * data[i + 2] + 1;
                c_.spiBytes += static_cast<long>(len);
                i += 3 + len;
            } else {
                // These two opcodes carry two argument bytes each; every other byte is stepped
                // over one at a time.
                i += data[i] == mpsse::SetLowPins || data[i] == mpsse::SetDivisor ? 3 : 1;
            }
        }
        benchmark::DoNotOptimize(data);
        return true;
    }
    void close() override {}

private:
    Counts& c_;
    bool mpsse_;
    bool echo_ = false;
};

// Says any chip has 54 lines; each set counts one call and adds no bytes.
class CountingGpio : public GpioApi {
public:
    explicit CountingGpio(Counts& c) : c_(c) {}
    bool chips(std::vector<GpioChipInfo>&, std::string&) override { return true; }
    Lookup lookup(const std::string&, unsigned& lines, DeviceFailure&) override {
        lines = 54;
        return Lookup::Found;
    }
    bool request(const std::string&, const std::vector<unsigned>&, DeviceFailure&) override {
        return true;
    }
    bool set(const int* values, std::size_t, DeviceFailure&) override {
        ++c_.calls;
        benchmark::DoNotOptimize(values);
        return true;
    }
    void release() override {}

private:
    Counts& c_;
};

// Keeps the speed passed to open for speedHz; each transfer adds one call and its length to both
// bytes and spiBytes.
class CountingSpi : public SpiApi {
public:
    explicit CountingSpi(Counts& c) : c_(c) {}
    bool probe(const std::string&, std::string&) override { return true; }
    bool open(const std::string&, std::uint32_t hz, bool, DeviceFailure&) override {
        hz_ = hz;
        return true;
    }
    std::uint32_t speedHz() const override { return hz_; }
    bool transfer(const std::uint8_t* data, std::size_t n, DeviceFailure&) override {
        ++c_.calls;
        c_.bytes += static_cast<long>(n);
        c_.spiBytes += static_cast<long>(n);
        benchmark::DoNotOptimize(data);
        return true;
    }
    void close() override {}

private:
    Counts& c_;
    std::uint32_t hz_ = 0;
};

enum Kind { kFtdi, kFtdiSpi, kGpio, kSpi };

std::unique_ptr<PortDevice> makeDevice(Kind kind, Counts& c) {
    switch (kind) {
    case kFtdi:
        return std::make_unique<FtdiBitbangDevice>(std::make_unique<CountingFtdi>(c, false),
                                                   FtdiTarget{});
    case kFtdiSpi:
        return std::make_unique<FtdiSpiDevice>(std::make_unique<CountingFtdi>(c, true),
                                               FtdiTarget{});
    case kGpio:
        return std::make_unique<GpioLinesDevice>(std::make_unique<CountingGpio>(c), "gpiochip0",
                                                 std::vector<unsigned>{11, 10, 24, 8, 23, 25});
    case kSpi:
        return std::make_unique<SpidevDevice>(std::make_unique<CountingSpi>(c), "/dev/spidev0.0",
                                              std::make_unique<CountingGpio>(c), "gpiochip0",
                                              std::vector<unsigned>{23, 24, 25});
    }
    return nullptr;
}

LcdRam noise() {
    LcdRam ram{};
    // A fixed seed gives every kind and every run the same frame.
    std::mt19937 gen(3);
    for (auto& b : ram) b = static_cast<std::uint8_t>(gen());
    return ram;
}

void BM_DeviceFrame(benchmark::State& state) {
    const Kind kind = static_cast<Kind>(state.range(0));
    const LcdRam ram = noise();
    benchsupport::LeapingTicks ticks;
    Workbench bench{ticks};
    Counts counts;
    bench.VicLPT.setDevice(1, makeDevice(kind, counts));
    if (!Open_Port(bench, 1)) {
        state.SkipWithError("device did not open");
        return;
    }
    // Power-on, controller set-up and a first upload happen before the timed loop, so each timed
    // upload repeats a frame the device has already had.
    Supply_And_Reset(bench);
    Init_Controller(bench.lines);
    Upload_Frame(bench.lines, ram);  // steady state: the same frame again
    counts = Counts{};
    long line = 0;  // data-register writes of one frame
    {
        // A second workbench on a CountingDevice counts the data-register writes of one repeated
        // frame, the figure the bitbang wire time needs.
        Workbench other{ticks};
        auto owned = std::make_unique<benchsupport::CountingDevice>();
        benchsupport::CountingDevice& c = *owned;
        other.VicLPT.setDevice(1, std::move(owned));
        Open_Port(other, 1);
        Upload_Frame(other.lines, ram);
        c.writes = 0;
        Upload_Frame(other.lines, ram);
        line = c.writes;
    }
    for (auto _ : state) {
        Upload_Frame(bench.lines, ram);
        benchmark::ClobberMemory();
    }
    // Dividing by the iteration count turns the running totals into per-frame averages.
    const double frames = static_cast<double>(state.iterations());
    state.counters["calls/frame"] = static_cast<double>(counts.calls) / frames;
    state.counters["bytes/frame"] = static_cast<double>(counts.bytes) / frames;
    double wire = 0;  // seconds a frame takes on the wire
    switch (kind) {
    // Each data-register write is one output sample at the bitbang rate, so the seconds are writes
    // divided by samples per second.
    case kFtdi: wire = static_cast<double>(line) / kFtdiBitbangDefaultRate; break;
    // Eight clock cycles per byte: for instance 600 bytes a frame at 6 MHz would be 4800 / 6e6 =
    // 0.8 ms.
    case kFtdiSpi: wire = static_cast<double>(counts.spiBytes) / frames * 8.0 / mpsse::kSclkHz; break;
    case kGpio: wire = 0; break;  // one system call per write: no rate of its own
    case kSpi: wire = static_cast<double>(counts.spiBytes) / frames * 8.0 / mpsse::kMaxSclkHz; break;
    }
    state.counters["line writes/frame"] = static_cast<double>(line);
    state.counters["wire ms/frame"] = wire * 1e3;
}

// DenseRange gives one run for each of the four kinds, numbered as in the argument name.
BENCHMARK(BM_DeviceFrame)
    ->ArgName("ftdi0_ftdispi1_gpio2_spi3")
    ->DenseRange(kFtdi, kSpi)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vitrolux
