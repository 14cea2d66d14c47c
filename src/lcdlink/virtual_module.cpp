#include "lcdlink/virtual_module.h"

namespace vitrolux {

bool VirtualModule::open(std::string&) {
    open_ = true;
    if (listener_ != nullptr) listener_->moduleOpened(*this);
    return true;
}

void VirtualModule::close() {
    open_ = false;
    if (listener_ != nullptr) listener_->moduleClosed(*this);
}

void VirtualModule::powerResetOrEnable(std::uint32_t changed) {
    const bool vdd = (lines_ & pin::VDD) != 0;
    const bool res = (lines_ & pin::RES) != 0;
    const bool sce = (lines_ & pin::SCE) != 0;
    if ((changed & pin::VDD) != 0) {
        restartByte();
        defined_ = false;
        if (vdd) {
            // Cells and registers settle to whatever they like.
            chip_.scramble(seed_);
            seed_ = seed_ * 1664525u + 1013904223u;
        }
    }
    if (vdd && !res) {
        // Held in reset (also when the supply rises with RES already low).
        chip_.reset();
        defined_ = true;
        restartByte();
    }
    if ((changed & pin::SCE) != 0 && sce) restartByte();  // interface initialised
    listening_ = vdd && res && !sce ? 1 : 0;
}

}  // namespace vitrolux
