// LOAD Image through the form: what a bitmap becomes on the grid and in
// Image1, without upload.
#include <QEvent>
#include <QLabel>
#include <QPixmap>

#include "files_fixture.h"

namespace vitrolux::testing {
namespace {

// Records what Image1 shows each time it is painted.
class ImageWatcher : public QObject {
public:
    // Copies Image1's pixmap on each paint; a null pixmap is recorded as a null image. Returning
    // false lets the label go on painting normally.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            // The cast holds because the filter is installed only on Image1, which is a QLabel.
            const QPixmap p = static_cast<QLabel*>(watched)->pixmap();
            shown.push_back(p.isNull() ? QImage() : p.toImage());
        }
        return false;
    }
    std::vector<QImage> shown;
};

TEST_F(FilesTest, ImportMapsABlackAndWhiteBitmapPixelForPixelWithoutUpload) {
    writeFile("bw.bmp", monoBitmap(84, 48, qRgb(0, 0, 0), qRgb(255, 255, 255), checker));
    fillGrid(0);
    RecordingDevice& device = openPort();
    // The form must be shown for paint events to reach the watcher.
    showForm();
    ImageWatcher watcher;
    form->Image1->installEventFilter(&watcher);

    choose(path("bw.bmp"));
    form->Load_ImageClick();

    ASSERT_EQ(dialogs.seen.size(), 1u);
    EXPECT_EQ(dialogs.seen[0].Filter, QStringLiteral("Image au format bmp (*.bmp)|*.bmp"));
    // On first use the dialog opens in the fake dialog's own folder.
    EXPECT_EQ(dialogs.seen[0].InitialDir, dialogs.folder);
    EXPECT_TRUE(services.errors.isEmpty());
    for (int x = 0; x < kColumns; ++x)
        for (int y = 0; y < kRows; ++y) {
            // The checker function gives dark cells as 1 and light cells as 0.
            ASSERT_EQ(grid()[cellIndex(x, y)], checker(x, y) ? 1 : 0) << x << "," << y;
            if (x != 0 || y != 0) {  // the cursor cell is lime
                ASSERT_EQ(cellShownDark(x, y), checker(x, y)) << x << "," << y;
            }
        }
    EXPECT_TRUE(device.writes.empty()) << "the import must not upload";
    EXPECT_FALSE(watcher.shown.empty()) << "Image1 was not repainted with the loaded picture";
    const QImage final = form->Image1->pixmap().toImage();
    // Image1 keeps the bitmap's own 84 x 48 size.
    EXPECT_EQ(final.size(), QSize(84, 48));
}

TEST_F(FilesTest, ImportShowsThePictureAsLoadedThenInTwoLevels) {
    QImage grey(84, 48, QImage::Format_RGB32);
    grey.fill(qRgb(100, 100, 100));  // dark grey: black in two levels
    grey.setPixel(0, 0, qRgb(200, 200, 200));
    saveImage("grey.bmp", grey);
    showForm();
    ImageWatcher watcher;
    form->Image1->installEventFilter(&watcher);

    choose(path("grey.bmp"));
    form->Load_ImageClick();

    ASSERT_FALSE(watcher.shown.empty());
    // The first paint shows the file's grey as it was loaded. Image1 then ends in two levels: grey
    // 100 becomes black and grey 200 becomes white, and the grid follows.
    EXPECT_EQ(watcher.shown.front().pixel(5, 5), qRgb(100, 100, 100));
    const QImage final = form->Image1->pixmap().toImage();
    EXPECT_EQ(QColor(final.pixel(5, 5)), QColor(0, 0, 0));
    EXPECT_EQ(QColor(final.pixel(0, 0)), QColor(255, 255, 255));
    EXPECT_EQ(grid()[cellIndex(5, 5)], 1);
    EXPECT_EQ(grid()[cellIndex(0, 0)], 0);
}

TEST_F(FilesTest, ImportOfALargerBitmapTakesItsTopLeftCorner) {
    // The picture is black where x + y is even. Only its top-left 84 x 48 corner reaches the grid,
    // so cells with an even sum are dark.
    QImage big(300, 200, QImage::Format_RGB32);
    big.fill(qRgb(0, 0, 0));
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
    // The grid starts dark, so cells outside the 40 x 20 picture prove that the import clears
    // them.
    fillGrid(1);
    choose(path("small.bmp"));
    form->Load_ImageClick();
    for (int x = 0; x < kColumns; ++x)
        for (int y = 0; y < kRows; ++y)
            ASSERT_EQ(grid()[cellIndex(x, y)], x < 40 && y < 20 ? 1 : 0) << x << "," << y;
    EXPECT_FALSE(cellShownDark(50, 30));
}

