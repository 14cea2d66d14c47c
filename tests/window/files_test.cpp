// SAVE, LOAD and LOAD Image through the form, with a scripted double in
// place of the file dialogs.
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <vector>

#include "window/file_dialogs.h"
#include "files/picture_file.h"
#include "form_fixture.h"
#include "view/grid_painter.h"
#include "view/paint_box.h"
#include "case_name.h"

namespace vitrolux::testing {
namespace {

// Answers each dialog with the next scripted names (an empty list cancels)
// and keeps the settings each dialog was shown with.
class ScriptedDialogs : public FileDialogs {
public:
    // Keeps a copy of the dialog as the form set it up before any answer, so a cancelled dialog is
    // still recorded; on acceptance every scripted name goes into Files but only the first becomes
    // FileName.
    bool Execute(QWidget*, FileDialog& dialog) override {
        seen.push_back(dialog);
        if (answers.isEmpty()) {
            // An unscripted dialog fails the test yet returns false, so the form goes on as if the
            // user had cancelled rather than hanging or crashing.
            ADD_FAILURE() << "a dialog nobody expected";
            return false;
        }
        const QStringList names = answers.takeFirst();
        // An empty scripted list is a cancel: the dialog's Files and FileName are left as they
        // were.
        if (names.isEmpty()) return false;
        dialog.Files = names;
        dialog.FileName = names.first();
        return true;
    }
    QString defaultFolder() override { return folder; }

    // Consumed front first, one list per Execute call, so tests push answers in the order the form
    // will show its dialogs.
    QList<QStringList> answers;
    std::vector<FileDialog> seen;
    QString folder;
};

// Records what Image1 shows each time it is painted.
class ImageWatcher : public QObject {
public:
    // Only paint events are recorded; a label without a pixmap is stored as a null QImage so the
    // count of paints stays exact.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            const QPixmap p = static_cast<QLabel*>(watched)->pixmap();
            shown.push_back(p.isNull() ? QImage() : p.toImage());
        }
        // Returning false lets the label paint as usual, so watching never changes what is shown.
        return false;
    }
    std::vector<QImage> shown;
};

class FilesTest : public FormTest {
protected:
    // Every test starts with an existing default folder inside the temporary directory and the
    // scripted double installed, so no real dialog ever opens.
    FilesTest() {
        dialogs.folder = dir.path() + "/default";
        QDir().mkpath(dialogs.folder);
        form->setFileDialogs(&dialogs);
    }
    // All test files live under the QTemporaryDir, which is removed with the fixture.
    QString path(const QString& name) const { return dir.path() + "/" + name; }

    // Each call scripts one dialog answer; choose gives a single name, cancel an empty list.
    void choose(const QString& name) { dialogs.answers.push_back({name}); }
    void cancel() { dialogs.answers.push_back({}); }

    void writeFile(const QString& name, const QByteArray& bytes) {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray readFile(const QString& name) {
        QFile f(path(name));
        // A missing or unreadable file reads as an empty array, so size checks on files that were
        // never written give 0.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void saveImage(const QString& name, const QImage& image) {
        // Uses Qt's own BMP writer, unlike monoBitmap, which builds its bytes by hand.
        ASSERT_TRUE(image.save(path(name), "BMP")) << name.toStdString();
    }

    // A port with a recording device, opened, its opening writes forgotten.
    RecordingDevice& openPort() {
        // The recorder must be in place before Open_Port so that it captures the port's writes.
        RecordingDevice& device = recordOn(1);
        Open_Port(bench, 1);
        device.writes.clear();
        return device;
    }

    // Shows the window and lets it be exposed, so that repaints really paint.
    void showForm() {
        form->show();
        // Processing events once lets the show and expose go through, so later paint events reach
        // Image1 and ImageWatcher.
        QCoreApplication::processEvents();
    }

    bool cellShownDark(int x, int y) const {
        // Reads the pixel at the centre of the cell's rectangle on the paint box canvas; only pure
        // black counts as dark.
        return form->PaintBox1->canvas().pixelColor(cellRect(x, y).center()) == QColor(0, 0, 0);
    }

    PixelGrid& grid() { return bench.picture.Pixel_Grid; }

    // Paint_Cells is called after the fill so the canvas matches the grid before the action under
    // test runs.
    void fillGrid(std::int32_t value) {
        grid().fill(value);
        form->Paint_Cells();
    }

    QTemporaryDir dir;
    ScriptedDialogs dialogs;
};

// One dark cell per column at row x % kRows, wrapping to the top row once the columns outnumber
// the rows.
PixelGrid diagonal() {
    PixelGrid g{};
    for (int x = 0; x < kColumns; ++x) g[cellIndex(x, x % kRows)] = 1;
    return g;
}

// --- SAVE --------------------------------------------------------------

TEST_F(FilesTest, SaveSetsItsDialogAndWritesPictureAndListing) {
    grid() = diagonal();
    choose(path("a"));
    form->Bouton_SAVEClick();

    ASSERT_EQ(dialogs.seen.size(), 1u);
    const FileDialog& shown = dialogs.seen[0];
    // SAVE shows its dialog with multi-select and must-exist set, and with this pipe-separated
    // filter, as the scripted double records it.
    EXPECT_EQ(shown.Options, FileDialog::ofAllowMultiSelect | FileDialog::ofFileMustExist);
    EXPECT_EQ(shown.Filter, QStringLiteral("Fichiers \"ima\" (*.ima)|*.ima"));
    EXPECT_EQ(shown.InitialDir, dialogs.folder);
    EXPECT_TRUE(services.errors.isEmpty());

    // The .ima file must be exactly pictureFileBytes of the grid, and the .txt beside it exactly
    // pictureListing.
    const std::vector<std::uint8_t> bytes = pictureFileBytes(diagonal());
    EXPECT_EQ(readFile("a.ima"), QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                            static_cast<qsizetype>(bytes.size())));
    EXPECT_EQ(readFile("a.txt").toStdString(), pictureListing(diagonal()));
}

