// Import and export through the real window: the import dialog, a file
// dropped on the grid, and exports that write what convert writes.
#include "editing_fixture.h"

namespace vitrolux::testing {
namespace {

TEST_F(EditingTest, ImportGoesThroughConvertsReadingAndIsOneStep) {
    QImage image(200, 100, QImage::Format_RGB32);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) image.setPixel(x, y, qRgb(x, x, x));  // a grey ramp
    const QString png = temp("ramp.png");
    ASSERT_TRUE(image.save(png, "PNG"));
    stroke({{3, 3}});
    const PixelGrid before = grid();

    PictureInputOptions chosen;
    chosen.place.placement = Placement::Stretch;
    chosen.tone.dither = Dither::Floyd;
    options.importAnswer = chosen;
    files.answers = {png};
    key(Qt::Key_I);

    const PixelGrid expected =
        readPictureFile(QFile::encodeName(png).toStdString(), chosen, false).frames.at(0).grid;
    EXPECT_EQ(grid(), expected);
    EXPECT_EQ(options.preview, expected) << "the preview shows what OK gives";
    EXPECT_EQ(form->importOptions.place, chosen.place) << "kept for the next import and paste";
    EXPECT_EQ(form->importOptions.tone, chosen.tone);
    EXPECT_EQ(received(), frameBytes(ramOf(expected))) << "sent as LOAD sends";
    forget();
    undo();
    EXPECT_EQ(grid(), before);
    EXPECT_EQ(received(), frameBytes(ramOf(before)));

    // Cancelled: nothing changes.
    options.importAnswer.reset();
    files.answers = {png};
    form->importAction->trigger();
    EXPECT_EQ(grid(), before);
}

TEST_F(EditingTest, TheRealImportDialogChoosesWhatIsImported) {
    QImage image(120, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < 60; ++y) image.setPixel(119, y, qRgb(0, 0, 0));  // right edge only
    const QString png = temp("edge.png");
    ASSERT_TRUE(image.save(png, "PNG"));
    form->setPictureDialogs(nullptr);  // the window's own dialogs
    files.answers = {png};
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<ImportDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen = true;
        EXPECT_EQ(dialog->placement->currentIndex(), 1) << "larger than the glass: fitted";
        PictureInputOptions fit;
        fit.place.placement = Placement::Fit;
        EXPECT_EQ(dialog->preview(), readPictureFile(QFile::encodeName(png).toStdString(), fit, false).frames.at(0).grid);
        dialog->placement->setCurrentIndex(2);  // stretched
        dialog->accept();
    });
    form->importAction->trigger();
    ASSERT_TRUE(seen);
    PictureInputOptions stretched;
    stretched.place.placement = Placement::Stretch;
    EXPECT_EQ(grid(), readPictureFile(QFile::encodeName(png).toStdString(), stretched, false).frames.at(0).grid);
    EXPECT_EQ(grid()[cellIndex(83, 20)], 1);
}

TEST_F(EditingTest, AFileDroppedOnTheGridOpensTheImport) {
    const QString ima = temp("d.ima");
    ASSERT_EQ(savePictureFiles(QFile::encodeName(ima).toStdString(), dark({{40, 20}})), 0);
    options.importAnswer = PictureInputOptions{};
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(ima)});
    const QPointF at = cellRect(1, 1).center();
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form->PaintBox1, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form->PaintBox1, &drop);
    QCoreApplication::processEvents();
    EXPECT_EQ(options.imports, 1);
    EXPECT_EQ(grid(), dark({{40, 20}}));
}

// The export dialog's choices, as a user makes them in the real dialog.
struct ExportChoice {
    const char* format;  // as the format list shows it
    const char* layout = "pcd8544";
    const char* name = "";
    bool progmem = false;
    int scale = 1;
    int width = 84, height = 48;
};

struct ExportCase {
    const char* name;
    const char* file;
    std::vector<std::string> convertOptions;
    ExportChoice choice;
};

std::string exportCaseName(const ::testing::TestParamInfo<ExportCase>& p) { return p.param.name; }

class Export : public EditingTest, public ::testing::WithParamInterface<ExportCase> {};

