#include "files/io_error_text.h"

#include <cerrno>

namespace vitrolux {

std::string ioErrorText(int number) {
    switch (number) {
        case ioerr::kFileNotFound: return "Fichier introuvable";
        case ioerr::kBadName: return "Nom de fichier incorrect";
        case ioerr::kTooManyOpen: return "Trop de fichiers ouverts";
        case ioerr::kAccessDenied: return "Accès au fichier refusé";
        case ioerr::kReadPastEnd: return "Lecture au-delà de la fin de fichier";
        case ioerr::kDiskFull: return "Disque plein";
        default: return "Erreur E/S " + std::to_string(number);
    }
}

int ioErrorFromErrno(int err) {
    switch (err) {
        case ENOENT: return ioerr::kFileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case EINVAL:
        case ELOOP:
        case EILSEQ: return ioerr::kBadName;
        case EMFILE:
        case ENFILE: return ioerr::kTooManyOpen;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case ETXTBSY:
        case EBUSY: return ioerr::kAccessDenied;
        case ENOSPC:
        case EFBIG:
        case EDQUOT: return ioerr::kDiskFull;
        default: break;
    }
    // Any other errno passes through as its own number, unless that number
    // already means something else in the table (EIO is 5 on Linux, the
    // network errors sit on 100 to 103): those read as a device error.
    switch (err) {
        case ioerr::kFileNotFound:
        case ioerr::kBadName:
        case ioerr::kTooManyOpen:
        case ioerr::kAccessDenied:
        case ioerr::kReadPastEnd:
        case ioerr::kDiskFull:
        case 102:
        case ioerr::kFileNotOpen:
        case 0: return ioerr::kDeviceError;
        default: return err;
    }
}

}  // namespace vitrolux
