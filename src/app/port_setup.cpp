#include "app/port_setup.h"

namespace vitrolux {

bool setUpPorts(Workbench& bench, const CommandLine& options, std::string& error) {
    (void)bench;
    (void)options;
    (void)error;
    return true;
}

}  // namespace vitrolux
