// The form with a scripted double in place of the file dialogs, for the
// tests of SAVE, LOAD and LOAD Image, and the pictures they share.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <vector>

#include "form_fixture.h"
#include "view/grid_painter.h"
#include "view/paint_box.h"
#include "window/file_dialogs.h"

namespace vitrolux::testing {

// Answers each dialog with the next scripted names (an empty list cancels)
// and keeps the settings each dialog was shown with.
class ScriptedDialogs : public FileDialogs {
public:
    bool Execute(QWidget*, FileDialog& dialog) override {
        seen.push_back(dialog);
        if (answers.isEmpty()) {
            ADD_FAILURE() << "a dialog nobody expected";
            return false;
        }
        const QStringList names = answers.takeFirst();
        if (names.isEmpty()) return false;
        dialog.Files = names;
        dialog.FileName = names.first();
        return true;
    }
    QString defaultFolder() override { return folder; }

    QList<QStringList> answers;
    std::vector<FileDialog> seen;
    QString folder;
};

class FilesTest : public FormTest {
protected:
    FilesTest() {
        dialogs.folder = dir.path() + "/default";
        QDir().mkpath(dialogs.folder);
        form->setFileDialogs(&dialogs);
    }
    QString path(const QString& name) const { return dir.path() + "/" + name; }

    void choose(const QString& name) { dialogs.answers.push_back({name}); }
    void cancel() { dialogs.answers.push_back({}); }

    void writeFile(const QString& name, const QByteArray& bytes) {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray readFile(const QString& name) {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void saveImage(const QString& name, const QImage& image) {
        ASSERT_TRUE(image.save(path(name), "BMP")) << name.toStdString();
    }

    // A port with a recording device, opened, its opening writes forgotten.
    RecordingDevice& openPort() {
        RecordingDevice& device = recordOn(1);
        Open_Port(bench, 1);
        device.writes.clear();
        return device;
    }

    // Shows the window and lets it be exposed, so that repaints really paint.
    void showForm() {
        form->show();
        QCoreApplication::processEvents();
    }

    bool cellShownDark(int x, int y) const {
        return form->PaintBox1->canvas().pixelColor(cellRect(x, y).center()) == QColor(0, 0, 0);
    }

    PixelGrid& grid() { return bench.picture.Pixel_Grid; }

    void fillGrid(std::int32_t value) {
        grid().fill(value);
        form->Paint_Cells();
    }

    QTemporaryDir dir;
    ScriptedDialogs dialogs;
};

inline PixelGrid diagonal() {
    PixelGrid g{};
    for (int x = 0; x < kColumns; ++x) g[cellIndex(x, x % kRows)] = 1;
    return g;
}

// A one-bit BMP file written byte by byte: palette entry 0 `light`, 1 `dark`.
inline QByteArray monoBitmap(int w, int h, QRgb dark, QRgb light, bool (*isDark)(int, int)) {
    const int rowBytes = (w + 31) / 32 * 4;
    QByteArray b(14 + 40 + 8 + rowBytes * h, '\0');
    auto put = [&b](int at, quint32 v, int n) {
        for (int k = 0; k < n; ++k) b[at + k] = char((v >> (8 * k)) & 0xFF);
    };
    b[0] = 'B';
    b[1] = 'M';
    put(2, quint32(b.size()), 4);
    put(10, 14 + 40 + 8, 4);
    put(14, 40, 4);
    put(18, quint32(w), 4);
    put(22, quint32(h), 4);  // bottom-up
    put(26, 1, 2);
    put(28, 1, 2);
    put(54, light & 0xFFFFFF, 4);  // blue, green, red, 0
    put(58, dark & 0xFFFFFF, 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (isDark(x, y)) b[62 + (h - 1 - y) * rowBytes + x / 8] |= char(0x80 >> (x % 8));
    return b;
}

inline bool checker(int x, int y) { return (x * 3 + y * 5) % 7 < 3; }

}  // namespace vitrolux::testing
