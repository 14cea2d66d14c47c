// The system calls the device code makes on device nodes (spidev, ppdev),
// behind one seam: the program uses the kernel's, tests put emulated nodes
// in their place so that no test touches a real device node.
#pragma once

#include <sys/stat.h>

namespace vitrolux {

struct KernelCalls {
    int (*open)(const char* path, int flags);
    int (*close)(int fd);
    int (*ioctl)(int fd, unsigned long request, void* arg);
    int (*stat)(const char* path, struct stat* st);
};

const KernelCalls& kernelCalls();
// Tests: these calls from now on; null puts the kernel's back.
void setKernelCalls(const KernelCalls* calls);

}  // namespace vitrolux
