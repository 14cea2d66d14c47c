// What `vitrolux replay` was asked to do, as its command line gives it.
#pragma once

#include <string>

#include "pcd8544/lcd_glass.h"

namespace vitrolux {

struct ReplayOptions {
    std::string capture;
    std::string png;     // the picture at the end, or at `at`
    std::string frames;  // a folder: one PNG per frame
    std::string at;      // a time such as "1.5s"
    std::string gap = "2ms";
    std::string map;     // "SCLK=D0,SDIN=D1,..."
    int scale = 1;
    bool glass = false;
    double vth = glass::kVth;  // --glass PRESET: the liquid's threshold
    bool log = false;
    bool strict = false;
};

}  // namespace vitrolux