TEST_F(FilesTest, SaveKeepsItsFolderAndLastNameAndTakesTheFirstOfSeveralNames) {
    choose(path("first.bmp"));
    form->Bouton_SAVEClick();
    // The folder the double reports changes after the first show; the second show must still start
    // in the first folder.
    dialogs.folder = path("elsewhere");
    dialogs.answers.push_back({path("one.ab"), path("two.ima")});
    form->Bouton_SAVEClick();

    ASSERT_EQ(dialogs.seen.size(), 2u);
    EXPECT_EQ(dialogs.seen[1].InitialDir, dir.path() + "/default");
    // The dialog remembers the name chosen the first time.
    EXPECT_EQ(dialogs.seen[1].FileName, path("first.bmp"));
    EXPECT_EQ(readFile("first.bmp").size(), 16128);  // x.bmp keeps its name
    EXPECT_EQ(readFile("first.txt").size(), 2604);
    // "one.ab" gets .ima appended rather than having ".ab" replaced, and its listing becomes
    // "one.ab.txt".
    EXPECT_EQ(readFile("one.ab.ima").size(), 16128);
    EXPECT_EQ(readFile("one.ab.txt").size(), 2604);
    // Of several selected names only the first is used.
    EXPECT_FALSE(QFile::exists(path("two.ima")));
}

// A folder whose name ends in a dot and one character must not bend the
// naming rules: both files land in that folder and nothing beside it is
// touched.
TEST_F(FilesTest, SaveInAFolderNamedLikeAFileWritesOnlyInsideIt) {
    // A folder "photos.x" beside an unrelated "photos.txt" checks that the dot in the folder name
    // does not change where the listing goes or overwrite its neighbour.
    ASSERT_TRUE(QDir().mkpath(path("d/photos.x")));
    writeFile("d/photos.txt", "notes\n");
    grid() = diagonal();
    choose(path("d/photos.x/a"));
    form->Bouton_SAVEClick();

    EXPECT_TRUE(services.errors.isEmpty()) << services.errors.join('|').toStdString();
    EXPECT_EQ(readFile("d/photos.x/a.ima").size(), 16128);
    EXPECT_EQ(readFile("d/photos.x/a.txt").toStdString(), pictureListing(diagonal()));
    EXPECT_EQ(readFile("d/photos.txt"), "notes\n");
    // Listing with hidden entries too proves that no stray or temporary file was left in either
    // folder.
    EXPECT_EQ(QDir(path("d")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"photos.txt", "photos.x"}));
    EXPECT_EQ(QDir(path("d/photos.x")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"a.ima", "a.txt"}));
}

TEST_F(FilesTest, SaveOntoAFifoShowsTheErrorBoxAndKeepsIt) {
    const QByteArray fifo = QFile::encodeName(path("pipe.ima"));
    // POSIX mkfifo creates a named pipe where the picture file would go.
    ASSERT_EQ(::mkfifo(fifo.constData(), 0644), 0);
    choose(path("pipe.ima"));
    form->Bouton_SAVEClick();
    EXPECT_EQ(services.errors, QStringList{"Accès au fichier refusé"});
    struct stat st {};
    ASSERT_EQ(::stat(fifo.constData(), &st), 0);
    // The pipe must still be a pipe afterwards, not replaced by a regular file.
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    // After the failed picture write, no listing is written either.
    EXPECT_FALSE(QFile::exists(path("pipe.txt")));
}

TEST_F(FilesTest, SaveCancelledWritesNothing) {
    cancel();
    form->Bouton_SAVEClick();
    // Only regular files are listed; the default folder made by the fixture is a directory and
    // does not count.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(services.errors.isEmpty());
}

TEST_F(FilesTest, SaveUnderATxtNameIsRefusedAndKeepsTheFormerFile) {
    writeFile("x.txt", "my notes");
    choose(path("x.txt"));
    form->Bouton_SAVEClick();
    // A name ending in .txt would make the picture and its listing share a name, so the save stops
    // with this error before touching the file.
    EXPECT_EQ(services.errors, QStringList{QString::fromUtf8(kListingClashText)});
    EXPECT_EQ(readFile("x.txt"), "my notes");
}

