// A stand-in for libieee1284 behind ParportApi, for the core's tests, which
// build without its headers: a port that is there for the listing. What the
// real wrapper does with a port is tested on the emulation (parport/emu).
#pragma once

#include <cstdint>
#include <string>

#include "devices/parport/parport_api.h"

namespace vitrolux::fakes {

class FakeParport : public ParportApi {
public:
    bool claim(const std::string&, std::string&, int&) override { return true; }
    void release() override {}
    void writeData(std::uint8_t) override {}
    void writeControl(std::uint8_t) override {}
    void dataDirection(bool) override {}
};

}  // namespace vitrolux::fakes
