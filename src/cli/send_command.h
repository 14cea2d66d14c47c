// vitrolux send INPUT...: pictures shown on a module, with no window.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "devices/kernel_ports.h"
#include "lcdlink/port_device.h"
#include "lcdlink/tick_source.h"
#include "lcdlink/vcd_trace.h"

namespace vitrolux {

void addSendOptions(CLI::App& command, CommandLine& into);
int runSend(const CommandLine& options);

// What send runs on: the clock of the power-on's waits, the pause between
// pictures, the device maker and the trace's clock, the file of settings
// kept per device and the ports the kernel lists. Tests give fakes.
struct SendRig {
    TickSource& ticks;
    std::function<void(int ms)> pause;
    std::function<std::unique_ptr<PortDevice>(int number, const std::string& name,
                                              std::string& error)>
        makeDevice;
    MicrosecondClock& traceClock;
    // Where the Vop and bias kept per device are read and --keep writes
    // them; empty: nothing is read or kept.
    std::string keptContrastFile = {};
    // What names a port chosen by default (portDeviceName).
    std::vector<KernelPort> kernelPorts = {};
};

int runSendWith(const CommandLine& options, const SendRig& rig);

}  // namespace vitrolux
