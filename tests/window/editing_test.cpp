// The bench as a picture editor, through the real window: undo and redo by
// shortcut and context menu, the clipboard, import and export.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "link_timeline.h"
#include "window/picture_dialogs.h"
#include "image/picture_sink.h"
#include "image/picture_source.h"
#include "cli_run.h"
#include "controls/colors.h"
#include "controls/led_button.h"
#include "controls/memo.h"
#include "convert/c_array.h"
#include "files/picture_file.h"
#include "text/text_render.h"
#include "form_fixture.h"
#include "ui_input.h"
#include "view/grid_painter.h"
#include "view/paint_box.h"
#include "window_mouse.h"

namespace vitrolux::testing {
namespace {

class ChosenFiles : public FileDialogs {
public:
    bool Execute(QWidget*, FileDialog& dialog) override {
        seen.push_back(dialog.Filter);
        if (answers.isEmpty()) return false;
        dialog.FileName = answers.takeFirst();
        dialog.Files = {dialog.FileName};
        return !dialog.FileName.isEmpty();
    }
    QString defaultFolder() override { return QDir::tempPath(); }
    QStringList answers;
    QStringList seen;
};

// Chooses the options it is given, as a user would in the dialogs, and
// keeps the preview the import dialog would show for them.
class ChosenOptions : public PictureDialogs {
public:
    bool importOptions(QWidget*, OpenedPicture& source, const PixelGrid&,
                       PictureInputOptions& options) override {
        ++imports;
        if (!importAnswer) return false;
        options = *importAnswer;
        const PictureSource shown = source.pixels(options);
        preview = shown.frames.empty() ? PixelGrid{} : shown.frames.front().grid;
        return true;
    }
    bool exportOptions(QWidget*, const PixelGrid&, OutputOptions& options) override {
        if (!exportAnswer) return false;
        options = *exportAnswer;
        return true;
    }
    std::optional<PictureInputOptions> importAnswer;
    std::optional<OutputOptions> exportAnswer;
    PixelGrid preview{};
    int imports = 0;
};

LcdRam ramOf(const PixelGrid& grid) {
    Picture p;
    p.Pixel_Grid = grid;
    Pack_Pixel_Grid(p);
    return p.LCD_Ram;
}

class EditingTest : public FormTest {
protected:
    EditingTest() : device(recordOn(1)) {
        form->setFileDialogs(&files);
        form->setPictureDialogs(&options);
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        Open_Port(bench, 1);
        forget();
    }

    PixelGrid& grid() { return bench.picture.Pixel_Grid; }
    void forget() {
        linesBefore = bench.lines.Data_Image;
        device.writes.clear();
    }
    // Frames the module received since the last forget().
    std::vector<SerialByte> received() const {
        return decodeSerial(device.dataWrites(), linesBefore).bytes;
    }
    void stroke(std::initializer_list<std::pair<int, int>> cells) {
        auto it = cells.begin();
        mouse.press(form->PaintBox1, cellRect(it->first, it->second).center());
        for (++it; it != cells.end(); ++it)
            mouse.move(form->PaintBox1, cellRect(it->first, it->second).center());
        const auto last = *(cells.end() - 1);
        mouse.release(form->PaintBox1, cellRect(last.first, last.second).center());
    }
    void key(int k, Qt::KeyboardModifiers mods = Qt::ControlModifier, QWidget* to = nullptr) {
        QTest::keyClick(to != nullptr ? to : form.get(), static_cast<Qt::Key>(k), mods);
    }
    void undo(QWidget* to = nullptr) { key(Qt::Key_Z, Qt::ControlModifier, to); }
    void redo() { key(Qt::Key_Y); }
    bool shownDark(int x, int y) const {
        return form->PaintBox1->canvas().pixelColor(cellRect(x, y).center()) == colors::clBlack;
    }
    static PixelGrid dark(std::initializer_list<std::pair<int, int>> cells) {
        PixelGrid g{};
        for (auto [x, y] : cells) g[cellIndex(x, y)] = 1;
        return g;
    }
    QString temp(const QString& name) const { return dir.path() + "/" + name; }

