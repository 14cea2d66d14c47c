// LOAD Image through the form: files it refuses or takes as empty, with
// grid and image kept, and the dialog it shares with LOAD.
#include <QBuffer>
#include <QLabel>

#include "files_fixture.h"

namespace vitrolux::testing {
namespace {

// Overwrites the four little-endian bytes at offset 10 of the BMP file header, the pixel-data
// offset. For example, 62 + 12 * 48 + 100 = 738 = 0x2E2 is written as E2 02 00 00, which is 100
// bytes past the end of the pixel rows.
QByteArray withDataOffset(QByteArray bytes, quint32 offset) {
    for (int k = 0; k < 4; ++k) bytes[10 + k] = char((offset >> (8 * k)) & 0xFF);
    return bytes;
}

struct FailedImport {
    const char* name;
    // A null QByteArray, not an empty one, tells the test to write no file at all.
    QByteArray bytes;  // null: no such file
    const char* text;  // %1 stands for the full path
};

// Builds a 14-byte file header and a 40-byte info header with no pixel data: size 40 at byte 14,
// width at 18, height at 22, one plane at 26 and 24 bits at 28. Rows of 100000 * 3 bytes times
// 100000 rows come to 30,000,000,000 bytes, far past what the file holds and past 32 bits.
QByteArray hugeBitmapHeader() {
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
    b[26] = 1;
    b[28] = 24;
    return b;
}

// Lets gtest print the case name instead of dumping the bytes.
void PrintTo(const FailedImport& c, std::ostream* os) { *os << c.name; }

class FilesImportFails : public FilesTest, public ::testing::WithParamInterface<FailedImport> {};

TEST_P(FilesImportFails, ShowsItsTextAndKeepsGridAndImage) {
    const FailedImport& c = GetParam();
    // missing.png, missing.bmp and folder.bmp keep null bytes, so no file is written for them.
    if (!c.bytes.isNull()) writeFile(c.name, c.bytes);
    // Something already imported, so that Image1 has a picture to keep.
    writeFile("before.bmp", monoBitmap(84, 48, qRgb(0, 0, 0), qRgb(255, 255, 255), checker));
    choose(path("before.bmp"));
    form->Load_ImageClick();
    // The import gave a checker pattern. Filling the grid dark afterwards makes a failed import,
    // which must leave the grid alone, distinguishable from one that redrew it.
    fillGrid(1);
    // Equal cache keys mean Image1 still shows the same pixmap.
    const qint64 shownBefore = form->Image1->pixmap().cacheKey();

    choose(path(c.name));
    form->Load_ImageClick();

    // Exactly one message per failure. %1 is replaced by the full path, and texts without %1 pass
    // through arg() unchanged.
    EXPECT_EQ(services.errors, QStringList{QString::fromUtf8(c.text).arg(path(c.name))});
    PixelGrid allDark;
    allDark.fill(1);
    EXPECT_EQ(grid(), allDark);
    EXPECT_EQ(form->Image1->pixmap().cacheKey(), shownBefore);
}

// The extension is judged before the file is opened: missing.png gets the extension message, not
// the open message, and a name without a dot gives "(.)". Five bytes end in a read error, while a
// full 14-byte header with nothing after it is called incorrect.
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
        // gtest parameter names allow only letters, digits and underscores, so "picture.png"
        // becomes "picture_png".
        QString n = QString::fromLatin1(row.param.name);
        n.replace('.', '_');
        return n.toStdString();
    });

TEST_F(FilesTest, ImportOfAFolderIsAFileThatCannotBeOpened) {
    // A directory named like a bitmap cannot be opened as a file and gets the same message as a
    // missing one.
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
    // Starts from a dark cell so that the light grid checked below comes from the import.
    fillGrid(1);
    choose(path(GetParam().name));
    form->Load_ImageClick();
    EXPECT_TRUE(services.errors.isEmpty()) << services.errors.join('|').toStdString();
    EXPECT_EQ(grid(), PixelGrid{});
    EXPECT_TRUE(form->Image1->pixmap().isNull());
    EXPECT_FALSE(cellShownDark(0, 0));
}

// The corpus's icon, or one of ours like it where the corpus is absent.
QByteArray iconBytes() {
    // The macro is a string literal joined with the path at compile time. When the corpus is
    // absent, a 32 x 32 checker of 4-pixel squares is written through Qt's ico writer instead.
    QFile f(QStringLiteral(VITROLUX_CORPUS_DIR "/other/black_and_white.ico"));
    if (f.open(QIODevice::ReadOnly)) return f.readAll();
    QImage icon(32, 32, QImage::Format_ARGB32);
    icon.fill(Qt::white);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if ((x / 4 + y / 4) % 2 == 0) icon.setPixel(x, y, qRgb(0, 0, 0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    icon.save(&buffer, "ico");
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(Files, FilesImportLight,
                         ::testing::Values(LightImport{"empty.bmp", QByteArray("")},
                                           LightImport{"icon.ICO", iconBytes()},
                                           LightImport{"broken.ico", QByteArray("xx")},
                                           LightImport{"drawing.wmf", QByteArray("\xd7\xcd\xc6\x9a")},
                                           LightImport{"drawing.EMF", QByteArray(" EMF")}));

TEST_F(FilesTest, ImportCancelledChangesNothing) {
    fillGrid(1);
    // The next dialog returns as cancelled, so the import must change neither the grid, nor
    // Image1, nor the errors.
    cancel();
    form->Load_ImageClick();
    EXPECT_TRUE(services.errors.isEmpty());
    EXPECT_EQ(grid()[0], 1);
    EXPECT_TRUE(form->Image1->pixmap().isNull());
}

TEST_F(FilesTest, ImportSharesTheOpenDialogWithTheLoad) {
    choose(path("some.ima"));
    form->LedButton3Click();  // fails, but the dialog keeps the name
    // The fake dialog's folder is changed before the second call. The second call then sees the
    // LOAD name, a different initial folder and the bmp filter.
    dialogs.folder = path("elsewhere");
    cancel();
    form->Load_ImageClick();
    ASSERT_EQ(dialogs.seen.size(), 2u);
    EXPECT_EQ(dialogs.seen[1].FileName, path("some.ima"));
    EXPECT_EQ(dialogs.seen[1].InitialDir, dir.path() + "/default");
    EXPECT_EQ(dialogs.seen[1].Filter, QStringLiteral("Image au format bmp (*.bmp)|*.bmp"));
}

}  // namespace
}  // namespace vitrolux::testing
