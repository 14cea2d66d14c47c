/*
 * Decodes the controller's commands and generates its power-up noise. applyCommand decodes each
 * byte against the current H bit, so a FunctionSet that changes H takes effect from the next byte.
 * displayMode reads D and E as one of four modes. scramble fills the RAM and every register from
 * one xorshift stream.
 */
#include "pcd8544/pcd8544_controller.h"

#include "pcd8544/description/instruction.h"

namespace vitrolux {

DisplayMode displayMode(const Pcd8544Registers& r) {
    // D and E map as follows: 00 blank, 01 all on, 10 normal, 11 inverse.
    if (r.D) return r.E ? DisplayMode::Inverse : DisplayMode::Normal;
    return r.E ? DisplayMode::AllOn : DisplayMode::Blank;
}

bool applyCommand(Pcd8544Registers& r, std::uint8_t b) {
    switch (decodeInstruction(b, r.H)) {
    case Instruction::Nop:
        return true;
    case Instruction::FunctionSet:
        r.PD = hasFlag(b, cmd::PowerDown);
        r.V = hasFlag(b, cmd::Vertical);
        r.H = hasFlag(b, cmd::Extended);
        return true;
    case Instruction::SetX:
        r.X = operand(Instruction::SetX, b);
        return true;
    case Instruction::SetY:
        r.Y = operand(Instruction::SetY, b);
        return true;
    case Instruction::DisplayControl:
        r.D = hasFlag(b, cmd::DisplayD);
        r.E = hasFlag(b, cmd::DisplayE);
        return true;
    case Instruction::SetVop:
        r.Vop = operand(Instruction::SetVop, b);
        return true;
    case Instruction::BiasSystem:
        r.BS = operand(Instruction::BiasSystem, b);
        return true;
    case Instruction::TemperatureControl:
        r.TC = operand(Instruction::TemperatureControl, b);
        return true;
    // Only reserved codes return false, so a Nop is not counted as ignored.
    case Instruction::Reserved:
        break;
    }
    return false;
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
    // Each cell takes the top 8 bits of one step.
    for (auto& cell : ram_) cell = static_cast<std::uint8_t>(next() >> 24);
    const std::uint32_t r = next();
    regs_.PD = (r & 1) != 0;
    regs_.V = (r & 2) != 0;
    regs_.H = (r & 4) != 0;
    regs_.D = (r & 8) != 0;
    regs_.E = (r & 16) != 0;
    // The fields take disjoint bits of one word: flags 0-4, X 5-11, Y 12-14, Vop 15-21, TC 22-23,
    // BS 24-26. X up to 127 and Y up to 7 can land outside the RAM.
    regs_.X = static_cast<std::uint8_t>((r >> 5) & 0x7F);
    regs_.Y = static_cast<std::uint8_t>((r >> 12) & 0x07);
    regs_.Vop = static_cast<std::uint8_t>((r >> 15) & 0x7F);
    regs_.TC = static_cast<std::uint8_t>((r >> 22) & 0x03);
    regs_.BS = static_cast<std::uint8_t>((r >> 24) & 0x07);
}

}  // namespace vitrolux
