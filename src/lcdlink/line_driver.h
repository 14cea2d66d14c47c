// The seven lines the program drives (pin map in lcdlink/pin_map.h). Each
// setter keeps a cached level and writes the whole register image only when
// that level changes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lcdlink/lpt_port.h"
#include "lcdlink/pin_map.h"

namespace vitrolux {

class LineDriver {
public:
    explicit LineDriver(LptPort& port) : port_(port) {}

    void Set_SCLK(std::uint8_t level) { setData(levelSCLK, pin::SCLK, level); }
    void Set_SDIN(std::uint8_t level) { setData(levelSDIN, pin::SDIN, level); }
    void Set_RES(std::uint8_t level) { setData(levelRES, pin::RES, level); }
    void Set_SCE(std::uint8_t level) { setData(levelSCE, pin::SCE, level); }
    void Set_DC(std::uint8_t level) { setData(levelDC, pin::DC, level); }
    void Set_VDD(std::uint8_t level) { setData(levelVDD, pin::VDD, level); }
    void Set_IRQ_Enable(std::uint8_t level) {
        if (setLine(Control_Image, levelIRQ, pin::IRQ_ENABLE, level))
            port_.Lpt_Write_Control(Control_Image);
    }

    // The same setters for SCLK, SDIN, SCE and D/C, on copies of the image
    // and of their cached levels that the compiler keeps in registers. The
    // writes are collected in order and reach the port as one block when
    // the Shift ends, which also stores the levels back. For the serial
    // link's bytes, where nothing waits between two writes.
    // A byte on the link is at most 27 writes.
    static constexpr std::size_t kShiftCapacity = 32;

    class Shift {
    public:
        explicit Shift(LineDriver& lines)
            : lines_(lines), image_(lines.Data_Image), sclk_(lines.levelSCLK),
              sdin_(lines.levelSDIN), sce_(lines.levelSCE), dc_(lines.levelDC) {}
        ~Shift() {
            lines_.Data_Image = image_;
            lines_.levelSCLK = sclk_;
            lines_.levelSDIN = sdin_;
            lines_.levelSCE = sce_;
            lines_.levelDC = dc_;
            lines_.sendShifted(count_);
        }
        Shift(const Shift&) = delete;
        Shift& operator=(const Shift&) = delete;

        void Set_SCLK(std::uint8_t level) { set(sclk_, pin::SCLK, level); }
        void Set_SDIN(std::uint8_t level) { set(sdin_, pin::SDIN, level); }
        void Set_SCE(std::uint8_t level) { set(sce_, pin::SCE, level); }
        void Set_DC(std::uint8_t level) { set(dc_, pin::DC, level); }

    private:
        void set(std::uint8_t& cached, std::uint8_t mask, std::uint8_t level) {
            if (!setLine(image_, cached, mask, level)) return;
            if (count_ == kShiftCapacity) {
                lines_.sendShifted(count_);
                count_ = 0;
            }
            lines_.shifted_[count_++] = image_;
        }

        LineDriver& lines_;
        std::uint8_t image_, sclk_, sdin_, sce_, dc_;
        std::size_t count_ = 0;
    };

    // Every line low at once: control register 0x00 (always written), data
    // register 0x00, images and cached levels to 0.
    void allLow();

    LptPort& port() { return port_; }

    // Register images and the cached level of each line (0 or 1).
    std::uint8_t Data_Image = 0;
    std::uint8_t Control_Image = 0;
    std::uint8_t levelSCLK = 0, levelSDIN = 0, levelRES = 0, levelSCE = 0,
                 levelDC = 0, levelVDD = 0, levelIRQ = 0;

private:
    // The one routine behind all seven setters: true when the level changed
    // and the image must be written.
    static bool setLine(std::uint8_t& image, std::uint8_t& cached, std::uint8_t mask,
                        std::uint8_t level) {
        if (level == cached) return false;
        cached = level;
        if (level != 0)
            image |= mask;
        else
            image &= static_cast<std::uint8_t>(~mask);
        return true;
    }
    void setData(std::uint8_t& cached, std::uint8_t mask, std::uint8_t level) {
        if (setLine(Data_Image, cached, mask, level)) port_.Lpt_Write_Data(Data_Image);
    }

    // The first `count` writes of shifted_ to the port, as one block. Takes
    // the count by value so that a Shift never hands out its own address
    // and its members stay in registers.
    void sendShifted(std::size_t count);

    LptPort& port_;
    std::uint8_t shifted_[kShiftCapacity] = {};  // a Shift's writes on their way to the port
};

}  // namespace vitrolux
