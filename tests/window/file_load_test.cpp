// LOAD through the form: the picture sent and repainted, the errors shown
// with nothing changed.
#include "files/picture_file.h"
#include "files_fixture.h"

namespace vitrolux::testing {
namespace {

// SAVE writes the diagonal first. The grid is then cleared and the port opened only afterwards, so
// the device holds LOAD's writes alone. seen[0] is SAVE's dialog and seen[1] is LOAD's.
TEST_F(FilesTest, LoadSendsAndRepaintsTheSavedPicture) {
    grid() = diagonal();
    choose(path("d.ima"));
    form->Bouton_SAVEClick();
    fillGrid(0);
    RecordingDevice& device = openPort();

    choose(path("d.ima"));
    form->LedButton3Click();

    ASSERT_EQ(dialogs.seen.size(), 2u);
    const FileDialog& shown = dialogs.seen[1];
    EXPECT_EQ(shown.Filter, QStringLiteral("Fichiers \"images\" (*.ima)|*.ima"));
    EXPECT_EQ(shown.Options, FileDialog::kDefaultOptions);
    EXPECT_EQ(shown.InitialDir, dialogs.folder);
    EXPECT_TRUE(services.errors.isEmpty());
    EXPECT_EQ(grid(), diagonal());
    EXPECT_FALSE(device.dataWrites().empty()) << "no upload";
    Picture packed;
    packed.Pixel_Grid = diagonal();
    Pack_Pixel_Grid(packed);
    // LOAD packs the loaded grid into LCD_Ram, as Pack_Pixel_Grid does.
    EXPECT_EQ(bench.picture.LCD_Ram, packed.LCD_Ram);
    EXPECT_TRUE(cellShownDark(5, 5));
    EXPECT_FALSE(cellShownDark(5, 6));
}

struct FailedLoad {
    const char* name;
    int bytes;  // -1: no such file
    const char* text;
};

// Lets gtest print a failing case by its name.
void PrintTo(const FailedLoad& c, std::ostream* os) { *os << c.name; }

class FilesLoadFails : public FilesTest, public ::testing::WithParamInterface<FailedLoad> {};

// Unless bytes is -1, a file of that many 0x01 bytes is written. The grid is filled dark and the
// port opened, and the failed load must then show exactly its text, keep the grid and RAM, and
// send nothing.
TEST_P(FilesLoadFails, ShowsItsTextAndChangesNothing) {
    const FailedLoad& c = GetParam();
    if (c.bytes >= 0) writeFile(c.name, QByteArray(c.bytes, '\1'));
    fillGrid(1);
    RecordingDevice& device = openPort();
    const LcdRam ram = bench.picture.LCD_Ram;

    choose(path(c.name));
    form->LedButton3Click();

    EXPECT_EQ(services.errors, QStringList{QString::fromUtf8(c.text)});
    PixelGrid allDark;
    allDark.fill(1);
    EXPECT_EQ(grid(), allDark);
    EXPECT_EQ(bench.picture.LCD_Ram, ram);
    EXPECT_TRUE(device.writes.empty());
}

// A missing file gives the I/O error text, while files of 100 and of 0 bytes both give the
// end-of-file text.
INSTANTIATE_TEST_SUITE_P(Files, FilesLoadFails,
                         ::testing::Values(FailedLoad{"missing.ima", -1, "Erreur E/S 103"},
                                           FailedLoad{"hundred.ima", 100,
                                                      "Lecture au-delà de la fin de fichier"},
                                           FailedLoad{"empty.ima", 0,
                                                      "Lecture au-delà de la fin de fichier"}));

// A cancelled LOAD shows no error and leaves the filled grid dark.
TEST_F(FilesTest, LoadCancelledChangesNothing) {
    fillGrid(1);
    cancel();
    form->LedButton3Click();
    EXPECT_TRUE(services.errors.isEmpty());
    EXPECT_EQ(grid()[0], 1);
}

}  // namespace
}  // namespace vitrolux::testing
