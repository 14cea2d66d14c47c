#include "app/port_setup.h"

#include "app/virtual_device.h"

namespace vitrolux {

bool setUpPorts(Workbench& bench, const CommandLine& options, std::string& error) {
    (void)error;
    // No real parallel port is installed yet, so the system lists none.
    installVirtualDevices(bench, options, 0);
    return true;
}

}  // namespace vitrolux