TEST_F(FilesTest, SaveThatCannotCreateItsFilesSaysWhy) {
    // The chosen folder does not exist, so the files cannot be created.
    choose(path("no-such-folder/a.ima"));
    form->Bouton_SAVEClick();
    EXPECT_EQ(services.errors, QStringList{"Fichier introuvable"});
}

// --- LOAD --------------------------------------------------------------

TEST_F(FilesTest, LoadSendsAndRepaintsTheSavedPicture) {
    grid() = diagonal();
    choose(path("d.ima"));
    form->Bouton_SAVEClick();
    // Clearing the grid after the save means a grid equal to diagonal() afterwards can only have
    // come from the file.
    fillGrid(0);
    // The port is opened after the save, so every recorded write comes from the load.
    RecordingDevice& device = openPort();

    choose(path("d.ima"));
    form->LedButton3Click();

    ASSERT_EQ(dialogs.seen.size(), 2u);
    const FileDialog& shown = dialogs.seen[1];
    EXPECT_EQ(shown.Filter, QStringLiteral("Fichiers \"images\" (*.ima)|*.ima"));
    // LOAD shows its dialog with the default options, unlike SAVE.
    EXPECT_EQ(shown.Options, FileDialog::kDefaultOptions);
    EXPECT_EQ(shown.InitialDir, dialogs.folder);
    EXPECT_TRUE(services.errors.isEmpty());
    EXPECT_EQ(grid(), diagonal());
    EXPECT_FALSE(device.dataWrites().empty()) << "no upload";
    Picture packed;
    packed.Pixel_Grid = diagonal();
    // Packing a copy of the expected grid gives the LCD memory the load should have left in the
    // bench's picture.
    Pack_Pixel_Grid(packed);
    EXPECT_EQ(bench.picture.LCD_Ram, packed.LCD_Ram);
    // The repaint is checked on the canvas: a cell on the diagonal is dark, its neighbour below is
    // light.
    EXPECT_TRUE(cellShownDark(5, 5));
    EXPECT_FALSE(cellShownDark(5, 6));
}

struct FailedLoad {
    const char* name;
    // Any non-negative count writes a file of that many bytes, each 1.
    int bytes;  // -1: no such file
    const char* text;
};

// Gives gtest a short readable name for each case in failure messages.
void PrintTo(const FailedLoad& c, std::ostream* os) { *os << c.name; }

class FilesLoadFails : public FilesTest, public ::testing::WithParamInterface<FailedLoad> {};

TEST_P(FilesLoadFails, ShowsItsTextAndChangesNothing) {
    const FailedLoad& c = GetParam();
    if (c.bytes >= 0) writeFile(c.name, QByteArray(c.bytes, '\1'));
    // The grid is made all dark first, so a partial load would show up as light cells.
    fillGrid(1);
    RecordingDevice& device = openPort();
    // A snapshot of the LCD memory before the load; a failed load must leave it byte for byte the
    // same.
    const LcdRam ram = bench.picture.LCD_Ram;

    choose(path(c.name));
    form->LedButton3Click();

    EXPECT_EQ(services.errors, QStringList{QString::fromUtf8(c.text)});
    PixelGrid allDark;
    allDark.fill(1);
    EXPECT_EQ(grid(), allDark);
    EXPECT_EQ(bench.picture.LCD_Ram, ram);
    // No write of any kind reaches the device, not only no data writes.
    EXPECT_TRUE(device.writes.empty());
}

// A missing file, a 100-byte file and an empty file each fail with their own message.
INSTANTIATE_TEST_SUITE_P(Files, FilesLoadFails,
                         ::testing::Values(FailedLoad{"missing.ima", -1, "Erreur E/S 103"},
                                           FailedLoad{"hundred.ima", 100,
                                                      "Lecture au-delà de la fin de fichier"},
                                           FailedLoad{"empty.ima", 0,
                                                      "Lecture au-delà de la fin de fichier"}),
    ::vitrolux::testing::CaseName{});

TEST_F(FilesTest, LoadCancelledChangesNothing) {
    fillGrid(1);
    cancel();
    form->LedButton3Click();
    EXPECT_TRUE(services.errors.isEmpty());
    // Only the first cell is checked; it stays dark because nothing was loaded.
    EXPECT_EQ(grid()[0], 1);
}

// --- LOAD Image --------------------------------------------------------