// The same file as convert writes with the same options, chosen in the
// window's own export dialog.
TEST_P(Export, WritesWhatConvertWrites) {
    const ExportCase& c = GetParam();
    stroke({{0, 0}, {1, 1}, {2, 2}});
    stroke({{83, 47}, {60, 10}});
    stroke({{9, 9}, {9, 12}});
    const std::string ima = QFile::encodeName(temp("same.ima")).toStdString();
    ASSERT_EQ(savePictureFiles(ima, grid()), 0);
    const std::string byConvert = QFile::encodeName(temp(QString("convert-") + c.file)).toStdString();
    // The bench's file keeps the name convert's does, for the C name.
    QDir().mkpath(temp("bench"));
    const QString byBench = temp(QString("bench/") + c.file);
    std::vector<std::string> args{"convert", ima, byConvert};
    args.insert(args.end(), c.convertOptions.begin(), c.convertOptions.end());
    ASSERT_EQ(runCommand(args), 0);

    form->setPictureDialogs(nullptr);  // the window's own dialogs
    files.answers = {byBench};
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<ExportDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen = true;
        const ExportChoice& e = c.choice;
        dialog->format->setCurrentIndex(dialog->format->findText(QString::fromUtf8(e.format)));
        ASSERT_EQ(dialog->format->currentText(), QString::fromUtf8(e.format));
        if (dialog->layout->isEnabled()) dialog->layout->setCurrentIndex(dialog->layout->findText(e.layout));
        if (dialog->name->isEnabled()) dialog->name->setText(e.name);
        if (dialog->progmem->isEnabled()) dialog->progmem->setChecked(e.progmem);
        if (dialog->scale->isEnabled()) dialog->scale->setValue(e.scale);
        if (dialog->frameWidth->isEnabled()) {
            dialog->frameWidth->setValue(e.width);
            dialog->frameHeight->setValue(e.height);
        }
        dialog->buttons->button(QDialogButtonBox::Ok)->click();
    });
    key(Qt::Key_E);
    ASSERT_TRUE(seen);
    std::string expected = fileBytes(byConvert);
    const bool named = std::string(c.file).ends_with(".h") || std::string(c.file).ends_with(".xbm");
    if (*c.choice.name == '\0' && named) {
        // convert names the array from its own output file's name.
        const std::string from = cNameFromPath(byConvert), to = cNameFromPath(QFile::encodeName(byBench).toStdString());
        for (std::size_t at = expected.find(from); at != std::string::npos; at = expected.find(from, at))
            expected.replace(at, from.size(), to);
    }
    EXPECT_EQ(fileBytes(QFile::encodeName(byBench).toStdString()), expected);
    EXPECT_TRUE(services.errors.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Formats, Export,
    ::testing::Values(
        ExportCase{"CArray", "logo.h", {"--name", "logo", "--progmem", "--layout", "rows-msb"},
                   {"Tableau C (.h)", "rows-msb", "logo", true}},
        ExportCase{"CArrayNamedByFile", "icon.h", {}, {"Tableau C (.h)"}},
        ExportCase{"Sprite", "sprite.h", {"--size", "10x13", "--layout", "u8x8-tiles"},
                   {"Tableau C (.h)", "u8x8-tiles", "", false, 1, 10, 13}},
        ExportCase{"Xbm", "icon.xbm", {}, {"XBM (.xbm)"}},
        ExportCase{"Pbm", "icon.pbm", {}, {"PBM (.pbm)"}},
        ExportCase{"BinVertical", "icon.bin", {"--layout", "vertical"}, {"Octets bruts (.bin)", "vertical"}},
        ExportCase{"BinRowsLsbSprite", "small.bin", {"--layout", "rows-lsb", "--size", "12x9"},
                   {"Octets bruts (.bin)", "rows-lsb", "", false, 1, 12, 9}},
        ExportCase{"PngPixels", "icon.png", {"--scale", "3"}, {"PNG des pixels (.png)", "pcd8544", "", false, 3}},
        ExportCase{"PngGlass", "glass.png", {"--glass", "--scale", "2"},
                   {"PNG du verre (.png)", "pcd8544", "", false, 2}}),
    exportCaseName);

TEST_F(EditingTest, ExportIsWholeOrNothing) {
    OutputOptions cArray;
    cArray.kind = FileKind::CArray;
    options.exportAnswer = cArray;
    files.answers = {temp("missing-folder/x.h")};
    form->exportAction->trigger();
    EXPECT_EQ(services.errors.size(), 1);
    EXPECT_FALSE(QFile::exists(temp("missing-folder/x.h")));
    // A name without extension gets the format's.
    files.answers = {temp("plain")};
    form->exportAction->trigger();
    EXPECT_TRUE(QFile::exists(temp("plain.h")));
}

}  // namespace
}  // namespace vitrolux::testing
