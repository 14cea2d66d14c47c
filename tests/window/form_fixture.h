// A fresh workbench and main window per test, with message boxes and the end
// of the program recorded instead of shown.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "window/form1.h"
#include "window/form_services.h"
#include "lcdlink/frame_upload.h"
#include "recording_device.h"
#include "lcdlink/workbench.h"

namespace vitrolux::testing {

class RecordingServices : public FormServices {
public:
    void showMessage(QWidget*, const QString& text) override { messages << text; }
    void showError(QWidget*, const QString& text) override { errors << text; }
    void endProgram(int exitCode) override {
        ended = true;
        endCode = exitCode;
        messagesAtEnd = static_cast<int>(messages.size());
    }
    QStringList messages;
    QStringList errors;
    bool ended = false;
    int endCode = -1;
    int messagesAtEnd = -1;  // messages shown before the end was asked for
};

// A tick counter that moves one millisecond per read: waits end at once.
class SteppingTicks : public TickSource {
public:
    std::uint32_t tickMs() override { return now++; }
    std::uint32_t now = 0;
};

// The register writes of one frame of `ram`, uploaded right after a port
// was opened (every line low), as a workbench of its own sends it.
inline std::vector<RecordingDevice::Write> frameWritesAfterOpen(const LcdRam& ram) {
    Workbench reference;
    auto owned = std::make_unique<RecordingDevice>();
    RecordingDevice& device = *owned;
    reference.VicLPT.setDevice(1, std::move(owned));
    Open_Port(reference, 1);
    device.writes.clear();
    Upload_Frame(reference.lines, ram);
    return device.writes;
}

class FormTest : public ::testing::Test {
protected:
    FormTest() {
        form = std::make_unique<TForm1>(bench, &services);
    }
    // Puts a recording device behind port `number` and returns it.
    RecordingDevice& recordOn(int number) {
        auto device = std::make_unique<RecordingDevice>();
        RecordingDevice& ref = *device;
        bench.VicLPT.setDevice(number, std::move(device));
        return ref;
    }

    SteppingTicks ticks;
    Workbench bench{ticks};
    RecordingServices services;
    std::unique_ptr<TForm1> form;
};

}  // namespace vitrolux::testing
