// Import and export through the real window: the import dialog, a file
// dropped on the grid, and exports that write what convert writes.
#include "editing_fixture.h"

namespace vitrolux::testing {
namespace {

TEST_F(EditingTest, ImportGoesThroughConvertsReadingAndIsOneStep) {
    QImage image(200, 100, QImage::Format_RGB32);
    // Each pixel's grey equals its column, 0 to 199, so stretching and Floyd dithering both have
    // something to change.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) image.setPixel(x, y, qRgb(x, x, x));  // a grey ramp
    const QString png = temp("ramp.png");
    ASSERT_TRUE(image.save(png, "PNG"));
    stroke({{3, 3}});
    const PixelGrid before = grid();

    PictureInputOptions chosen;
    chosen.place.placement = Placement::Stretch;
    chosen.tone.dither = Dither::Floyd;
    // The fake options dialog returns these choices, and files.answers is the name the fake file
    // dialog gives.
    options.importAnswer = chosen;
    files.answers = {png};
    key(Qt::Key_I);

    // The expected picture comes from the reader itself, so any difference lies in how the window
    // calls it.
    const PixelGrid expected =
        readPictureFile(QFile::encodeName(png).toStdString(), chosen, false).frames.at(0).grid;
    EXPECT_EQ(grid(), expected);
    EXPECT_EQ(options.preview, expected) << "the preview shows what OK gives";
    EXPECT_EQ(form->importOptions.place, chosen.place) << "kept for the next import and paste";
    EXPECT_EQ(form->importOptions.tone, chosen.tone);
    // An import only changes the drawing; nothing is sent to the port.
    EXPECT_TRUE(device.writes.empty());
    undo();
    EXPECT_EQ(grid(), before);

    // Cancelled: nothing changes.
    options.importAnswer.reset();
    // With no answer the fake dialog cancels, so the chosen file never reaches the grid.
    files.answers = {png};
    form->importAction->trigger();
    EXPECT_EQ(grid(), before);
}

// The window's own import dialog is driven here. A zero-delay timer fires inside the dialog's
// modal loop, checks its preview, picks stretched placement and accepts.
TEST_F(EditingTest, TheRealImportDialogChoosesWhatIsImported) {
    QImage image(120, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Only column 119 is black. A crop leaves it outside the 84 columns of the grid, while
    // stretching maps it onto the last one.
    for (int y = 0; y < 60; ++y) image.setPixel(119, y, qRgb(0, 0, 0));  // right edge only
    const QString png = temp("edge.png");
    ASSERT_TRUE(image.save(png, "PNG"));
    form->setPictureDialogs(nullptr);  // the window's own dialogs
    files.answers = {png};
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<ImportDialog*>(QApplication::activeModalWidget());
        // An ASSERT here only leaves the lambda; seen then stays false and the ASSERT_TRUE after
        // the trigger fails.
        ASSERT_NE(dialog, nullptr);
        seen = true;
        EXPECT_EQ(dialog->preview(), PixelGrid{}) << "cropped, the edge lies outside";
        dialog->placement->setCurrentIndex(2);  // stretched
        dialog->accept();
    });
    form->importAction->trigger();
    ASSERT_TRUE(seen);
    PictureInputOptions stretched;
    stretched.place.placement = Placement::Stretch;
    EXPECT_EQ(grid(), readPictureFile(QFile::encodeName(png).toStdString(), stretched, false).frames.at(0).grid);
    // Column 119 of 120 lands on column 83, the last of 84; row 20 is just one row of the
    // full-height edge.
    EXPECT_EQ(grid()[cellIndex(83, 20)], 1);
}


// A file dragged onto the drawing area must be accepted on entry. On drop it must go once through
// the same import options dialog before its picture lands in the grid.
TEST_F(EditingTest, AFileDroppedOnTheGridOpensTheImport) {
    const QString ima = temp("d.ima");
    ASSERT_EQ(savePictureFiles(QFile::encodeName(ima).toStdString(), dark({{40, 20}})), 0);
    // A default answer accepts the dialog with default options.
    options.importAnswer = PictureInputOptions{};
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(ima)});
    const QPointF at = cellRect(1, 1).center();
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form->PaintBox1, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form->PaintBox1, &drop);
    // Lets any work queued by the drop run before the checks.
    QCoreApplication::processEvents();
    EXPECT_EQ(options.imports, 1);
    EXPECT_EQ(grid(), dark({{40, 20}}));
}