// A one-bit BMP file written byte by byte: palette entry 0 `light`, 1 `dark`.
QByteArray monoBitmap(int w, int h, QRgb dark, QRgb light, bool (*isDark)(int, int)) {
    // Each row is padded to a multiple of four bytes: for w = 84, (84 + 31) / 32 * 4 = 3 * 4 = 12
    // bytes.
    const int rowBytes = (w + 31) / 32 * 4;
    // 14-byte file header, 40-byte info header and a two-entry palette of 4 bytes each, so pixels
    // start at byte 62; for 84 x 48 the file is 62 + 12 * 48 = 638 bytes.
    QByteArray b(14 + 40 + 8 + rowBytes * h, '\0');
    // Writes v little-endian over n bytes starting at offset at.
    auto put = [&b](int at, quint32 v, int n) {
        for (int k = 0; k < n; ++k) b[at + k] = char((v >> (8 * k)) & 0xFF);
    };
    b[0] = 'B';
    b[1] = 'M';
    // Total file size, followed by the offset of the pixel data.
    put(2, quint32(b.size()), 4);
    put(10, 14 + 40 + 8, 4);
    put(14, 40, 4);
    put(18, quint32(w), 4);
    put(22, quint32(h), 4);  // bottom-up
    // One plane and one bit a pixel.
    put(26, 1, 2);
    put(28, 1, 2);
    put(54, light & 0xFFFFFF, 4);  // blue, green, red, 0
    put(58, dark & 0xFFFFFF, 4);
    // A positive height stores rows bottom-up, so picture row y lands at stored row h - 1 - y; the
    // leftmost pixel of each byte is its highest bit.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (isDark(x, y)) b[62 + (h - 1 - y) * rowBytes + x / 8] |= char(0x80 >> (x % 8));
    return b;
}

// Dark where (3x + 5y) mod 7 is 0, 1 or 2: (0,0) gives 0 and is dark, (1,0) gives 3 and is light,
// (0,1) gives 5 and is light.
bool checker(int x, int y) { return (x * 3 + y * 5) % 7 < 3; }

TEST_F(FilesTest, ImportMapsABlackAndWhiteBitmapPixelForPixelWithoutUpload) {
    writeFile("bw.bmp", monoBitmap(84, 48, qRgb(0, 0, 0), qRgb(255, 255, 255), checker));
    fillGrid(0);
    RecordingDevice& device = openPort();
    showForm();
    // Installed only after showForm, so every paint it records comes from the import.
    ImageWatcher watcher;
    form->Image1->installEventFilter(&watcher);

    choose(path("bw.bmp"));
    form->Load_ImageClick();

    ASSERT_EQ(dialogs.seen.size(), 1u);
    EXPECT_EQ(dialogs.seen[0].Filter, QStringLiteral("Image au format bmp (*.bmp)|*.bmp"));
    EXPECT_EQ(dialogs.seen[0].InitialDir, dialogs.folder);
    EXPECT_TRUE(services.errors.isEmpty());
    // Every cell must match the bitmap pixel at the same place, in the grid and, except for the
    // cursor cell, on the canvas.
    for (int x = 0; x < kColumns; ++x)
        for (int y = 0; y < kRows; ++y) {
            ASSERT_EQ(grid()[cellIndex(x, y)], checker(x, y) ? 1 : 0) << x << "," << y;
            if (x != 0 || y != 0) {  // the cursor cell is lime
                ASSERT_EQ(cellShownDark(x, y), checker(x, y)) << x << "," << y;
            }
        }
    // The import changes the grid and the display but sends nothing to the opened port.
    EXPECT_TRUE(device.writes.empty()) << "the import must not upload";
    EXPECT_FALSE(watcher.shown.empty()) << "Image1 was not repainted with the loaded picture";
    // The last pixmap shown keeps the bitmap's full 84 x 48 size.
    const QImage final = form->Image1->pixmap().toImage();
    EXPECT_EQ(final.size(), QSize(84, 48));
}

TEST_F(FilesTest, ImportShowsThePictureAsLoadedThenInTwoLevels) {
    QImage grey(84, 48, QImage::Format_RGB32);
    // Filled with a mid grey, with one lighter pixel at (0,0) that must come out white.
    grey.fill(qRgb(100, 100, 100));  // dark grey: black in two levels
    grey.setPixel(0, 0, qRgb(200, 200, 200));
    saveImage("grey.bmp", grey);
    showForm();
    ImageWatcher watcher;
    form->Image1->installEventFilter(&watcher);

    choose(path("grey.bmp"));
    form->Load_ImageClick();

    ASSERT_FALSE(watcher.shown.empty());
    // The first paint after the import shows the picture unchanged, still grey.
    EXPECT_EQ(watcher.shown.front().pixel(5, 5), qRgb(100, 100, 100));
    const QImage final = form->Image1->pixmap().toImage();
    // The pixmap finally left in Image1 is reduced to black and white, and the grid follows it.
    EXPECT_EQ(QColor(final.pixel(5, 5)), QColor(0, 0, 0));
    EXPECT_EQ(QColor(final.pixel(0, 0)), QColor(255, 255, 255));
    EXPECT_EQ(grid()[cellIndex(5, 5)], 1);
    EXPECT_EQ(grid()[cellIndex(0, 0)], 0);
}

TEST_F(FilesTest, ImportOfALargerBitmapTakesItsTopLeftCorner) {
    QImage big(300, 200, QImage::Format_RGB32);
    big.fill(qRgb(0, 0, 0));
    // Black where x + y is even, white where it is odd, so the grid shows whether the import
    // starts at the top-left pixel.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x)
            if ((x + y) % 2) big.setPixel(x, y, qRgb(255, 255, 255));
    saveImage("big.bmp", big);
    choose(path("big.bmp"));
    form->Load_ImageClick();
    for (int x = 0; x < kColumns; ++x)
        for (int y = 0; y < kRows; ++y)
            ASSERT_EQ(grid()[cellIndex(x, y)], (x + y) % 2 ? 0 : 1) << x << "," << y;
}

