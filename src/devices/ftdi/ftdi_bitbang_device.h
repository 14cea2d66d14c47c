// An FTDI chip in asynchronous bit-bang mode as a line device: data-register
// bits 0-5 on the chip's D0-D5 (ADBUS0-5), in the pin map's order. Every
// write becomes one byte of a USB transfer; the bytes wait in a queue until
// the port layer flushes, and the chip then sets its pins to each in turn
// at the write rate.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "devices/device_extras.h"
#include "devices/failure_latch.h"
#include "devices/ftdi/ftdi_api.h"
#include "lcdlink/port_device.h"

namespace vitrolux {

// Which adapter: the id and, where given, the serial.
struct FtdiTarget {
    std::uint16_t vid = kFtdiVendor;
    std::uint16_t pid = 0x6001;
    std::string serial;
    std::string text() const;  // ftdi 0403:6001 (serial A1B2)
};

// Writes per second, as handed to libftdi's ftdi_set_baudrate. libftdi
// sets the baud rate to 4 times the value and takes the chip to write at
// the value itself; FT232R boards measured through libftdi do. But the
// documents differ: FTDI's own give the bit-bang clock as 16 times the baud
// rate, another maintained library takes 5 times the value on the H chips,
// and an FT4232H whose rate was set after entering bit-bang mode (as here)
// was measured at 20 times the value. Timing a run of writes cannot settle
// it: every USB delay makes a chip look slower, never faster, so a
// measurement only bounds its rate from below. The rate is therefore
// chosen so that the link keeps the controller's limits at the highest
// ratio documented (kFtdiBitbangWorstRatio): see ftdiMaxBitbangRate.
constexpr std::uint32_t kFtdiBitbangDefaultRate = 375000;

class FtdiBitbangDevice : public PortDevice, public DeviceExtras {
public:
    FtdiBitbangDevice(std::unique_ptr<FtdiApi> api, FtdiTarget target,
                      std::uint32_t rate = kFtdiBitbangDefaultRate);
    ~FtdiBitbangDevice() override;

    bool open(std::string& reason) override;
    void close() override;
    void writeData(std::uint8_t value) override { writeDataBlock(&value, 1); }
    void writeDataBlock(const std::uint8_t* values, std::size_t count) override {
        if (!open_ || latch_.tripped()) return;
        queue_.insert(queue_.end(), values, values + count);
        if (queue_.size() >= kMaxQueue) send();  // a writer that never flushes
    }
    void writeControl(std::uint8_t) override {}  // the chip has no control register
    void setMode(std::uint8_t) override {}
    bool flush(DeviceFailure& failure) override;

    std::uint32_t rate() const { return rate_; }
    const FtdiTarget& target() const { return target_; }

private:
    // Sent early past this many writes: order is kept, memory bounded.
    static constexpr std::size_t kMaxQueue = 1 << 16;
    void send();

    std::unique_ptr<FtdiApi> api_;
    FtdiTarget target_;
    std::uint32_t rate_;
    std::vector<std::uint8_t> queue_;
    bool open_ = false;
    FailureLatch latch_;
};

}  // namespace vitrolux
