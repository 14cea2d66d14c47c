#include "lcdlink/line_driver.h"

namespace vitrolux {

void LineDriver::allLow() {
    levelIRQ = 1;  // forced to differ, so the control register is always written
    Set_IRQ_Enable(0);
    port_.Lpt_Write_Data(0x00);
    Data_Image = 0;
    levelSCLK = levelSDIN = levelRES = levelSCE = levelDC = levelVDD = 0;
}

void LineDriver::sendShifted(std::size_t count) {
    if (count != 0) port_.writeDataBlock(shifted_, count);
}

}  // namespace vitrolux