TEST_F(FilesTest, ImportOfASmallerBitmapLeavesTheRestLight) {
    QImage small(40, 20, QImage::Format_RGB32);
    small.fill(qRgb(0, 0, 0));
    saveImage("small.bmp", small);
    // The grid starts all dark, so cells outside the 40 x 20 bitmap must be cleared to light by
    // the import.
    fillGrid(1);
    choose(path("small.bmp"));
    form->Load_ImageClick();
    for (int x = 0; x < kColumns; ++x)
        for (int y = 0; y < kRows; ++y)
            ASSERT_EQ(grid()[cellIndex(x, y)], x < 40 && y < 20 ? 1 : 0) << x << "," << y;
    // A cell outside the bitmap is light on the canvas too.
    EXPECT_FALSE(cellShownDark(50, 30));
}

TEST_F(FilesTest, ImportOfAOneBitDarkBluePaletteIsAllLight) {
    // The dark palette entry is a dark blue instead of black.
    writeFile("blue.bmp", monoBitmap(84, 48, qRgb(0, 0, 128), qRgb(255, 255, 255), checker));
    fillGrid(1);
    choose(path("blue.bmp"));
    form->Load_ImageClick();
    EXPECT_TRUE(services.errors.isEmpty());
    // Even the pixels drawn with the blue entry become light cells.
    EXPECT_EQ(grid(), PixelGrid{});
    // Left at one bit a pixel with its own palette.
    const QImage shown = form->Image1->pixmap().toImage();
    // Pixel (0,0) is dark in checker, so it uses the blue entry; Image1 shows it in that blue, not
    // converted to black.
    EXPECT_EQ(QColor(shown.pixel(0, 0)), QColor(0, 0, 128));
}

// The inverse of checker, for bitmaps whose palette puts black at entry 0.
bool notChecker(int x, int y) { return !checker(x, y); }

// Palette entry 0 black: a decoder that leaves missing rows at index 0
// would show them dark.
TEST_F(FilesTest, ImportOfACutBitmapLeavesTheMissingRowsLight) {
    // White is entry 1 here, so the set bits are the light pixels and the cleared bits, entry 0,
    // are black.
    QByteArray bytes = monoBitmap(84, 48, qRgb(255, 255, 255), qRgb(0, 0, 0), notChecker);
    // 38 rows of 12 bytes remain; stored bottom-up, they are rows 47 down to 10, so rows 0 to 9
    // are gone.
    bytes.truncate(62 + 38 * 12);  // bottom-up: the top 10 rows are cut off
    writeFile("cut.bmp", bytes);
    fillGrid(1);
    choose(path("cut.bmp"));
    form->Load_ImageClick();
    EXPECT_TRUE(services.errors.isEmpty()) << services.errors.join('|').toStdString();
    // Rows 10 and below follow checker; the ten missing top rows must be light, not taken as entry
    // 0.
    for (int x = 0; x < kColumns; ++x)
        for (int y = 0; y < kRows; ++y)
            ASSERT_EQ(grid()[cellIndex(x, y)], y >= 10 && checker(x, y) ? 1 : 0) << x << "," << y;
    const QImage shown = form->Image1->pixmap().toImage();
    // A pixel in a missing row shows white in the displayed image.
    EXPECT_EQ(QColor(shown.pixel(3, 3)), QColor(255, 255, 255));
}

TEST_F(FilesTest, ImportOfLargeBitmapsTakesTheirCorner) {
    // 5000 x 4000 is about 2.5 MB of pixels, 628 bytes a row; 40000 x 48 has 5000-byte rows.
    for (const QSize size : {QSize(5000, 4000), QSize(40000, 48)}) {
        SCOPED_TRACE(size.width());
        writeFile("large.bmp", monoBitmap(size.width(), size.height(), qRgb(0, 0, 0),
                                          qRgb(255, 255, 255), checker));
        // The grid is cleared before each size, so every pass proves its own import.
        fillGrid(0);
        choose(path("large.bmp"));
        form->Load_ImageClick();
        EXPECT_TRUE(services.errors.isEmpty()) << services.errors.join('|').toStdString();
        for (int x = 0; x < kColumns; ++x)
            for (int y = 0; y < kRows; ++y)
                ASSERT_EQ(grid()[cellIndex(x, y)], checker(x, y) ? 1 : 0) << x << "," << y;
        // Whatever the bitmap's size, Image1 ends up showing only an 84 x 48 picture.
        EXPECT_EQ(form->Image1->pixmap().size(), QSize(84, 48));
    }
}

