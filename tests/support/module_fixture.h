// A workbench whose LPT1 reaches a virtual module, port open, all lines
// low, with the helpers that drive it line by line and byte by byte.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "lcdlink/byte_link.h"
#include "lcdlink/tick_source.h"
#include "lcdlink/workbench.h"
#include "pcd8544/virtual_module.h"

namespace vitrolux {

// Each read a millisecond after the one before: waits end without real time.
class SteppingMsTicks : public TickSource {
public:
    std::uint32_t tickMs() override { return now++; }
    std::uint32_t now = 0;
};

// A workbench whose LPT1 reaches a virtual module, port open, all lines low.
class ModuleTest : public ::testing::Test {
protected:
    ModuleTest() {
        auto device = std::make_unique<VirtualModule>();
        module = device.get();
        bench.VicLPT.setDevice(1, std::move(device));
        EXPECT_TRUE(Open_Port(bench, 1));
    }

    // Supply, then a reset pulse, as the data sheet asks before any command.
    void powerAndReset() {
        lines().Set_VDD(1);
        lines().Set_SCE(1);
        lines().Set_RES(1);
        lines().Set_RES(0);
        lines().Set_RES(1);
    }
    // The program's initialisation: Vop 72, TC 2, BS 3, basic set, normal.
    void powerOn() {
        powerAndReset();
        for (std::uint8_t c : std::initializer_list<std::uint8_t>{0x21, 0xC8, 0x06, 0x13, 0x20, 0x0C}) command(c);
    }
    void command(std::uint8_t b) { Send_Byte(lines(), b, kCommand); }
    void data(std::uint8_t b) { Send_Byte(lines(), b, kData); }
    void dataBytes(std::initializer_list<std::uint8_t> bytes) {
        for (auto b : bytes) data(b);
    }
    // Clocks bits of b out, most significant first, leaving SCE as it is.
    void clockBits(std::uint8_t b, int count) {
        for (int n = 7; n > 7 - count; --n) {
            lines().Set_SDIN((b >> n) & 1);
            lines().Set_SCLK(1);
            lines().Set_SCLK(0);
        }
    }
    std::uint8_t ramAt(int x, int bank) const { return module->ram()[bank * kColumns + x]; }
    LineDriver& lines() { return bench.lines; }

    SteppingMsTicks ticks;
    Workbench bench{ticks};
    VirtualModule* module = nullptr;
};

}  // namespace vitrolux
