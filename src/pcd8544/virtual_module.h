// A PCD8544 module emulated on the port's six data lines, as its data sheet
// describes the chip rather than as our sender happens to drive it: the
// serial interface is LineDecoder's, the registers and RAM the
// controller's. VDD low: nothing works, the glass is clear. VDD rising
// leaves registers and RAM undefined (noise) until RES goes low.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "lcdlink/pin_map.h"
#include "lcdlink/port_device.h"
#include "pcd8544/controller_event_producer.h"
#include "pcd8544/controller_log.h"
#include "pcd8544/lcd_glass.h"
#include "pcd8544/line_decoder.h"
#include "pcd8544/pcd8544_controller.h"

namespace vitrolux {

class VirtualModule : public PortDevice {
public:
    // Told when the port that reaches the module opens or closes (the
    // window that shows the module hangs here).
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void moduleOpened(VirtualModule& module) = 0;
        virtual void moduleClosed(VirtualModule& module) = 0;
    };

    // `noiseSeed` draws the undefined RAM after each power-up.
    explicit VirtualModule(std::uint32_t noiseSeed = 0x6B43A9B5u) : seed_(noiseSeed) {}

    bool open(std::string& reason) override;
    void close() override;
    void writeData(std::uint8_t value) override {
        ++changes_;
        // Only clock edges with the supply off need the log's look here.
        if ((value & pin::VDD) == 0 && events_ != nullptr)
            events_->linesWritten(decoder_.lines(), value);
        decoder_.write(value);
    }
    void writeControl(std::uint8_t) override {}  // drives no module line
    void setMode(std::uint8_t) override {}

    void setListener(std::unique_ptr<Listener> listener) { listener_ = std::move(listener); }

    // From now on, what the controller receives is also written to a log
    // of at most `capacity` entries. Call it before the first write, so
    // that the log sees the supply rise.
    void enableLog(std::size_t capacity = ControllerLog::kDefaultCapacity);
    // The log, or null while it is not enabled.
    ControllerLog* log() { return log_.get(); }
    // Moves what the log still holds back (clock edges being counted, a
    // frame not yet complete) into its entries: call before reading it.
    void flushLog();
    bool isOpen() const { return open_; }

    // The data register as last written (line masks in pin::).
    std::uint8_t lines() const { return decoder_.lines(); }
    bool line(std::uint8_t mask) const { return (decoder_.lines() & mask) != 0; }

    bool supplied() const { return line(pin::VDD); }
    // Registers known: RES went low since the supply rose.
    bool defined() const { return defined_; }
    // Bits of the byte in transit, 0..7.
    int pendingBits() const { return decoder_.pendingBits(); }
    // Whole bytes taken in (commands and data) since the object was made.
    std::uint64_t bytesReceived() const { return bytes_; }
    // Moves on every write; a view repaints only when it has moved.
    std::uint64_t changeCount() const { return changes_; }

    const Pcd8544Registers& registers() const { return chip_.registers(); }
    const LcdRam& ram() const { return chip_.ram(); }
    std::uint64_t ignoredCommands() const { return chip_.ignoredCommands(); }

    // The controller was running before the traffic seen (a capture that
    // starts mid-stream, as the replay engine judges it): registers as
    // ControllerEventProducer::assumeRunning() has them, and defined.
    void assumeRunning() {
        if (events_ != nullptr) events_->assumeRunning();
        chip_.assumeRunning();
        defined_ = true;
        ++changes_;
    }

    // The glass of a liquid with threshold `vth`.
    void renderGlass(GlassImage& out, double vth = glass::kVth) const {
        vitrolux::renderGlass({supplied(), defined_, &chip_.registers(), &chip_.ram(), vth}, out);
    }

private:
    friend class LineDecoder<VirtualModule>;

    // What the line decoder tells the module.
    void supplyChanged(bool on);
    void resetEntered() {
        if (events_ != nullptr) events_->resetEntered();
        chip_.reset();
        defined_ = true;
    }
    void byteReceived(std::uint8_t byte, bool dc) {
        if (events_ != nullptr) events_->byteReceived(byte, dc);
        ++bytes_;
        chip_.receive(byte, dc);
    }
    void byteCut(int bits, ByteCutCause cause) {
        if (events_ != nullptr) events_->byteCut(bits, cause);
    }

    Pcd8544Controller chip_;
    std::unique_ptr<Listener> listener_;
    std::unique_ptr<ControllerLog> log_;
    std::unique_ptr<ControllerEventProducer> events_;
    std::uint32_t seed_;
    std::uint64_t bytes_ = 0;
    std::uint64_t changes_ = 0;
    LineDecoder<VirtualModule> decoder_{*this};
    bool defined_ = false;
    bool open_ = false;
};

}  // namespace vitrolux
