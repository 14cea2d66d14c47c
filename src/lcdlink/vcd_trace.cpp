#include "lcdlink/vcd_trace.h"

#include <cerrno>
#include <chrono>
#include <cstring>

#include "lcdlink/pin_map.h"

namespace vitrolux {

namespace {

struct Signal {
    std::uint8_t mask;
    char code;  // VCD identifier
    const char* name;
};

constexpr Signal kSignals[] = {
    {pin::VDD, 'V', "VDD"}, {pin::RES, 'R', "RES"},   {pin::SCE, 'E', "SCE"},
    {pin::DC, 'D', "DC"},   {pin::SCLK, 'C', "SCLK"}, {pin::SDIN, 'S', "SDIN"},
};

constexpr std::size_t kBufferSize = 1 << 16;
// Written out at least this often, so that little is lost if the program
// is killed.
constexpr std::uint64_t kFlushEveryUs = 1000000;

char* putTime(char* p, std::uint64_t t) {
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + t % 10);
        t /= 10;
    } while (t != 0);
    *p++ = '#';
    while (n > 0) *p++ = digits[--n];
    *p++ = '\n';
    return p;
}

}  // namespace

std::uint64_t SteadyMicrosecondClock::nowUs() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

VcdTrace::VcdTrace(const std::string& path, MicrosecondClock& clock) : clock_(clock) {
    file_ = std::fopen(path.c_str(), "wb");
    if (file_ == nullptr) {
        error_ = path + ": " + std::strerror(errno);
        return;
    }
    buffer_ = std::make_unique<char[]>(kBufferSize);
    std::fputs("$version Vitrolux line trace $end\n"
               "$comment parallel-port data register: SCLK bit 0, SDIN bit 1, RES bit 2, "
               "SCE bit 3, DC bit 4, VDD bit 5 $end\n"
               "$timescale 1 us $end\n"
               "$scope module lcd $end\n",
               file_);
    for (const Signal& s : kSignals) std::fprintf(file_, "$var wire 1 %c %s $end\n", s.code, s.name);
    std::fputs("$upscope $end\n$enddefinitions $end\n", file_);
    if (std::fflush(file_) != 0) fail("write");
}

VcdTrace::~VcdTrace() { close(); }

void VcdTrace::dataWritten(std::uint8_t value) {
    if (file_ == nullptr) return;
    const std::uint64_t now = clock_.nowUs();
    char line[64];
    char* p = line;
    if (writes_ == 0) {
        origin_ = now;
        last_ = 0;
        p = putTime(p, 0);
        std::memcpy(p, "$dumpvars\n", 10);
        p += 10;
        for (const Signal& s : kSignals) {
            *p++ = (value & s.mask) ? '1' : '0';
            *p++ = s.code;
            *p++ = '\n';
        }
        std::memcpy(p, "$end\n", 5);
        p += 5;
    } else {
        const std::uint64_t elapsed = now - origin_;
        const std::uint64_t t = elapsed > last_ ? elapsed : last_ + 1;
        if (t / kFlushEveryUs != last_ / kFlushEveryUs) flush();
        last_ = t;
        p = putTime(p, t);
        const std::uint8_t changed = static_cast<std::uint8_t>(value ^ levels_);
        for (const Signal& s : kSignals) {
            if ((changed & s.mask) == 0) continue;
            *p++ = (value & s.mask) ? '1' : '0';
            *p++ = s.code;
            *p++ = '\n';
        }
    }
    levels_ = value;
    ++writes_;
    const auto length = static_cast<std::size_t>(p - line);
    if (used_ + length > kBufferSize) spill();
    std::memcpy(buffer_.get() + used_, line, length);
    used_ += length;
}

void VcdTrace::spill() {
    // One write of the whole buffer: cheaper than stdio's locked call per line.
    if (used_ != 0 && std::fwrite(buffer_.get(), 1, used_, file_) != used_) fail("write");
    used_ = 0;
}

bool VcdTrace::flush() {
    if (file_ == nullptr) return error_.empty();
    spill();
    if (std::fflush(file_) != 0 || std::ferror(file_)) fail("write");
    return error_.empty();
}

bool VcdTrace::close() {
    if (file_ == nullptr) return error_.empty();
    flush();
    if (std::fclose(file_) != 0 && error_.empty()) fail("close");
    file_ = nullptr;
    return error_.empty();
}

void VcdTrace::fail(const char* what) {
    if (error_.empty()) error_ = std::string("trace ") + what + ": " + std::strerror(errno);
}

}  // namespace vitrolux
