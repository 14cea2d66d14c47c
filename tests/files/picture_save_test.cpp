// Saving a picture and its listing: whole files, replaced in place with
// their permissions, or refused with the former files kept.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include "files/io_error_text.h"
#include "files/picture_file.h"
#include "picture_files_fixture.h"
#include "sheet_numbers.h"

namespace vitrolux::testing {
namespace {

// Saving into an empty folder gives the picture bytes that pictureFileBytes builds and a listing
// named after the picture with .txt in place of .ima. Exactly two names in the folder afterwards
// shows that no temporary file was left behind.
TEST(PictureSave, WritesPictureAndListingAndLeavesNoTemporaryFile) {
    TempDir dir;
    const PixelGrid grid = gridWithDark({{5, 10}});
    ASSERT_EQ(savePictureFiles(dir / "a.ima", grid), 0);
    const std::vector<std::uint8_t> bytes = pictureFileBytes(grid);
    EXPECT_EQ(readAll(dir / "a.ima"), std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ(readAll(dir / "a.txt"), pictureListing(grid));
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"a.ima", "a.txt"}));
}

// Both files already exist, and the picture has mode 0640. After the save, its content has the
// size of a new picture, but its permission bits are still 0640. Two names in the folder mean the
// replacement left no extra file.
TEST(PictureSave, ReplacesExistingFilesAndKeepsTheirPermissions) {
    TempDir dir;
    writeAll(dir / "a.ima", "old picture");
    writeAll(dir / "a.txt", "old listing");
    ::chmod((dir / "a.ima").c_str(), 0640);
    ASSERT_EQ(savePictureFiles(dir / "a.ima", fullDark()), 0);
    EXPECT_EQ(readAll(dir / "a.ima").size(), testing::sheet::kPictureFileBytes);
    EXPECT_EQ(readAll(dir / "a.txt"), pictureListing(fullDark()));
    struct stat st {};
    ASSERT_EQ(::stat((dir / "a.ima").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(dir.names().size(), 2u);
}

// The save goes through the link to real.ima. lstat shows that a.ima is still a link and was not
// turned into a regular file, and the target now has the size of a full picture.
TEST(PictureSave, ThroughASymbolicLinkUpdatesTheFileAndKeepsTheLink) {
    TempDir dir;
    writeAll(dir / "real.ima", "old");
    ASSERT_EQ(::symlink("real.ima", (dir / "a.ima").c_str()), 0);
    ASSERT_EQ(savePictureFiles(dir / "a.ima", fullDark()), 0);
    struct stat st {};
    ASSERT_EQ(::lstat((dir / "a.ima").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(readAll(dir / "real.ima").size(), testing::sheet::kPictureFileBytes);
}

// Making the folder 0555 forbids creating files in it. The save runs inside the AsOrdinaryUser
// scope, and that scope ends before the checks. The save must report kAccessDenied and change
// neither file.
TEST_F(FormerFilesKept, ReadOnlyFolderRefusesWithAccessDenied) {
    ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
    int error = 0;
    {
        AsOrdinaryUser user;
        error = savePictureFiles(dir / "a.ima", fullDark());
    }
    EXPECT_EQ(error, ioerr::kAccessDenied);
    expectFormerFilesIntact();
    EXPECT_EQ(dir.names().size(), 2u);
}

// Writing past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process. Ignoring the signal
// makes the write fail with an error instead, and the save reports that error. The limit and the
// former handler are restored before any EXPECT, so a failing check cannot leave them in place.
TEST_F(FormerFilesKept, FullDiskReportsDiskFullAndLeavesNoTemporaryFile) {
    // A file size limit below one picture: writes fail as on a full disk.
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const int error = savePictureFiles(dir / "a.ima", fullDark());
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(error, ioerr::kDiskFull);
    expectFormerFilesIntact();
    EXPECT_EQ(dir.names().size(), 2u);
}

// The listing's path is taken by a folder, so the listing cannot be written. The picture must
// still hold "former picture". The picture is therefore not replaced when its listing fails.
TEST_F(FormerFilesKept, ListingThatCannotBeWrittenKeepsTheFormerPicture) {
    ASSERT_EQ(::unlink((dir / "a.txt").c_str()), 0);
    ASSERT_EQ(::mkdir((dir / "a.txt").c_str(), 0755), 0);  // a folder where the listing goes
    EXPECT_EQ(savePictureFiles(dir / "a.ima", fullDark()), ioerr::kAccessDenied);
    EXPECT_EQ(readAll(dir / "a.ima"), "former picture");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"a.ima", "a.txt"}));
}

// A picture name ending in .txt would share its name with its own listing, so the save refuses it
// with kBadName and leaves both former files as they were.
TEST_F(FormerFilesKept, TxtPictureNameIsRefusedBeforeAnythingIsWritten) {
    EXPECT_EQ(savePictureFiles(dir / "a.txt", fullDark()), ioerr::kBadName);
    expectFormerFilesIntact();
}


// Handing the files to uid and gid 65534 needs root. After the save, both the picture and the
// listing keep that owner and group, and the picture still gets the new bytes.
TEST_F(FormerFilesKept, ReplacedFilesKeepTheirOwnerAndGroup) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another owner (chown needs CAP_CHOWN); "
                                       "run the tests as root to cover it";
    for (const char* name : {"a.ima", "a.txt"}) ASSERT_EQ(::chown((dir / name).c_str(), 65534, 65534), 0);
    ASSERT_EQ(savePictureFiles(dir / "a.ima", fullDark()), 0);
    for (const char* name : {"a.ima", "a.txt"}) {
        struct stat st {};
        ASSERT_EQ(::stat((dir / name).c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 65534u) << name;
        EXPECT_EQ(st.st_gid, 65534u) << name;
    }
    EXPECT_EQ(readAll(dir / "a.ima"), asString(pictureFileBytes(fullDark())));
}

// Several folders in the path are missing, and the save reports kFileNotFound.
TEST(PictureSave, MissingFolderReportsFileNotFound) {
    TempDir dir;
    EXPECT_EQ(savePictureFiles(dir / "no/such/a.ima", PixelGrid{}), ioerr::kFileNotFound);
}

}  // namespace
}  // namespace vitrolux::testing
