// The bench as a picture editor through the real window, shown and
// active, with chosen files and dialog options and port 1 recording.
#pragma once

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMimeData>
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
#include "sheet_numbers.h"

namespace vitrolux::testing {

// Answers file dialogs from a queue of names instead of showing one, and records the filter of
// every dialog it is asked for.
class ChosenFiles : public FileDialogs {
public:
    // The filter is recorded before anything else, so cancelled dialogs count in seen too. Each
    // call takes one queued name. An empty queue reports a cancel, and so does a queued empty
    // name, which is still used up.
    bool Execute(QWidget*, FileDialog& dialog) override {
        seen.push_back(dialog.Filter);
        if (answers.isEmpty()) return false;
        dialog.FileName = answers.takeFirst();
        dialog.Files = {dialog.FileName};
        return !dialog.FileName.isEmpty();
    }
    // The folder a dialog opens in by default is the system's temporary directory.
    QString defaultFolder() override { return QDir::tempPath(); }
    QStringList answers;
    QStringList seen;
};

// Chooses the options it is given, as a user would in the dialogs, and
// keeps the preview the import dialog would show for them.
class ChosenOptions : public PictureDialogs {
public:
    // Every call is counted, even one that cancels, so a test can check that the import dialog was
    // reached. With no importAnswer the call cancels and leaves the options untouched.
    bool importOptions(QWidget*, OpenedPicture& source, const PixelGrid&,
                       PictureInputOptions& options) override {
        ++imports;
        if (!importAnswer) return false;
        options = *importAnswer;
        // The source is read with the chosen options, so preview holds the same first frame the
        // window would import. A source that gives no frames leaves an all-zero grid.
        const PictureSource shown = source.pixels(options);
        preview = shown.frames.empty() ? PixelGrid{} : shown.frames.front().grid;
        return true;
    }
    // With no exportAnswer the call cancels and leaves the options as the window set them.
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

// Packs a grid the way the bench does, without touching bench.picture. Tests compare what was sent
// with frameBytes(ramOf(expected)).
inline LcdRam ramOf(const PixelGrid& grid) {
    Picture p;
    p.Pixel_Grid = grid;
    Pack_Pixel_Grid(p);
    return p.LCD_Ram;
}

// Each test starts with the window shown and active, dialogs answered by files and options, and
// port 1 open and recording.
class EditingTest : public FormTest {
protected:
    // The window must be active for the shortcuts and mouse events the tests send to reach it.
    // Opening the port writes to the device, so forget() then clears those writes and takes the
    // line level that later decoding starts from.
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
    // decodeSerial starts from the data line level saved here. The saved level and the cleared
    // writes must therefore change together, before the step under test.
    void forget() {
        linesBefore = bench.lines.Data_Image;
        device.writes.clear();
    }
    // Frames the module received since the last forget().
    std::vector<SerialByte> received() const {
        return decodeSerial(device.dataWrites(), linesBefore).bytes;
    }
    // The mouse goes down on the first cell, moves through the middle ones and comes up on the
    // last, always at cell centres. cells must not be empty. A single cell, as in stroke({{10,
    // 10}}), is a press and a release on the same point.
    void stroke(std::initializer_list<std::pair<int, int>> cells) {
        auto it = cells.begin();
        mouse.press(form->PaintBox1, cellRect(it->first, it->second).center());
        for (++it; it != cells.end(); ++it)
            mouse.move(form->PaintBox1, cellRect(it->first, it->second).center());
        const auto last = *(cells.end() - 1);
        mouse.release(form->PaintBox1, cellRect(last.first, last.second).center());
    }
    // By default the key goes to the window with Ctrl held, so key(Qt::Key_C) is Ctrl+C.
    void key(int k, Qt::KeyboardModifiers mods = Qt::ControlModifier, QWidget* to = nullptr) {
        QTest::keyClick(to != nullptr ? to : form.get(), static_cast<Qt::Key>(k), mods);
    }
    void undo(QWidget* to = nullptr) { key(Qt::Key_Z, Qt::ControlModifier, to); }
    void redo() { key(Qt::Key_Y); }
    // Reads the painted canvas, not the grid, so it checks that the window was repainted.
    bool shownDark(int x, int y) const {
        return form->PaintBox1->canvas().pixelColor(cellRect(x, y).center()) == colors::clBlack;
    }
    // Every cell is light except the ones listed, which are set to 1.
    static PixelGrid dark(std::initializer_list<std::pair<int, int>> cells) {
        PixelGrid g{};
        for (auto [x, y] : cells) g[cellIndex(x, y)] = 1;
        return g;
    }
    // Files live in the fixture's temporary directory, which goes away with the fixture.
    QString temp(const QString& name) const { return dir.path() + "/" + name; }

    RecordingDevice& device;
    std::uint8_t linesBefore = 0;
    WindowMouse mouse;
    ChosenFiles files;
    ChosenOptions options;
    QTemporaryDir dir;
};

}  // namespace vitrolux::testing