    RecordingDevice& device;
    std::uint8_t linesBefore = 0;
    WindowMouse mouse;
    ChosenFiles files;
    ChosenOptions options;
    QTemporaryDir dir;
};

// Each stroke, from press to release, is one undo step. Undoing past the first stroke leaves the
// empty grid as it is. The shownDark checks show that the canvas follows the grid in both
// directions.
TEST_F(EditingTest, StrokesAreUndoneAndRedoneOneByOneWithoutSending) {
    stroke({{2, 3}, {3, 3}, {4, 3}});
    stroke({{10, 10}});
    const PixelGrid first = dark({{2, 3}, {3, 3}, {4, 3}});
    const PixelGrid both = dark({{2, 3}, {3, 3}, {4, 3}, {10, 10}});
    ASSERT_EQ(grid(), both);

    // Only the single-cell stroke at (10, 10) is taken back, and the three-cell stroke stays.
    undo();
    EXPECT_EQ(grid(), first);
    EXPECT_FALSE(shownDark(10, 10));
    EXPECT_TRUE(shownDark(3, 3));
    undo();
    EXPECT_EQ(grid(), PixelGrid{});
    EXPECT_FALSE(shownDark(3, 3));
    undo();  // nothing more to undo
    EXPECT_EQ(grid(), PixelGrid{});

    redo();
    EXPECT_EQ(grid(), first);
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);  // the other redo
    EXPECT_EQ(grid(), both);
    EXPECT_TRUE(shownDark(10, 10));
    // Drawing steps leave the sending to "Transfert LCD".
    EXPECT_TRUE(device.writes.empty());
}

// Undo while the button is still down takes back what the stroke drew so far, (1, 1) and (2, 1).
// The stroke then goes on as a new step, so only (3, 1) is drawn.
TEST_F(EditingTest, UndoInTheMiddleOfAStrokeTakesBackItsFirstPartOnly) {
    mouse.press(form->PaintBox1, cellRect(1, 1).center());
    mouse.move(form->PaintBox1, cellRect(2, 1).center());
    undo();
    EXPECT_EQ(grid(), PixelGrid{});
    EXPECT_FALSE(shownDark(2, 1));
    mouse.move(form->PaintBox1, cellRect(3, 1).center());
    mouse.release(form->PaintBox1, cellRect(3, 1).center());
    EXPECT_EQ(grid(), dark({{3, 1}}));
    undo();  // the rest of the stroke is a step of its own
    EXPECT_EQ(grid(), PixelGrid{});
    redo();
    EXPECT_EQ(grid(), dark({{3, 1}}));
    redo();  // the first part was forgotten when the stroke went on
    EXPECT_EQ(grid(), dark({{3, 1}}));
}

// Fill sends to the module when it is clicked, so undoing it must send the earlier picture, and
// redo must send the full one again. forget() between the steps makes each received() hold only
// that step's frame.
TEST_F(EditingTest, FillUndoneSendsThePictureBeforeIt) {
    stroke({{5, 5}});
    PixelGrid full;
    full.fill(1);
    clickCentre(form->Fill_LCD);  // black pen: all dark, sent
    ASSERT_EQ(received(), frameBytes(ramOf(full)));
    forget();

    undo();
    EXPECT_EQ(grid(), dark({{5, 5}}));
    EXPECT_EQ(received(), frameBytes(ramOf(dark({{5, 5}}))));
    EXPECT_TRUE(shownDark(5, 5));
    EXPECT_FALSE(shownDark(6, 6));
    forget();
    redo();
    EXPECT_EQ(grid(), full);
    EXPECT_EQ(received(), frameBytes(ramOf(full)));
}

// The greeting puts the cursor at 252, and each letter moves it on by 6: A ends at 258 and B at
// 264. afterA is built apart from the window: the greeting is packed, A is drawn at 252 and the
// result unpacked, so the check does not rest on the window's own drawing.
TEST_F(EditingTest, TypedLettersComeBackWithTheirCursorAndFramesEvenFromTheTextEntry) {
    clickCentre(form->LCD_on_off);  // greeting; cursor at 252
    ASSERT_EQ(bench.picture.Cursor_Pos, 252);
    const PixelGrid greeting = grid();
    form->Memo1->setFocus();
    typeKey(form->Memo1, Qt::Key_A, "A");
    typeKey(form->Memo1, Qt::Key_B, "B");
    ASSERT_EQ(bench.picture.Cursor_Pos, 264);
    const PixelGrid afterA = [&] {
        Picture p;
        p.LCD_Ram = ramOf(greeting);
        p.Cursor_Pos = 252;
        Draw_Char(p, kNormalSize, 'A');
        Unpack_LCD_Ram(p);
        return p.Pixel_Grid;
    }();
    forget();

    undo(form->Memo1);  // Ctrl+Z in the text entry is the window's undo
    EXPECT_EQ(grid(), afterA);
    EXPECT_EQ(bench.picture.Cursor_Pos, 258);
    EXPECT_EQ(received(), frameBytes(ramOf(afterA)));
    EXPECT_EQ(form->Memo1->toPlainText(), "AB") << "the memo's own undo is given up";
    forget();
    // The second undo takes back A as well, restoring the greeting, cursor 252 and its frame.
    undo(form->Memo1);
    EXPECT_EQ(grid(), greeting);
    EXPECT_EQ(bench.picture.Cursor_Pos, 252);
    EXPECT_EQ(received(), frameBytes(ramOf(greeting)));

    // A letter typed now lands on the restored picture at the restored place.
    typeKey(form->Memo1, Qt::Key_A, "A");
    EXPECT_EQ(grid(), afterA);
    // Ctrl+Y given to the memo also reaches the window's redo, bringing back afterA with the
    // cursor at 258.
    undo(form->Memo1);
    key(Qt::Key_Y, Qt::ControlModifier, form->Memo1);
    EXPECT_EQ(grid(), afterA);
    EXPECT_EQ(bench.picture.Cursor_Pos, 258);
}

// Timer1Timer is called directly, so the test decides that the run has exactly three scroll steps.
// Turning scroll OFF closes the run, and one undo takes back all three steps and resends the
// picture from before the run.
TEST_F(EditingTest, AScrollRunFromOnToOffIsOneStep) {
    clickCentre(form->LCD_on_off);
    stroke({{0, 40}});
    const PixelGrid before = grid();
    mouse.click(form->On_Off_Scroll, form->On_Off_Scroll->rect().center());  // ON
    ASSERT_TRUE(form->On_Off_Scroll->Down());
    for (int i = 0; i < 3; ++i) form->Timer1Timer();
    mouse.click(form->On_Off_Scroll, form->On_Off_Scroll->rect().center());  // OFF
    const PixelGrid after = grid();
    ASSERT_NE(after, before);
    forget();

    undo();
    EXPECT_EQ(grid(), before);
    EXPECT_EQ(received(), frameBytes(ramOf(before)));
    forget();
    redo();
    EXPECT_EQ(grid(), after);
    EXPECT_EQ(received(), frameBytes(ramOf(after)));
    undo();
    undo();  // the stroke
    // The second undo took back the stroke, so the cell it drew is light again.
    EXPECT_EQ(grid()[cellIndex(0, 40)], 0);
}

// Scroll is turned ON with no tick yet, so the stroke is the first change of the run. The two
// ticks after it form the next step, closed by OFF.
TEST_F(EditingTest, AStrokeDuringAScrollRunSplitsIt) {
    clickCentre(form->LCD_on_off);
    const PixelGrid greeting = grid();
    mouse.click(form->On_Off_Scroll, form->On_Off_Scroll->rect().center());
    ASSERT_TRUE(form->On_Off_Scroll->Down());
    stroke({{80, 45}});
    ASSERT_NE(grid(), greeting);
    const PixelGrid drawn = grid();
    form->Timer1Timer();
    form->Timer1Timer();
    mouse.click(form->On_Off_Scroll, form->On_Off_Scroll->rect().center());
    undo();  // the two steps after the stroke
    EXPECT_EQ(grid(), drawn);
    undo();  // the stroke
    EXPECT_EQ(grid(), greeting);
}

// LOAD (LedButton3Click) reads the .ima file and sends it, while LOAD Image only changes the grid.
// Undoing each step sends exactly when that step sent: nothing for LOAD Image, and the empty
// picture for LOAD.
TEST_F(EditingTest, LoadAndLoadImageAreStepsAndOnlyLoadSends) {
    const QString ima = temp("p.ima");
    ASSERT_EQ(savePictureFiles(QFile::encodeName(ima).toStdString(), dark({{7, 7}})), 0);
    // The bitmap is 84 x 48 with one black pixel, so it is expected to land on cell (20, 20).
    QImage bmp(84, 48, QImage::Format_RGB32);
    bmp.fill(Qt::white);
    bmp.setPixel(20, 20, qRgb(0, 0, 0));
    ASSERT_TRUE(bmp.save(temp("p.bmp"), "BMP"));

    files.answers = {ima};
    form->LedButton3Click();
    ASSERT_EQ(grid(), dark({{7, 7}}));
    files.answers = {temp("p.bmp")};
    form->Load_ImageClick();
    ASSERT_EQ(grid(), dark({{20, 20}}));
    forget();

    undo();  // LOAD Image: not sent
    EXPECT_EQ(grid(), dark({{7, 7}}));
    EXPECT_TRUE(device.writes.empty());
    undo();  // LOAD: sent
    EXPECT_EQ(grid(), PixelGrid{});
    EXPECT_EQ(received(), frameBytes(LcdRam{}));
}

// A right press and release opens the context menu and leaves (30, 30) light. Each entry is
// checked as its label plus its shortcut, so "Outils " ends with a space because it has no
// shortcut. After one stroke, undo is enabled and redo is not.
TEST_F(EditingTest, RightClickOpensTheMenuAndDoesNotDraw) {
    stroke({{4, 4}});
    mouse.press(form->PaintBox1, cellRect(30, 30).center(), Qt::RightButton);
    mouse.release(form->PaintBox1, cellRect(30, 30).center(), Qt::RightButton);
    EXPECT_EQ(grid(), dark({{4, 4}}));
    ASSERT_TRUE(form->contextMenu->isVisible());
    QStringList texts;
    for (QAction* a : form->contextMenu->actions())
        if (!a->isSeparator()) texts << a->text() + " " + a->shortcut().toString();
    EXPECT_EQ(texts, QStringList({"Annuler Ctrl+Z", "Rétablir Ctrl+Y", "Couper Ctrl+X", "Copier Ctrl+C",
                                  "Coller Ctrl+V", "Importer une image… Ctrl+I",
                                  "Exporter pour le firmware… Ctrl+E", "Outils "}));
    EXPECT_TRUE(form->undoAction->isEnabled());
    EXPECT_FALSE(form->redoAction->isEnabled());
    // The first action is Annuler, and triggering it takes back the stroke as Ctrl+Z does.
    form->contextMenu->actions().first()->trigger();  // "Annuler"
    form->contextMenu->close();
    EXPECT_EQ(grid(), PixelGrid{});
}

// Ctrl+C puts two things on the clipboard: an 84 x 48 image, and the C array text of the frame
// packed for the PCD8544. In the image a pixel is dark, with grey below 128, exactly where the
// grid holds 1. Pasting over the filled grid brings the drawing back as one undo step.
TEST_F(EditingTest, CopyGivesThePixelsAndTheCArrayAndPasteBringsThemBack) {
    stroke({{0, 0}, {1, 0}});
    stroke({{83, 47}});
    const PixelGrid drawn = grid();
    key(Qt::Key_C);
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(mime->hasImage());
    const QImage image = qvariant_cast<QImage>(mime->imageData());
    ASSERT_EQ(image.size(), QSize(84, 48));
    // Every pixel is compared, so a shift or a flip in the copied image fails at its coordinates.
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kColumns; ++x)
            ASSERT_EQ(qGray(image.pixel(x, y)) < 128, drawn[cellIndex(x, y)] == 1) << x << "," << y;
    EXPECT_EQ(mime->text().toStdString(), cArrayText(packFrame(drawn, Layout::Pcd8544), {}));