TEST_F(FilesTest, ImportOfAOneBitDarkBluePaletteIsAllLight) {
    // A dark blue (0, 0, 128) dark entry still counts as light, so the whole grid ends light while
    // Image1 keeps that blue.
    writeFile("blue.bmp", monoBitmap(84, 48, qRgb(0, 0, 128), qRgb(255, 255, 255), checker));
    fillGrid(1);
    choose(path("blue.bmp"));
    form->Load_ImageClick();
    EXPECT_TRUE(services.errors.isEmpty());
    EXPECT_EQ(grid(), PixelGrid{});
    // Left at one bit a pixel with its own palette.
    const QImage shown = form->Image1->pixmap().toImage();
    EXPECT_EQ(QColor(shown.pixel(0, 0)), QColor(0, 0, 128));
}

bool notChecker(int x, int y) { return !checker(x, y); }

// Palette entry 0 black: a decoder that leaves missing rows at index 0
// would show them dark.
TEST_F(FilesTest, ImportOfACutBitmapLeavesTheMissingRowsLight) {
    QByteArray bytes = monoBitmap(84, 48, qRgb(255, 255, 255), qRgb(0, 0, 0), notChecker);
    // The 62 header bytes are 14 + 40 + an 8-byte palette. An 84-pixel row at one bit a pixel
    // takes 11 bytes, padded to 12. Keeping 38 rows gives 62 + 456 = 518 bytes, and since the rows
    // are stored bottom-up, rows 10 to 47 survive.
    bytes.truncate(62 + 38 * 12);  // bottom-up: the top 10 rows are cut off
    writeFile("cut.bmp", bytes);
    fillGrid(1);
    choose(path("cut.bmp"));
    form->Load_ImageClick();
    EXPECT_TRUE(services.errors.isEmpty()) << services.errors.join('|').toStdString();
    for (int x = 0; x < kColumns; ++x)
        for (int y = 0; y < kRows; ++y)
            ASSERT_EQ(grid()[cellIndex(x, y)], y >= 10 && checker(x, y) ? 1 : 0) << x << "," << y;
    const QImage shown = form->Image1->pixmap().toImage();
    // Pixel (3, 3) lies in a cut-off row, so it shows white rather than palette entry 0.
    EXPECT_EQ(QColor(shown.pixel(3, 3)), QColor(255, 255, 255));
}

TEST_F(FilesTest, ImportOfLargeBitmapsTakesTheirCorner) {
    // Each size overwrites large.bmp, and SCOPED_TRACE tags failures with the width. A 40000-pixel
    // row takes 5000 bytes at one bit a pixel.
    for (const QSize size : {QSize(5000, 4000), QSize(40000, 48)}) {
        SCOPED_TRACE(size.width());
        writeFile("large.bmp", monoBitmap(size.width(), size.height(), qRgb(0, 0, 0),
                                          qRgb(255, 255, 255), checker));
        fillGrid(0);
        choose(path("large.bmp"));
        form->Load_ImageClick();
        EXPECT_TRUE(services.errors.isEmpty()) << services.errors.join('|').toStdString();
        for (int x = 0; x < kColumns; ++x)
            for (int y = 0; y < kRows; ++y)
                ASSERT_EQ(grid()[cellIndex(x, y)], checker(x, y) ? 1 : 0) << x << "," << y;
        // Whatever the file's size, Image1 shows only the 84 x 48 corner.
        EXPECT_EQ(form->Image1->pixmap().size(), QSize(84, 48));
    }
}

TEST_F(FilesTest, ImportOfAnOs2BitmapWithAShortPaletteGivesTheRightPicture) {
    const QString corpus = QStringLiteral(VITROLUX_CORPUS_DIR "/bmpsuite/");
    // Only the q file's presence is checked before running. The test is skipped rather than failed
    // when it is absent.
    if (!QFile::exists(corpus + "q/pal8os2sp.bmp")) GTEST_SKIP() << "needs the BMP Suite's q/pal8os2sp.bmp at " << corpus.toStdString();
    choose(corpus + "g/pal8os2.bmp");
    form->Load_ImageClick();
    const PixelGrid full = grid();
    choose(corpus + "q/pal8os2sp.bmp");
    form->Load_ImageClick();
    EXPECT_TRUE(services.errors.isEmpty());
    int differ = 0;
    // Counts the cells where the short-palette file differs from the full-palette one.
    for (int i = 0; i < kCells; ++i) differ += grid()[i] != full[i];
    EXPECT_EQ(differ, 0);
    // A non-empty reference shows the comparison was not between two empty grids.
    EXPECT_NE(full, PixelGrid{});
}

}  // namespace
}  // namespace vitrolux::testing
