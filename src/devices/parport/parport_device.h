// A real parallel port through libieee1284 (behind ParportApi) and the
// kernel's ppdev driver.
//
// The port is named by its ppdev node (/dev/parportN, or any node with the
// same device number). Opening claims it for this program alone: exclusive
// access keeps a printer driver from writing between our line changes, and
// it also bars libieee1284 from falling back to raw I/O at a guessed
// address. Closing releases it; neither writes a register of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "devices/parport/parport_api.h"
#include "lcdlink/port_device.h"

namespace vitrolux {

// libieee1284 takes the control lines as their levels at the connector:
// nStrobe (bit 0), nAutoFd (bit 1) and nSelectIn (bit 3) are inverted
// against the register, nInit (bit 2) is not. This gives the value that makes
// the register's low four bits read `reg`. Bits 4 and up are not control
// lines: interrupt enable stays with the kernel driver, direction (bit 5)
// goes through ieee1284_data_dir.
constexpr std::uint8_t kInvertedControlLines = 0x0B;
constexpr std::uint8_t ieee1284ControlFromRegister(std::uint8_t reg) {
    return static_cast<std::uint8_t>((reg & 0x0F) ^ kInvertedControlLines);
}

// Why `path` cannot be a parallel port's ppdev node; empty when it can.
// Looks at the file only: nothing is opened.
std::string ppdevNodeProblem(const std::string& path);

// A hint for the usual cause of an open that failed with `err` on `path`,
// whose owning group is `group`; empty when there is none to give.
std::string openFailureHint(int err, const std::string& path, const std::string& group);

class ParportDevice : public PortDevice {
public:
    // Without `api` (a build without libieee1284) every open fails, saying so.
    explicit ParportDevice(std::string path, std::unique_ptr<ParportApi> api = nullptr);
    ~ParportDevice() override;
    ParportDevice(const ParportDevice&) = delete;
    ParportDevice& operator=(const ParportDevice&) = delete;

    bool open(std::string& reason) override;
    void close() override;
    void writeData(std::uint8_t value) override;
    void writeDataBlock(const std::uint8_t* values, std::size_t count) override;
    void writeControl(std::uint8_t value) override;
    // Mode 1 turns the data lines to output (forward). The kernel driver
    // keeps an ECP port in a mode where that is all standard mode needs.
    void setMode(std::uint8_t mode) override;

    const std::string& path() const { return path_; }
    bool isOpen() const { return open_; }

private:
    std::string path_;
    std::unique_ptr<ParportApi> api_;
    bool open_ = false;
};

}  // namespace vitrolux