    clickCentre(form->Fill_LCD);
    key(Qt::Key_V);
    EXPECT_EQ(grid(), drawn);
    EXPECT_TRUE(shownDark(83, 47));
    undo();  // the paste
    PixelGrid full;
    full.fill(1);
    EXPECT_EQ(grid(), full);

    // The C array alone, as another program copies it.
    QGuiApplication::clipboard()->setText(QString::fromStdString(
        cArrayText(packFrame(dark({{9, 9}}), Layout::Pcd8544), {})));
    key(Qt::Key_V);
    EXPECT_EQ(grid(), dark({{9, 9}}));
    // Text that is no C array leaves the grid as it was and reports exactly one error.
    QGuiApplication::clipboard()->setText("no picture here");
    key(Qt::Key_V);
    EXPECT_EQ(grid(), dark({{9, 9}}));
    EXPECT_EQ(services.errors.size(), 1);
}

// Typing rebuilds the grid from the last frame: a pasted or imported
// picture must be that frame, port open or not.
TEST_F(EditingTest, ALetterTypedAfterAPasteOrAnImportKeepsThePicture) {
    const QString ima = temp("kept.ima");
    ASSERT_EQ(savePictureFiles(QFile::encodeName(ima).toStdString(), dark({{70, 40}})), 0);
    const PixelGrid pasted = dark({{9, 30}, {10, 30}});
    const auto typeA = [&] {
        form->Memo1->setFocus();
        typeKey(form->Memo1, Qt::Key_A, "A");
    };
    // The same paste, type, import and type sequence runs twice: first with the port open, then
    // after Lpt_Close. The letter must keep the picture in both cases.
    for (const bool portOpen : {true, false}) {
        SCOPED_TRACE(portOpen ? "port open" : "port closed");
        if (!portOpen) bench.VicLPT.Lpt_Close();
        QGuiApplication::clipboard()->setText(
            QString::fromStdString(cArrayText(packFrame(pasted, Layout::Pcd8544), {})));
        key(Qt::Key_V);
        ASSERT_EQ(grid(), pasted);
        typeA();
        // Both pasted cells survive the letter typed after the paste.
        EXPECT_EQ(grid()[cellIndex(9, 30)], 1);
        EXPECT_EQ(grid()[cellIndex(10, 30)], 1);

        // Default import options and the saved .ima file as the answer let the import run without
        // any dialog.
        options.importAnswer = PictureInputOptions{};
        files.answers = {ima};
        form->importAction->trigger();
        ASSERT_EQ(grid(), dark({{70, 40}}));
        typeA();
        EXPECT_EQ(grid()[cellIndex(70, 40)], 1);
        EXPECT_EQ(grid()[cellIndex(9, 30)], 0) << "the import replaced the paste";
    }
}