TEST_F(FilesTest, ImportOfAnOs2BitmapWithAShortPaletteGivesTheRightPicture) {
    const QString corpus = QStringLiteral(VITROLUX_CORPUS_DIR "/bmpsuite/");
    // Fails at once if the corpus folder is missing, rather than reporting misleading grid
    // differences.
    ASSERT_TRUE(QFile::exists(corpus + "q/pal8os2sp.bmp")) << corpus.toStdString();
    choose(corpus + "g/pal8os2.bmp");
    form->Load_ImageClick();
    // The grid from the full-palette file is the reference.
    const PixelGrid full = grid();
    choose(corpus + "q/pal8os2sp.bmp");
    form->Load_ImageClick();
    EXPECT_TRUE(services.errors.isEmpty());
    int differ = 0;
    // Counts the cells where the short-palette import differs from the full-palette one.
    for (int i = 0; i < kCells; ++i) differ += grid()[i] != full[i];
    EXPECT_EQ(differ, 0);
    // A reference that was all light would make the equality above prove nothing.
    EXPECT_NE(full, PixelGrid{});
}

QByteArray withDataOffset(QByteArray bytes, quint32 offset) {
    // Overwrites the little-endian pixel-data offset at bytes 10 to 13, the field monoBitmap sets
    // to 62.
    for (int k = 0; k < 4; ++k) bytes[10 + k] = char((offset >> (8 * k)) & 0xFF);
    return bytes;
}

struct FailedImport {
    const char* name;
    QByteArray bytes;  // null: no such file
    // The message may hold %1, replaced by the full path of the chosen file before comparing.
    const char* text;  // %1 stands for the full path
};

QByteArray hugeBitmapHeader() {
    // Only the 14-byte file header and 40-byte info header, with no pixel data at all.
    QByteArray b(14 + 40, '\0');
    b[0] = 'B';
    b[1] = 'M';
    b[14] = 40;
    // 100000 x 100000 at 24 bits a pixel.
    const quint32 side = 100000;
    for (int k = 0; k < 4; ++k) {
        b[18 + k] = char((side >> (8 * k)) & 0xFF);
        b[22 + k] = char((side >> (8 * k)) & 0xFF);
    }
    // One plane and 24 bits a pixel, so the header promises far more bytes than the file holds.
    b[26] = 1;
    b[28] = 24;
    return b;
}

void PrintTo(const FailedImport& c, std::ostream* os) { *os << c.name; }

class FilesImportFails : public FilesTest, public ::testing::WithParamInterface<FailedImport> {};

TEST_P(FilesImportFails, ShowsItsTextAndKeepsGridAndImage) {
    const FailedImport& c = GetParam();
    if (!c.bytes.isNull()) writeFile(c.name, c.bytes);
    // Something already imported, so that Image1 has a picture to keep.
    writeFile("before.bmp", monoBitmap(84, 48, qRgb(0, 0, 0), qRgb(255, 255, 255), checker));
    // A successful import first, so Image1 holds a pixmap the failed import must leave alone.
    choose(path("before.bmp"));
    form->Load_ImageClick();
    // Replaces the checker grid from that import with all dark, which the failing import must
    // keep.
    fillGrid(1);
    // The cache key identifies the pixmap itself, so an equal key after the failure shows Image1
    // was not given a new pixmap.
    const qint64 shownBefore = form->Image1->pixmap().cacheKey();

    choose(path(c.name));
    form->Load_ImageClick();

    // arg() fills %1 with the full path; messages without %1 come through unchanged.
    EXPECT_EQ(services.errors, QStringList{QString::fromUtf8(c.text).arg(path(c.name))});
    PixelGrid allDark;
    allDark.fill(1);
    EXPECT_EQ(grid(), allDark);
    EXPECT_EQ(form->Image1->pixmap().cacheKey(), shownBefore);
}

// Extension errors come first: a missing .png fails the same way as an existing one, and a name
// without a dot reports "(.)". The last case sets the pixel data 100 bytes past the end of a
// 638-byte file.
INSTANTIATE_TEST_SUITE_P(
    Files, FilesImportFails,
    ::testing::Values(
        FailedImport{"picture.png", QByteArray("\x89PNG"), "Extension de fichier graphique inconnue (.png)"},
        FailedImport{"missing.png", QByteArray(), "Extension de fichier graphique inconnue (.png)"},
        FailedImport{"noext", QByteArray("BM"), "Extension de fichier graphique inconnue (.)"},
        FailedImport{"missing.bmp", QByteArray(), "Impossible d'ouvrir le fichier %1"},
        FailedImport{"folder.bmp", QByteArray(), "Impossible d'ouvrir le fichier %1"},
        FailedImport{"text.bmp", QByteArray("Just some text, not a bitmap at all."),
                     "Image bitmap incorrecte"},
        FailedImport{"short.bmp", QByteArray("BM\0\0\0", 5), "Erreur de lecture du flux"},
        FailedImport{"header.bmp", QByteArray("BM\0\0\0\0\0\0\0\0\0\0\0\0", 14),
                     "Image bitmap incorrecte"},
        FailedImport{"huge.bmp", hugeBitmapHeader(), "Image bitmap incorrecte"},
        FailedImport{"offset.bmp",
                     withDataOffset(monoBitmap(84, 48, qRgb(0, 0, 0), qRgb(255, 255, 255), checker),
                                    62 + 12 * 48 + 100),
                     "Image bitmap incorrecte"}),
    [](const ::testing::TestParamInfo<FailedImport>& row) {
        // gtest case names allow only letters, digits and underscores, so each dot in the file
        // name becomes an underscore.
        QString n = QString::fromLatin1(row.param.name);
        n.replace('.', '_');
        return n.toStdString();
    });

