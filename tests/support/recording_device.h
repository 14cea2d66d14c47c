// A device that keeps every write in order, for tests and tools.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lcdlink/port_device.h"

namespace vitrolux {

class RecordingDevice : public PortDevice {
public:
    enum class Register : std::uint8_t { Data, Control, Mode };
    struct Write {
        Register reg;
        std::uint8_t value;
        bool operator==(const Write&) const = default;
    };

    bool open(std::string& reason) override {
        ++opens;
        if (failOpen) {
            reason = failReason;
            return false;
        }
        isOpen = true;
        return true;
    }
    void close() override {
        ++closes;
        isOpen = false;
        writesAtLastClose = static_cast<int>(writes.size());
    }
    void writeData(std::uint8_t v) override { writes.push_back({Register::Data, v}); }
    void writeControl(std::uint8_t v) override { writes.push_back({Register::Control, v}); }
    void setMode(std::uint8_t m) override { writes.push_back({Register::Mode, m}); }

    std::vector<std::uint8_t> dataWrites() const {
        std::vector<std::uint8_t> out;
        for (const Write& w : writes)
            if (w.reg == Register::Data) out.push_back(w.value);
        return out;
    }

    std::vector<Write> writes;
    bool isOpen = false;
    bool failOpen = false;
    std::string failReason = "Device or resource busy";
    int opens = 0;
    int closes = 0;
    // How many writes had arrived when the device was last released, -1
    // before any release: shows what came before the release and what after.
    int writesAtLastClose = -1;
};

}  // namespace vitrolux
