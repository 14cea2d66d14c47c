/*
 * Maps a system error number to a FailureKind. Any number not listed, including 0, falls to Io.
 */
#include "lcdlink/device_failure.h"

#include <cerrno>

namespace vitrolux {

FailureKind failureKindOfErrno(int err) {
    switch (err) {
    case EACCES:
    case EPERM: return FailureKind::Permission;
    case EBUSY: return FailureKind::Busy;
    case ENODEV:
    case ENOENT:
    case ENXIO:
    case ESHUTDOWN: return FailureKind::Unplugged;
    default: return FailureKind::Io;
    }
}

}  // namespace vitrolux