TEST_F(FilesTest, ImportOfAFolderIsAFileThatCannotBeOpened) {
    // A directory named like a bitmap cannot be opened as a file and gives the open error with its
    // full path.
    ASSERT_TRUE(QDir().mkpath(path("dir.bmp")));
    choose(path("dir.bmp"));
    form->Load_ImageClick();
    EXPECT_EQ(services.errors, QStringList{"Impossible d'ouvrir le fichier " + path("dir.bmp")});
}

struct LightImport {
    const char* name;
    QByteArray bytes;
};

void PrintTo(const LightImport& c, std::ostream* os) { *os << c.name; }

class FilesImportLight : public FilesTest, public ::testing::WithParamInterface<LightImport> {};

// An empty bitmap, an icon and a metafile load without error; each leaves
// Image1 empty (an icon or metafile gives way to an empty bitmap) and the
// grid light.
TEST_P(FilesImportLight, LeavesALightGridAndAnEmptyImage) {
    writeFile(GetParam().name, GetParam().bytes);
    // The grid starts all dark so that a light grid afterwards shows the import cleared it.
    fillGrid(1);
    choose(path(GetParam().name));
    form->Load_ImageClick();
    EXPECT_TRUE(services.errors.isEmpty()) << services.errors.join('|').toStdString();
    EXPECT_EQ(grid(), PixelGrid{});
    // Image1 has no pixmap at all afterwards.
    EXPECT_TRUE(form->Image1->pixmap().isNull());
    EXPECT_FALSE(cellShownDark(0, 0));
}

