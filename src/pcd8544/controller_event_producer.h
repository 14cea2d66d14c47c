// Turns what the line decoder tells into ControllerEvents: it keeps its
// own copy of the controller's registers, so that each byte is named and
// checked against the state it arrives in, and hands every event to a
// sink. It is a LineDecoder sink itself; the virtual module forwards its
// own decoder's calls here, and a replay can run one standalone
// (ControllerEventDecoder below), stamping writes with its own times.
//
// Until the first reset after the supply rises the real registers are
// undefined; commands are then named as if in the reset state (basic set),
// with a warning.
#pragma once

#include <cstdint>

#include "lcdlink/pin_map.h"
#include "pcd8544/controller_event.h"
#include "pcd8544/line_decoder.h"
#include "pcd8544/pcd8544_controller.h"

namespace vitrolux {

// The event one byte makes in the given state (time and count left unset).
ControllerEvent classifyByte(const Pcd8544Registers& before, bool defined, std::uint8_t byte,
                             bool dc);

class ControllerEventProducer {
public:
    explicit ControllerEventProducer(ControllerEventSink& sink) : sink_(sink) {}

    // Stamps the events that the following writes start.
    void setTime(std::int64_t time) { time_ = time; }

    // Every port write, before the line decoder takes it: clock edges while
    // the supply is off are counted here (the decoder ignores them).
    void linesWritten(std::uint8_t before, std::uint8_t after) {
        if ((after & ~before & pin::SCLK) != 0 && (after & pin::VDD) == 0) {
            if (unpowered_ == 0) unpoweredTime_ = time_;
            ++unpowered_;
        }
    }
    // Hands on what is still being counted (a data run, clock edges with
    // the supply off). Call before reading a log.
    void flush();

    // The line decoder's sink calls.
    void supplyChanged(bool on);
    void resetEntered();
    void byteReceived(std::uint8_t byte, bool dc) {
        // Data bytes always land at the next address, so a run grows here
        // without a call to the sink until something else happens.
        if (dc && runOpen_ && addressInRam(regs_.X, regs_.Y) == runInRam_) {
            ++run_.count;
            run_.lastX = regs_.X;
            run_.lastY = regs_.Y;
            advanceAddress(regs_.X, regs_.Y, regs_.V);
            if (atRamStart(regs_)) closeRun();
            return;
        }
        byteStartingEvent(byte, dc);
    }
    void byteCut(int bits, ByteCutCause cause);
    // The controller was running before the traffic we see (a capture
    // started mid-stream): its registers are runningRegisters() and defined.
    void assumeRunning() {
        closeRun();
        regs_ = runningRegisters();
        defined_ = true;
    }

    const Pcd8544Registers& registers() const { return regs_; }
    // A reset came since the supply rose.
    bool defined() const { return defined_; }

private:
    // A run ends where the address counter wraps to the start of the RAM.
    static bool atRamStart(const Pcd8544Registers& r) { return r.X == 0 && r.Y == 0; }
    void byteStartingEvent(std::uint8_t byte, bool dc);
    void closeRun() {
        if (!runOpen_) return;
        runOpen_ = false;
        sink_.controllerEvent(run_);
    }
    void send(ControllerEvent e) {
        closeRun();
        e.time = time_;
        sink_.controllerEvent(e);
    }

    ControllerEventSink& sink_;
    Pcd8544Registers regs_;  // the controller's, as the bytes so far set them
    std::int64_t time_ = -1;
    std::int64_t unpoweredTime_ = -1;
    std::uint32_t unpowered_ = 0;
    ControllerEvent run_;  // the data run being counted
    bool runOpen_ = false;
    bool runInRam_ = false;
    bool defined_ = false;
};

// Line writes in, events out: for a replay or a tool that has only the
// six lines' levels.
class ControllerEventDecoder {
public:
    explicit ControllerEventDecoder(ControllerEventSink& sink) : producer_(sink) {}

    void write(std::uint8_t lines, std::int64_t time = -1) {
        producer_.setTime(time);
        producer_.linesWritten(decoder_.lines(), lines);
        decoder_.write(lines);
    }
    void flush() { producer_.flush(); }
    // As ControllerEventProducer::assumeRunning().
    void assumeRunning() { producer_.assumeRunning(); }

    const ControllerEventProducer& producer() const { return producer_; }
    std::uint8_t lines() const { return decoder_.lines(); }

private:
    ControllerEventProducer producer_;
    LineDecoder<ControllerEventProducer> decoder_{producer_};
};

}  // namespace vitrolux