TEST_F(EditingTest, PasteFollowsTheImportOptions) {
    // A 168 x 96 picture, dark in its right half: cropped (the default) its
    // top left corner is light; fitted, the right half of the glass is dark.
    QImage image(168, 96, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < 96; ++y)
        for (int x = 84; x < 168; ++x) image.setPixel(x, y, qRgb(0, 0, 0));
    QGuiApplication::clipboard()->setImage(image);
    key(Qt::Key_V);
    // Crop is the default, and the top left 84 x 48 of the picture is white, so the paste gives an
    // empty grid.
    EXPECT_EQ(grid(), PixelGrid{});
    // Setting the window's importOptions is enough for the next paste to use them. Fit halves 168
    // x 96 to 84 x 48, so the dark x 84..167 lands on columns 42..83: column 41 stays light, while
    // 42 and 83 are dark.
    form->importOptions.place.placement = Placement::Fit;
    key(Qt::Key_V);
    EXPECT_EQ(grid()[cellIndex(83, 0)], 1);
    EXPECT_EQ(grid()[cellIndex(41, 47)], 0);
    EXPECT_EQ(grid()[cellIndex(42, 47)], 1);
}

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

// With no picture dialogs set, the window shows its own ImportDialog modally. The single-shot
// timer fires inside that modal loop, checks the dialog and accepts it, so trigger() returns. The
// 120 x 60 picture is larger than the glass, so Fit is preselected at index 1, and index 2 chooses
// Stretch.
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
        // An ASSERT inside the lambda leaves only the lambda. seen then stays false, and the
        // ASSERT_TRUE(seen) after trigger() reports the failure.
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
    // Stretched, the dark right edge at x 119 becomes column 83 of the glass.
    EXPECT_EQ(grid()[cellIndex(83, 20)], 1);
}

