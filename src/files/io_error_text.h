// The numbered file errors that the error box shows, and where the system's
// errno values land among them.
#pragma once

#include <string>

namespace vitrolux {

namespace ioerr {
constexpr int kNone = 0;
constexpr int kFileNotFound = 2;
constexpr int kBadName = 3;
constexpr int kTooManyOpen = 4;
constexpr int kAccessDenied = 5;
constexpr int kReadPastEnd = 100;
constexpr int kDiskFull = 101;
constexpr int kFileNotOpen = 103;
// What a device-level read or write failure (EIO and its like) reports.
constexpr int kDeviceError = 1117;
}  // namespace ioerr

// The French text for an error number, without the closing full stop.
std::string ioErrorText(int number);

// The error number for a failing call's errno.
int ioErrorFromErrno(int err);

}  // namespace vitrolux
