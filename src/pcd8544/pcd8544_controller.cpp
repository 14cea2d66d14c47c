#include "pcd8544/pcd8544_controller.h"

namespace vitrolux {

DisplayMode displayMode(const Pcd8544Registers& r) {
    if (r.D) return r.E ? DisplayMode::Inverse : DisplayMode::Normal;
    return r.E ? DisplayMode::AllOn : DisplayMode::Blank;
}

void Pcd8544Controller::command(std::uint8_t b) {
    // Both sets: NOP 0000 0000, function set 0010 0 PD V H.
    if (b == 0x00) return;
    if ((b & 0xF8) == 0x20) {
        regs_.PD = (b & 0x04) != 0;
        regs_.V = (b & 0x02) != 0;
        regs_.H = (b & 0x01) != 0;
        return;
    }
    if (!regs_.H) {
        if ((b & 0x80) != 0) {  // 1 X6..X0: set X
            regs_.X = b & 0x7F;
            return;
        }
        if ((b & 0xF8) == 0x40) {  // 0100 0 Y2 Y1 Y0: set Y
            regs_.Y = b & 0x07;
            return;
        }
        if ((b & 0xFA) == 0x08) {  // 0000 1 D 0 E: display control
            regs_.D = (b & 0x04) != 0;
            regs_.E = (b & 0x01) != 0;
            return;
        }
    } else {
        if ((b & 0x80) != 0) {  // 1 Vop6..Vop0: set Vop
            regs_.Vop = b & 0x7F;
            return;
        }
        if ((b & 0xF8) == 0x10) {  // 0001 0 BS2 BS1 BS0: bias system
            regs_.BS = b & 0x07;
            return;
        }
        if ((b & 0xFC) == 0x04) {  // 0000 01 TC1 TC0: temperature control
            regs_.TC = b & 0x03;
            return;
        }
    }
    ++ignored_;  // reserved or undefined in the current set
}

void Pcd8544Controller::scramble(std::uint32_t seed) {
    // xorshift32: cheap, and different for every power-up.
    std::uint32_t s = seed != 0 ? seed : 0x2545F491u;
    auto next = [&s] {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    };
    for (auto& cell : ram_) cell = static_cast<std::uint8_t>(next() >> 24);
    const std::uint32_t r = next();
    regs_.PD = (r & 1) != 0;
    regs_.V = (r & 2) != 0;
    regs_.H = (r & 4) != 0;
    regs_.D = (r & 8) != 0;
    regs_.E = (r & 16) != 0;
    regs_.X = static_cast<std::uint8_t>((r >> 5) & 0x7F);
    regs_.Y = static_cast<std::uint8_t>((r >> 12) & 0x07);
    regs_.Vop = static_cast<std::uint8_t>((r >> 15) & 0x7F);
    regs_.TC = static_cast<std::uint8_t>((r >> 22) & 0x03);
    regs_.BS = static_cast<std::uint8_t>((r >> 24) & 0x07);
}

}  // namespace vitrolux