// After both undos there is nothing left to undo. A pixel is then set straight in the grid, which
// is not a step, and a single tick makes undo available before OFF closes the run. Undo goes back
// to the grid as it was when the run started, the (0, 0) pixel included.
TEST_F(EditingTest, UndoIsOfferedWhileAScrollRunsBeforeItIsAStep) {
    clickCentre(form->LCD_on_off);
    stroke({{80, 45}});
    undo();
    undo();  // nothing left: the greeting and the stroke taken back
    ASSERT_FALSE(form->undoAction->isEnabled());
    grid()[cellIndex(0, 0)] = 1;
    form->Timer1Timer();
    EXPECT_TRUE(form->undoAction->isEnabled());
    const PixelGrid moved = grid();
    undo();
    EXPECT_EQ(grid()[cellIndex(0, 0)], 1) << "the run is taken back to where it started";
    EXPECT_EQ(grid()[cellIndex(1, 0)], 0);
    redo();
    EXPECT_EQ(grid(), moved);
}

// The drag enter with a file URL must be accepted, or the drop would not follow. The drop runs the
// import once, with the ChosenOptions answer. processEvents runs anything the drop posted before
// the checks.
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
    // An empty name leaves the C name to the file name, as convert does.
    const char* name = "";
    bool progmem = false;
    // The scale and a frame of 84 x 48, the whole glass, are what the dialog is set to when those
    // fields are enabled.
    int scale = 1;
    int width = 84, height = 48;
};

