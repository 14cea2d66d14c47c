// System errors as the file layer names them, and their texts.
#include <gtest/gtest.h>

#include <cerrno>

#include "files/io_error_text.h"

namespace vitrolux::testing {
namespace {

// Each case is one errno value and the table number it must map to.
struct ErrnoCase {
    int err;
    int number;
};

void PrintTo(const ErrnoCase& c, std::ostream* os) { *os << c.err; }

class ErrnoMapping : public ::testing::TestWithParam<ErrnoCase> {};

TEST_P(ErrnoMapping, LandsOnTheTable) {
    EXPECT_EQ(ioErrorFromErrno(GetParam().err), GetParam().number);
}

// Several errno values share a table number: 3 for bad names, 4 for too many open files, 5 for
// refused access, 101 for a full disk. A value the table does not name, such as ESTALE, comes back
// unchanged.
INSTANTIATE_TEST_SUITE_P(
    Errnos, ErrnoMapping,
    ::testing::Values(ErrnoCase{ENOENT, 2}, ErrnoCase{ENOTDIR, 3}, ErrnoCase{ENAMETOOLONG, 3},
                      ErrnoCase{EMFILE, 4}, ErrnoCase{ENFILE, 4}, ErrnoCase{EACCES, 5},
                      ErrnoCase{EROFS, 5}, ErrnoCase{EISDIR, 5}, ErrnoCase{ENOSPC, 101},
                      ErrnoCase{EFBIG, 101}, ErrnoCase{EDQUOT, 101},
                      // EIO is 5 on Linux: it must not read as "access denied".
                      ErrnoCase{EIO, ioerr::kDeviceError}, ErrnoCase{ENETUNREACH, ioerr::kDeviceError},
                      ErrnoCase{ESTALE, ESTALE}));

// A number outside the table, such as 103, gets the generic text with the number appended, so
// unmapped errno values still show.
TEST(IoErrorText, TableTextsAndNumberedOthers) {
    EXPECT_EQ(ioErrorText(2), "Fichier introuvable");
    EXPECT_EQ(ioErrorText(3), "Nom de fichier incorrect");
    EXPECT_EQ(ioErrorText(4), "Trop de fichiers ouverts");
    EXPECT_EQ(ioErrorText(5), "Accès au fichier refusé");
    EXPECT_EQ(ioErrorText(100), "Lecture au-delà de la fin de fichier");
    EXPECT_EQ(ioErrorText(101), "Disque plein");
    EXPECT_EQ(ioErrorText(103), "Erreur E/S 103");
    EXPECT_EQ(ioErrorText(1117), "Erreur E/S 1117");
}

}  // namespace
}  // namespace vitrolux::testing
