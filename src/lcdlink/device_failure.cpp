#include "lcdlink/device_failure.h"

#include <cerrno>

namespace vitrolux {

namespace {

const char* kindText(FailureKind kind) {
    switch (kind) {
    case FailureKind::Unplugged: return "le périphérique ne répond plus (débranché ?)";
    case FailureKind::Permission: return "accès refusé par le système";
    case FailureKind::Busy: return "une ligne est prise par un autre programme";
    case FailureKind::ShortWrite: return "écriture incomplète";
    case FailureKind::Io: break;
    }
    return "erreur du périphérique";
}

}  // namespace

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

std::string failureMessage(int portNumber, const DeviceFailure& failure) {
    return "Port LPT" + std::to_string(portNumber) + " : " + kindText(failure.kind) +
           " ; port libéré, module éteint";
}

}  // namespace vitrolux