// One export format: the case name, the output file name, the convert command's extra flags and
// the window's export options meant to produce the same file.
struct ExportCase {
    const char* name;
    const char* file;
    std::vector<std::string> convertOptions;
    OutputOptions options;
};

// The cases without convert flags expect these defaults to give convert's own output.
OutputOptions out(FileKind kind, Layout layout = Layout::Pcd8544, std::string name = {},
                  bool progmem = false, int scale = 1, bool glass = false) {
    OutputOptions o;
    o.kind = kind;
    o.layout = layout;
    o.name = std::move(name);
    o.progmem = progmem;
    o.scale = scale;
    o.glass = glass;
    return o;
}

// Names each instance after its case, e.g. Formats/Export.WritesWhatConvertWrites/Xbm.
std::string exportCaseName(const ::testing::TestParamInfo<ExportCase>& p) { return p.param.name; }

class Export : public EditingTest, public ::testing::WithParamInterface<ExportCase> {};

// The same drawing goes out twice: through the convert command from a saved .ima file, and through
// key E in the window. The bytes must match and no error may be shown.
TEST_P(Export, WritesWhatConvertWrites) {
    const ExportCase& c = GetParam();
    // The strokes set both the first and the last cell of the grid, (0,0) and (83,47).
    stroke({{0, 0}, {1, 1}, {2, 2}});
    stroke({{83, 47}, {60, 10}});
    const std::string ima = QFile::encodeName(temp("same.ima")).toStdString();
    ASSERT_EQ(savePictureFiles(ima, grid()), 0);
    const std::string byConvert = QFile::encodeName(temp(QString("convert-") + c.file)).toStdString();
    // The bench's file keeps the name convert's does, for the C name.
    QDir().mkpath(temp("bench"));
    const QString byBench = temp(QString("bench/") + c.file);
    // The case's flags follow the command name and the input and output paths.
    std::vector<std::string> args{"convert", ima, byConvert};
    args.insert(args.end(), c.convertOptions.begin(), c.convertOptions.end());
    ASSERT_EQ(runCommand(args), 0);

    options.exportAnswer = c.options;
    files.answers = {byBench};
    key(Qt::Key_E);
    std::string expected = fileBytes(byConvert);
    // Only C arrays and XBM embed a name. With none given, each side derives it from its own
    // output path, convert-icon.h versus bench/icon.h, so every occurrence of convert's name is
    // replaced by the bench's before comparing.
    if (c.options.name.empty() && (c.options.kind == FileKind::CArray || c.options.kind == FileKind::Xbm)) {
        // convert names the array from its own output file's name.
        const std::string from = cNameFromPath(byConvert), to = cNameFromPath(QFile::encodeName(byBench).toStdString());
        for (std::size_t at = expected.find(from); at != std::string::npos; at = expected.find(from, at))
            expected.replace(at, from.size(), to);
    }
    EXPECT_EQ(fileBytes(QFile::encodeName(byBench).toStdString()), expected);
    EXPECT_TRUE(services.errors.isEmpty());
}

// Each case pairs convert flags with equivalent options: --scale 3 with scale 3, --glass with
// glass, --layout vertical with Layout::Vertical, --name logo with name "logo".
INSTANTIATE_TEST_SUITE_P(
    Formats, Export,
    ::testing::Values(
        ExportCase{"CArray", "logo.h", {"--name", "logo", "--progmem", "--layout", "rows-msb"},
                   out(FileKind::CArray, Layout::RowsMsb, "logo", true)},
        ExportCase{"CArrayNamedByFile", "icon.h", {}, out(FileKind::CArray)},
        ExportCase{"Xbm", "icon.xbm", {}, out(FileKind::Xbm)},
        ExportCase{"Pbm", "icon.pbm", {}, out(FileKind::Pbm)},
        ExportCase{"BinVertical", "icon.bin", {"--layout", "vertical"}, out(FileKind::Raw, Layout::Vertical)},
        ExportCase{"PngPixels", "icon.png", {"--scale", "3"}, out(FileKind::Png, Layout::Pcd8544, {}, false, 3)},
        ExportCase{"PngGlass", "glass.png", {"--glass", "--scale", "2"},
                   out(FileKind::Png, Layout::Pcd8544, {}, false, 2, true)}),
    exportCaseName);

// A failed export reports exactly one error and leaves no file behind. A name without an extension
// gains the format's, .h for a C array.
TEST_F(EditingTest, ExportIsWholeOrNothing) {
    options.exportAnswer = out(FileKind::CArray);
    files.answers = {temp("missing-folder/x.h")};
    // missing-folder is never created, so the write cannot succeed.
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