// The corpus's icon, or one of ours like it where the corpus is absent.
QByteArray iconBytes() {
    // Uses the corpus icon when it can be read.
    QFile f(QStringLiteral(VITROLUX_CORPUS_DIR "/other/black_and_white.ico"));
    if (f.open(QIODevice::ReadOnly)) return f.readAll();
    // Otherwise builds a 32 x 32 icon of 4-pixel black and white squares.
    QImage icon(32, 32, QImage::Format_ARGB32);
    icon.fill(Qt::white);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if ((x / 4 + y / 4) % 2 == 0) icon.setPixel(x, y, qRgb(0, 0, 0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Written by Qt's own icon writer into memory.
    icon.save(&buffer, "ico");
    return bytes;
}

// Upper-case extensions are included to show extensions are matched regardless of case.
INSTANTIATE_TEST_SUITE_P(Files, FilesImportLight,
                         ::testing::Values(LightImport{"empty.bmp", QByteArray("")},
                                           LightImport{"icon.ICO", iconBytes()},
                                           LightImport{"broken.ico", QByteArray("xx")},
                                           LightImport{"drawing.wmf", QByteArray("\xd7\xcd\xc6\x9a")},
                                           LightImport{"drawing.EMF", QByteArray(" EMF")}),
    ::vitrolux::testing::CaseName{});

TEST_F(FilesTest, ImportCancelledChangesNothing) {
    fillGrid(1);
    cancel();
    form->Load_ImageClick();
    EXPECT_TRUE(services.errors.isEmpty());
    EXPECT_EQ(grid()[0], 1);
    // No import ever took place, so Image1 still has no pixmap.
    EXPECT_TRUE(form->Image1->pixmap().isNull());
}

TEST_F(FilesTest, ImportSharesTheOpenDialogWithTheLoad) {
    // LOAD and LOAD Image use one open dialog: the name left by the load appears when the import
    // shows it.
    choose(path("some.ima"));
    form->LedButton3Click();  // fails, but the dialog keeps the name
    dialogs.folder = path("elsewhere");
    cancel();
    form->Load_ImageClick();
    ASSERT_EQ(dialogs.seen.size(), 2u);
    EXPECT_EQ(dialogs.seen[1].FileName, path("some.ima"));
    // The initial folder stays the one from the first show even though the reported folder
    // changed.
    EXPECT_EQ(dialogs.seen[1].InitialDir, dir.path() + "/default");
    // The filter is switched to bitmaps for the import.
    EXPECT_EQ(dialogs.seen[1].Filter, QStringLiteral("Image au format bmp (*.bmp)|*.bmp"));
}

// --- Qt's dialogs --------------------------------------------------------

TEST(QtNameFilters, PairsBecomeQtFilters) {
    // A description with its own parentheses is kept as it is; the pattern after the pipe is
    // dropped.
    EXPECT_EQ(qtNameFilters(QStringLiteral("Fichiers \"ima\" (*.ima)|*.ima")),
              QStringList{QStringLiteral("Fichiers \"ima\" (*.ima)")});
    // A description without parentheses gets its patterns appended, with semicolons turned into
    // spaces.
    EXPECT_EQ(qtNameFilters(QStringLiteral("Texte|*.txt;*.log|Tout (*.*)|*.*")),
              (QStringList{QStringLiteral("Texte (*.txt *.log)"), QStringLiteral("Tout (*.*)")}));
    // An empty filter string gives no name filters.
    EXPECT_TRUE(qtNameFilters(QString()).isEmpty());
}

// What a modal QFileDialog was shown with.
struct DialogAnswer {
    QStringList nameFilters;
    QString directory;
    QFileDialog::AcceptMode acceptMode{};
    // Starts true, so if the timer lambda never ran the later EXPECT_FALSE fails instead of
    // passing silently.
    bool confirmsOverwrite = true;
};

TEST(QtFileDialogsTest, SaveDialogTakesANewNameWithoutAskingAndKeepsIt) {
    QTemporaryDir dir;
    QtFileDialogs dialogs;
    FileDialog save(FileDialog::Kind::Save);
    save.Filter = QStringLiteral("Fichiers \"ima\" (*.ima)|*.ima");
    save.Options = FileDialog::ofAllowMultiSelect | FileDialog::ofFileMustExist;
    save.InitialDir = dir.path();

    DialogAnswer seen;
    // A zero-delay timer fires once the modal dialog's own event loop is running, which is how the
    // test reaches the box while Execute is blocked.
    QTimer::singleShot(0, [&seen, &dir] {
        auto* box = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // An ASSERT here only leaves the lambda, not the test.
        ASSERT_NE(box, nullptr);
        seen.nameFilters = box->nameFilters();
        seen.directory = box->directory().absolutePath();
        seen.acceptMode = box->acceptMode();
        seen.confirmsOverwrite = !box->testOption(QFileDialog::DontConfirmOverwrite);
        box->selectFile(dir.path() + "/new");
        // Invoked by name as a slot, accepting the dialog as if the user had pressed its button.
        QMetaObject::invokeMethod(box, "accept");
    });
    // Blocks until the lambda accepts the dialog.
    ASSERT_TRUE(dialogs.Execute(nullptr, save));

    EXPECT_EQ(seen.nameFilters, QStringList{QStringLiteral("Fichiers \"ima\" (*.ima)")});
    EXPECT_EQ(seen.directory, QDir(dir.path()).absolutePath());
    EXPECT_EQ(seen.acceptMode, QFileDialog::AcceptSave);
    EXPECT_FALSE(seen.confirmsOverwrite);
    EXPECT_EQ(save.FileName, dir.path() + "/new");  // no extension added
    // A single entry in Files, even with multi-select in the options.
    EXPECT_EQ(save.Files, QStringList{dir.path() + "/new"});
}

TEST(QtFileDialogsTest, OpenDialogCancelledKeepsTheLastName) {
    QtFileDialogs dialogs;
    FileDialog open(FileDialog::Kind::Open);
    open.FileName = QStringLiteral("/tmp/last.ima");
    QFileDialog::FileMode mode{};
    // Reads the file mode and rejects, as if the user had cancelled.
    QTimer::singleShot(0, [&mode] {
        auto* box = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        mode = box->fileMode();
        box->reject();
    });
    EXPECT_FALSE(dialogs.Execute(nullptr, open));
    EXPECT_EQ(mode, QFileDialog::AnyFile);  // one name, no must-exist test
    // The cancel leaves the name set before the dialog was shown.
    EXPECT_EQ(open.FileName, QStringLiteral("/tmp/last.ima"));
}

// HOME points at a scratch folder for the length of a test.
class ScratchHome {
public:
    // Both variables are read before being overwritten; dir is declared first, so it already
    // exists when the body uses its path.
    ScratchHome() : old_(qgetenv("HOME")), oldXdg_(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("HOME", dir.path().toLocal8Bit());
        // Points the config home inside the scratch folder too, so the user folders are not read
        // from the real user's settings.
        qputenv("XDG_CONFIG_HOME", (dir.path() + "/.config").toLocal8Bit());
    }
    ~ScratchHome() {
        qputenv("HOME", old_);
        // A variable that was absent beforehand is removed again rather than set to an empty
        // value.
        if (oldXdg_.isNull()) qunsetenv("XDG_CONFIG_HOME");
        else qputenv("XDG_CONFIG_HOME", oldXdg_);
    }
    QTemporaryDir dir;

private:
    QByteArray old_;
    QByteArray oldXdg_;
};

TEST(QtFileDialogsTest, DefaultFolderIsCreatedInPicturesOrFallsBackToHome) {
    {
        ScratchHome home;
        // The default folder lies under Pictures in the home folder and is created by the call
        // itself.
        EXPECT_EQ(QtFileDialogs().defaultFolder(), home.dir.path() + "/Pictures/Vitrolux");
        EXPECT_TRUE(QDir(home.dir.path() + "/Pictures/Vitrolux").exists());
    }
    {
        ScratchHome home;
        // A plain file named Pictures stops the folder from being created.
        QFile blocker(home.dir.path() + "/Pictures");  // a file where the folder would go
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // When the folder cannot be made, the home folder itself is returned.
        EXPECT_EQ(QtFileDialogs().defaultFolder(), home.dir.path());
    }
}

}  // namespace
}  // namespace vitrolux::testing
