// Loading a picture file: the grid it holds, or the grid kept and an error.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "files/io_error_text.h"
#include "files/picture_file.h"
#include "picture_files_fixture.h"
#include "sheet_numbers.h"

namespace vitrolux::testing {
namespace {

// Each test starts with a patterned grid and a copy of it in before, so a load that fails can be
// shown to have left every cell as it was.
class PictureLoad : public ::testing::Test {
protected:
    PictureLoad() {
        // Because 31 and 5 share no factor, (i * 31) % 5 is 0 exactly when i is a multiple of 5:
        // cells 0, 5, 10 and so on are dark and the rest clear, so any cell a load overwrote would
        // show.
        for (int i = 0; i < kCells; ++i) grid[i] = (i * 31) % 5 == 0;
        before = grid;
    }
    TempDir dir;
    PixelGrid grid{};
    PixelGrid before{};
};

TEST_F(PictureLoad, RoundTripGivesBackTheSavedGrid) {
    PixelGrid saved{};
    // Every third cell is dark here, against every fifth in the fixture, so a grid equal to saved
    // proves the load replaced the fixture's pattern.
    for (int i = 0; i < kCells; ++i) saved[i] = i % 3 == 0;
    ASSERT_EQ(savePictureFiles(dir / "r.ima", saved), 0);
    ASSERT_EQ(loadPictureFile(dir / "r.ima", grid), 0);
    EXPECT_EQ(grid, saved);
}

TEST_F(PictureLoad, LongerFileGivesItsFirstWholePicture) {
    const std::vector<std::uint8_t> bytes = pictureFileBytes(fullDark());
    // The file is one whole picture followed by extra bytes; the load must take the first picture
    // and ignore the rest.
    writeAll(dir / "long.ima", std::string(bytes.begin(), bytes.end()) + "trailing bytes");
    ASSERT_EQ(loadPictureFile(dir / "long.ima", grid), 0);
    EXPECT_EQ(grid, fullDark());
}

struct BadLoadCase {
    const char* name;
    // Only the length matters to these cases; the zeros are never a whole picture because every
    // written length is short of one.
    std::size_t bytes;  // written as zeros; npos for no file
    int error;
};

void PrintTo(const BadLoadCase& c, std::ostream* os) { *os << c.name; }

class PictureLoadFails : public PictureLoad, public ::testing::WithParamInterface<BadLoadCase> {};

TEST_P(PictureLoadFails, ReportsAndLeavesTheGridAsItWas) {
    const BadLoadCase& c = GetParam();
    if (c.bytes != std::string::npos) writeAll(dir / c.name, std::string(c.bytes, '\0'));
    EXPECT_EQ(loadPictureFile(dir / c.name, grid), c.error);
    EXPECT_EQ(grid, before);
}

// Any length below sheet::kPictureFileBytes, from 0 up to one byte short, gives kReadPastEnd,
// while a name with no file gives kFileNotOpen.
INSTANTIATE_TEST_SUITE_P(
    Files, PictureLoadFails,
    ::testing::Values(BadLoadCase{"missing.ima", std::string::npos, ioerr::kFileNotOpen},
                      BadLoadCase{"empty.ima", 0, ioerr::kReadPastEnd},
                      BadLoadCase{"hundred.ima", 100, ioerr::kReadPastEnd},
                      BadLoadCase{"one-short.ima", sheet::kPictureFileBytes - 1, ioerr::kReadPastEnd}));

TEST_F(PictureLoad, ReadOnlyFileLoads) {
    const std::vector<std::uint8_t> bytes = pictureFileBytes(fullDark());
    writeAll(dir / "ro.ima", std::string(bytes.begin(), bytes.end()));
    // The file is made read-only so that a load asking for write access would fail.
    ASSERT_EQ(::chmod((dir / "ro.ima").c_str(), 0444), 0);
    // error starts at -1, so a load that never set it cannot pass as 0.
    int error = -1;
    {
        // Under root the permission checks would be skipped; this makes them apply for the load
        // only.
        AsOrdinaryUser user;
        error = loadPictureFile(dir / "ro.ima", grid);
    }
    EXPECT_EQ(error, 0);
    EXPECT_EQ(grid, fullDark());
}

TEST_F(PictureLoad, FolderAndFifoAreFilesThatCannotBeOpened) {
    ASSERT_EQ(::mkdir((dir / "folder.ima").c_str(), 0755), 0);
    ASSERT_EQ(::mkfifo((dir / "fifo.ima").c_str(), 0644), 0);
    EXPECT_EQ(loadPictureFile(dir / "folder.ima", grid), ioerr::kFileNotOpen);
    // The FIFO has no writer, so a plain blocking open for reading would wait forever.
    EXPECT_EQ(loadPictureFile(dir / "fifo.ima", grid), ioerr::kFileNotOpen);  // no hang
    EXPECT_EQ(grid, before);
}

}  // namespace
}  // namespace vitrolux::testing
