// The parallel ports that the kernel lists: one folder parportN under
// /proc/sys/dev/parport per port, reached through its ppdev node
// /dev/parportN. Only these are ever counted or opened; addresses that a
// library merely guesses are never used.
#pragma once

#include <string>
#include <vector>

namespace vitrolux {

struct KernelPort {
    int number;          // N of parportN
    std::string device;  // the ppdev node, <root>/dev/parportN
};

// The ports listed under <root>/proc/sys/dev/parport, by rising number.
// `root` is "/" on a running system; tests give a folder of their own.
std::vector<KernelPort> listKernelPorts(const std::string& root = "/");

}  // namespace vitrolux
