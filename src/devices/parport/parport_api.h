// What the parallel port device needs of libieee1284, as our own narrow
// interface: the real one lives in its own library (devices/ieee1284), the
// tests' fake records what it is given.
#pragma once

#include <cstdint>
#include <string>

namespace vitrolux {

class ParportApi {
public:
    virtual ~ParportApi() = default;
    // Opens the port behind the ppdev node `path` for this program alone and
    // claims it. On failure: the reason, and errno in `err` (0 if unknown;
    // EBUSY when another driver has the port, whatever errno said it).
    virtual bool claim(const std::string& path, std::string& reason, int& err) = 0;
    // Releases and closes a claimed port.
    virtual void release() = 0;
    virtual void writeData(std::uint8_t value) = 0;
    // The control lines as levels at the connector (libieee1284's view).
    virtual void writeControl(std::uint8_t lines) = 0;
    // Data lines in (true) or out (false).
    virtual void dataDirection(bool in) = 0;
};

}  // namespace vitrolux
