/*
 * Covers the module's port lifecycle, its optional log and its supply callback. enableLog builds
 * the log before the producer that writes into it, and any later call does nothing. Each supply
 * rise scrambles the chip from the current seed and then steps the seed, so successive power-ups
 * differ.
 */
#include "pcd8544/virtual_module.h"

namespace vitrolux {

bool VirtualModule::open(std::string&) {
    // Always succeeds; `reason` is left untouched.
    open_ = true;
    if (listener_ != nullptr) listener_->moduleOpened(*this);
    return true;
}

void VirtualModule::close() {
    open_ = false;
    if (listener_ != nullptr) listener_->moduleClosed(*this);
}

void VirtualModule::enableLog(std::size_t capacity) {
    if (log_ != nullptr) return;
    log_ = std::make_unique<ControllerLog>(capacity);
    events_ = std::make_unique<ControllerEventProducer>(*log_);
}

void VirtualModule::flushLog() {
    if (events_ == nullptr) return;
    // The producer is flushed first, since it writes into the log.
    events_->flush();
    log_->flush();
}

void VirtualModule::supplyChanged(bool on) {
    if (events_ != nullptr) events_->supplyChanged(on);
    // Registers become undefined on a fall as well as a rise, and stay so until the next reset.
    defined_ = false;
    if (on) {
        // Cells and registers settle to whatever they like.
        chip_.scramble(seed_);
        seed_ = seed_ * 1664525u + 1013904223u;
    }
}

}  // namespace vitrolux
