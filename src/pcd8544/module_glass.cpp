/*
 * Packs a pixel grid into LCD RAM and shows it either as black-on-white RAM bits or as a module
 * after the window's initialisation commands.
 */
#include "pcd8544/module_glass.h"

#include "lcdlink/power_sequence.h"

namespace vitrolux {

namespace {

LcdRam packed(const PixelGrid& grid) {
    Picture p;
    p.Pixel_Grid = grid;
    Pack_Pixel_Grid(p);
    return p.LCD_Ram;
}

}  // namespace

RgbImage blackOnWhite(const PixelGrid& grid) { return ramPicture(packed(grid)); }

ModuleState moduleShowing(const PixelGrid& grid) { return stateAfter(initCommands(), packed(grid)); }

}  // namespace vitrolux
