// SAVE through the form: the dialog it sets, the picture file and listing
// it writes, and the errors it shows.
#include <sys/stat.h>

#include "files/picture_file.h"
#include "files_fixture.h"
#include "sheet_numbers.h"

namespace vitrolux::testing {
namespace {

// A name without an extension gives a.ima, holding pictureFileBytes, and a.txt, holding
// pictureListing. The dialog is checked for multi-select with must-exist, and for the .ima filter.
TEST_F(FilesTest, SaveSetsItsDialogAndWritesPictureAndListing) {
    grid() = diagonal();
    choose(path("a"));
    form->Bouton_SAVEClick();

    ASSERT_EQ(dialogs.seen.size(), 1u);
    const FileDialog& shown = dialogs.seen[0];
    EXPECT_EQ(shown.Options, FileDialog::ofAllowMultiSelect | FileDialog::ofFileMustExist);
    EXPECT_EQ(shown.Filter, QStringLiteral("Fichiers \"ima\" (*.ima)|*.ima"));
    EXPECT_EQ(shown.InitialDir, dialogs.folder);
    EXPECT_TRUE(services.errors.isEmpty());

    const std::vector<std::uint8_t> bytes = pictureFileBytes(diagonal());
    EXPECT_EQ(readFile("a.ima"), QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                            static_cast<qsizetype>(bytes.size())));
    EXPECT_EQ(readFile("a.txt").toStdString(), pictureListing(diagonal()));
}

TEST_F(FilesTest, SaveKeepsItsFolderAndLastNameAndTakesTheFirstOfSeveralNames) {
    choose(path("first.bmp"));
    form->Bouton_SAVEClick();
    dialogs.folder = path("elsewhere");
    dialogs.answers.push_back({path("one.ab"), path("two.ima")});
    form->Bouton_SAVEClick();

    ASSERT_EQ(dialogs.seen.size(), 2u);
    EXPECT_EQ(dialogs.seen[1].InitialDir, dir.path() + "/default");
    EXPECT_EQ(dialogs.seen[1].FileName, path("first.bmp"));
    EXPECT_EQ(readFile("first.bmp").size(), sheet::kPictureFileBytes);  // x.bmp keeps its name
    EXPECT_EQ(readFile("first.txt").size(), 2604);
    EXPECT_EQ(readFile("one.ab.ima").size(), sheet::kPictureFileBytes);
    EXPECT_EQ(readFile("one.ab.txt").size(), 2604);
    EXPECT_FALSE(QFile::exists(path("two.ima")));
}

// A folder whose name ends in a dot and one character must not bend the
// naming rules: both files land in that folder and nothing beside it is
// touched.
TEST_F(FilesTest, SaveInAFolderNamedLikeAFileWritesOnlyInsideIt) {
    ASSERT_TRUE(QDir().mkpath(path("d/photos.x")));
    writeFile("d/photos.txt", "notes\n");
    grid() = diagonal();
    choose(path("d/photos.x/a"));
    form->Bouton_SAVEClick();

    EXPECT_TRUE(services.errors.isEmpty()) << services.errors.join('|').toStdString();
    EXPECT_EQ(readFile("d/photos.x/a.ima").size(), sheet::kPictureFileBytes);
    EXPECT_EQ(readFile("d/photos.x/a.txt").toStdString(), pictureListing(diagonal()));
    EXPECT_EQ(readFile("d/photos.txt"), "notes\n");
    // Listing both folders, hidden entries included, shows that nothing extra was created inside
    // or beside them.
    EXPECT_EQ(QDir(path("d")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"photos.txt", "photos.x"}));
    EXPECT_EQ(QDir(path("d/photos.x")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"a.ima", "a.txt"}));
}

// mkfifo puts a FIFO at the .ima name. The save must show the refusal, leave the FIFO in place and
// write no listing.
TEST_F(FilesTest, SaveOntoAFifoShowsTheErrorBoxAndKeepsIt) {
    const QByteArray fifo = QFile::encodeName(path("pipe.ima"));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0644), 0);
    choose(path("pipe.ima"));
    form->Bouton_SAVEClick();
    EXPECT_EQ(services.errors, QStringList{"Accès au fichier refusé"});
    struct stat st {};
    ASSERT_EQ(::stat(fifo.constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_FALSE(QFile::exists(path("pipe.txt")));
}

// A cancelled SAVE leaves the directory without files and shows no error.
TEST_F(FilesTest, SaveCancelledWritesNothing) {
    cancel();
    form->Bouton_SAVEClick();
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(services.errors.isEmpty());
}

// A name ending in .txt would clash with the listing, so the save is refused with
// kListingClashText and the existing notes stay as they were.
TEST_F(FilesTest, SaveUnderATxtNameIsRefusedAndKeepsTheFormerFile) {
    writeFile("x.txt", "my notes");
    choose(path("x.txt"));
    form->Bouton_SAVEClick();
    EXPECT_EQ(services.errors, QStringList{QString::fromUtf8(kListingClashText)});
    EXPECT_EQ(readFile("x.txt"), "my notes");
}

// A path in a folder that does not exist gives the file-not-found text as the only error.
TEST_F(FilesTest, SaveThatCannotCreateItsFilesSaysWhy) {
    choose(path("no-such-folder/a.ima"));
    form->Bouton_SAVEClick();
    EXPECT_EQ(services.errors, QStringList{"Fichier introuvable"});
}

}  // namespace
}  // namespace vitrolux::testing
