// The port layer: ports by number (1 or 2), each reaching a PortDevice.
// Writes are dropped while no port is open; opening while one is open does
// nothing and the open port keeps its number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "lcdlink/port_device.h"

namespace vitrolux {

// Sees every data-register write that reaches the open port's device (the
// line trace hangs here).
class DataWriteObserver {
public:
    virtual ~DataWriteObserver() = default;
    virtual void dataWritten(std::uint8_t value) = 0;
};

// Told once when the open port's device fails; the port is already
// released when this is called.
class PortFailureListener {
public:
    virtual ~PortFailureListener() = default;
    virtual void portFailed(std::uint8_t number, const DeviceFailure& failure) = 0;
};

class LptPort {
public:
    static constexpr int kMaxPorts = 3;

    // The device that port `number` (1..3) reaches; null leaves it absent.
    void setDevice(int number, std::unique_ptr<PortDevice> device);
    PortDevice* device(int number) const;
    // How many ports the system lists, as Lpt_Count reports it.
    void setPortCount(std::uint8_t count) { count_ = count; }

    void Lpt_Open(std::uint8_t n);
    void Lpt_Close();
    std::uint8_t Lpt_Open_Number() const { return openNumber_; }
    std::uint8_t Lpt_Count() const { return count_; }

    void Lpt_Write_Data(std::uint8_t value) {
        if (open_ == nullptr) return;
        open_->writeData(value);
        if (observer_ != nullptr) observer_->dataWritten(value);
    }
    // Several data writes in order, as Lpt_Write_Data one after the other.
    void writeDataBlock(const std::uint8_t* values, std::size_t count) {
        if (open_ == nullptr) return;
        open_->writeDataBlock(values, count);
        if (observer_ != nullptr)
            for (std::size_t i = 0; i < count; ++i) observer_->dataWritten(values[i]);
    }
    void Lpt_Write_Control(std::uint8_t value) {
        if (open_ != nullptr) open_->writeControl(value);
    }
    void Lpt_Set_Mode(std::uint8_t mode) {
        if (open_ != nullptr) open_->setMode(mode);
    }

    // Sends what the open device has queued. When the device has failed:
    // releases the port (the module counts as off, later writes are
    // dropped), keeps the failure and tells the listener once; returns false.
    bool flush();

    // Link actions hold one of these while they write: the outermost one to
    // end flushes, so an action that sends a whole frame reaches a queueing
    // device as one burst, and every action ends flushed.
    class Burst {
    public:
        explicit Burst(LptPort& port) : port_(port) { ++port_.burstDepth_; }
        ~Burst() {
            if (--port_.burstDepth_ == 0) port_.flush();
        }
        Burst(const Burst&) = delete;
        Burst& operator=(const Burst&) = delete;

    private:
        LptPort& port_;
    };

    // The failure that last released a port; kind and detail stay until the
    // next one.
    const DeviceFailure& lastFailure() const { return failure_; }
    void setFailureListener(PortFailureListener* listener) { failureListener_ = listener; }

    // Why the last Lpt_Open failed, empty after a success.
    const std::string& lastOpenError() const { return lastError_; }

    void setDataObserver(DataWriteObserver* observer) { observer_ = observer; }

private:
    std::unique_ptr<PortDevice> devices_[kMaxPorts];
    PortDevice* open_ = nullptr;
    std::uint8_t openNumber_ = 0;
    std::uint8_t count_ = 0;
    std::string lastError_;
    DataWriteObserver* observer_ = nullptr;
    int burstDepth_ = 0;
    DeviceFailure failure_;
    PortFailureListener* failureListener_ = nullptr;
};

}  // namespace vitrolux
