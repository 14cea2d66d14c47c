/*
 * Follows a PCD8544's registers through the bytes, resets, supply changes and cut bytes it is fed,
 * and turns each into ControllerEvents for the sink. classifyByte() labels one byte against a copy
 * of the registers. The producer keeps that copy in regs_, along with whether a reset has made it
 * defined, an open data run and a count of clock edges seen with the supply off.
 */
#include "pcd8544/controller_event_producer.h"

namespace vitrolux {

ControllerEvent classifyByte(const Pcd8544Registers& r, bool defined, std::uint8_t byte, bool dc) {
    ControllerEvent e;
    e.byte = byte;
    e.extendedSet = r.H;
    e.poweredDown = r.PD;
    e.vertical = r.V;
    if (dc) {
        e.kind = ControllerEventKind::Data;
        e.x = e.lastX = r.X;
        e.y = e.lastY = r.Y;
        // Before the first reset only that warning is given, as the address is not yet defined.
        if (!defined)
            e.warning = ControllerWarning::BeforeReset;
        else if (!addressInRam(r.X, r.Y))
            e.warning = ControllerWarning::OutsideRam;
        return e;
    }
    e.kind = ControllerEventKind::Command;
    e.instruction = decodeInstruction(byte, r.H);
    // Range checks mean nothing while the registers are undefined, so they are skipped.
    if (!defined) {
        e.warning = ControllerWarning::BeforeReset;
        return e;
    }
    switch (e.instruction) {
    case Instruction::SetX:
        if (operand(Instruction::SetX, byte) >= kColumns) e.warning = ControllerWarning::XOutOfRange;
        break;
    case Instruction::SetY:
        if (operand(Instruction::SetY, byte) >= kBanks) e.warning = ControllerWarning::YOutOfRange;
        break;
    case Instruction::Reserved: {
        // A byte reserved in the current set is tried in the other; if it is an instruction there,
        // the event takes that name with the other-set warning.
        const Instruction other = decodeInstruction(byte, !r.H);
        if (other != Instruction::Reserved) {
            e.instruction = other;  // named by the set it belongs to
            e.warning = ControllerWarning::OtherInstructionSet;
        } else if (!r.H && isDisplayControlWithDb1(byte)) {
            e.warning = ControllerWarning::DisplayDb1;
        } else {
            e.warning = ControllerWarning::Reserved;
        }
        break;
    }
    default:
        break;
    }
    return e;
}

void ControllerEventProducer::flush() {
    closeRun();
    if (unpowered_ == 0) return;
    ControllerEvent e;
    e.kind = ControllerEventKind::Unpowered;
    e.warning = ControllerWarning::Lost;
    e.count = unpowered_;
    e.time = unpoweredTime_;
    unpowered_ = 0;
    sink_.controllerEvent(e);
}

void ControllerEventProducer::supplyChanged(bool on) {
    // Edges counted with the supply off came before it rose; an edge in
    // the write that cuts the supply comes after the cut.
    if (on) flush();
    defined_ = false;
    // Either edge of the supply leaves the registers at reset values and undefined, so later bytes
    // carry BeforeReset until resetEntered().
    regs_ = Pcd8544Registers{};  // named as in the reset state until a real reset
    ControllerEvent e;
    e.kind = on ? ControllerEventKind::SupplyOn : ControllerEventKind::SupplyOff;
    send(e);
}

void ControllerEventProducer::resetEntered() {
    flush();
    regs_ = Pcd8544Registers{};
    defined_ = true;
    ControllerEvent e;
    e.kind = ControllerEventKind::Reset;
    send(e);
}

void ControllerEventProducer::byteStartingEvent(std::uint8_t byte, bool dc) {
    ControllerEvent e = classifyByte(regs_, defined_, byte, dc);
    if (dc) {
        closeRun();
        e.time = time_;
        run_ = e;
        runOpen_ = true;
        runInRam_ = addressInRam(regs_.X, regs_.Y);
        advanceAddress(regs_.X, regs_.Y, regs_.V);
        if (atRamStart(regs_)) closeRun();
    } else {
        // The event goes out before applyCommand(), so it carries H, PD and V as they were when
        // the byte came.
        send(e);
        applyCommand(regs_, byte);
    }
}

void ControllerEventProducer::byteCut(int bits, ByteCutCause cause) {
    ControllerEvent e;
    e.kind = ControllerEventKind::ByteCut;
    e.warning = ControllerWarning::Lost;
    e.count = static_cast<std::uint32_t>(bits);
    e.cause = cause;
    send(e);
}

}  // namespace vitrolux