// name becomes the test's name, file is the output name both sides use, and convertOptions are the
// flags passed to convert after its input and output paths.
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
    // The strokes reach the corners (0, 0) and (83, 47), so a layout, size or scale that is wrong
    // shows up in the bytes.
    stroke({{0, 0}, {1, 1}, {2, 2}});
    stroke({{83, 47}, {60, 10}});
    stroke({{9, 9}, {9, 12}});
    const std::string ima = QFile::encodeName(temp("same.ima")).toStdString();
    ASSERT_EQ(savePictureFiles(ima, grid()), 0);
    const std::string byConvert = QFile::encodeName(temp(QString("convert-") + c.file)).toStdString();
    // The bench's file keeps the name convert's does, for the C name.
    QDir().mkpath(temp("bench"));
    const QString byBench = temp(QString("bench/") + c.file);
    // convert reads the same .ima that holds the window's grid, so both sides start from identical
    // pixels.
    std::vector<std::string> args{"convert", ima, byConvert};
    args.insert(args.end(), c.convertOptions.begin(), c.convertOptions.end());
    ASSERT_EQ(runCommand(args), 0);

    form->setPictureDialogs(nullptr);  // the window's own dialogs
    files.answers = {byBench};
    bool seen = false;
    // Only enabled fields are set, because each format enables only some of them. OK is clicked as
    // a user would, and the timer fires inside the dialog's modal loop started by Ctrl+E.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<ExportDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen = true;
        const ExportChoice& e = c.choice;
        // findText gives -1 for a label not in the list. The ASSERT then catches it rather than
        // exporting the wrong format.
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
    // Only .h and .xbm files carry an array name inside them.
    const bool named = std::string(c.file).ends_with(".h") || std::string(c.file).ends_with(".xbm");
    if (*c.choice.name == '\0' && named) {
        // convert names the array from its own output file's name.
        const std::string from = cNameFromPath(byConvert), to = cNameFromPath(QFile::encodeName(byBench).toStdString());
        // Every occurrence of convert's name is rewritten to the bench's, so only the naming is
        // allowed to differ.
        for (std::size_t at = expected.find(from); at != std::string::npos; at = expected.find(from, at))
            expected.replace(at, from.size(), to);
    }
    EXPECT_EQ(fileBytes(QFile::encodeName(byBench).toStdString()), expected);
    EXPECT_TRUE(services.errors.isEmpty());
}

// Each case pairs convert's flags with the same choices made in the dialog, by the labels the
// format list shows.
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

// A path in a folder that does not exist gives exactly one error and leaves no file.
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
    // The C array kind gives the .h extension to a name that has none.
    EXPECT_TRUE(QFile::exists(temp("plain.h")));
}

}  // namespace
}  // namespace vitrolux::testing
