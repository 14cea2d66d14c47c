/*
 * Routes the device code's open, close, ioctl and stat through a swappable table: it holds the
 * system calls by default, and setKernelCalls puts another table in their place until null
 * restores them.
 */
#include "devices/kernel_calls.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace vitrolux {

namespace {

const KernelCalls kSystem{
    [](const char* path, int flags) { return ::open(path, flags); },
    [](int fd) { return ::close(fd); },
    [](int fd, unsigned long request, void* arg) { return ::ioctl(fd, request, arg); },
    [](const char* path, struct stat* st) { return ::stat(path, st); },
};

const KernelCalls* current = &kSystem;

}  // namespace

const KernelCalls& kernelCalls() { return *current; }
void setKernelCalls(const KernelCalls* calls) { current = calls != nullptr ? calls : &kSystem; }

}  // namespace vitrolux
