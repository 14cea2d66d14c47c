// A trace whose disk fills while the program runs: told at once on standard
// error and in one error box, shown from the event loop, and the link goes on.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cstdio>
#include <memory>

#include "full_disk_writer.h"
#include "window/trace_report.h"
#include "controls/led_button.h"
#include "form_fixture.h"
#include "lcdlink/vcd_trace.h"
#include "ui_input.h"

namespace vitrolux::testing {
namespace {

TEST_F(FormTest, FullDiskIsReportedOnceAndTheModuleStillWorks) {
    RecordingDevice& device = recordOn(1);
    std::string content;
    SteppingMicroseconds clock(50);  // a flush every 20000 writes
    VcdTrace trace(std::make_unique<FullDiskWriter>(content, 4096), clock);
    ASSERT_TRUE(trace.isOpen());
    bench.VicLPT.setDataObserver(&trace);
    std::FILE* errors = std::tmpfile();
    ASSERT_NE(errors, nullptr);
    reportTraceFailures(trace, "run.vcd", *form, errors);
    Open_Port(bench, 1);

    clickCentre(form->LCD_on_off);  // the power-on's writes fill the disk
    EXPECT_TRUE(services.errors.isEmpty()) << "no box in the middle of a link action";
    std::rewind(errors);
    char line[256] = {};
    ASSERT_NE(std::fgets(line, sizeof line, errors), nullptr);
    EXPECT_NE(std::string(line).find("run.vcd"), std::string::npos) << line;
    EXPECT_NE(std::string(line).find(std::strerror(ENOSPC)), std::string::npos) << line;
    QCoreApplication::processEvents();
    ASSERT_EQ(services.errors.size(), 1);
    EXPECT_TRUE(services.errors[0].contains("run.vcd")) << services.errors[0].toStdString();
    // The window speaks French, as the bench does.
    EXPECT_TRUE(services.errors[0].contains(QString::fromUtf8("s'est arrêtée")))
        << services.errors[0].toStdString();

    // The module keeps working, and no second box comes.
    const std::size_t before = device.writes.size();
    form->Transfert_LCDClick();
    QCoreApplication::processEvents();
    EXPECT_GT(device.writes.size(), before);
    EXPECT_EQ(services.errors.size(), 1);
    EXPECT_FALSE(trace.close());
    EXPECT_LE(content.size(), 4096u);
    bench.VicLPT.setDataObserver(nullptr);
    std::fclose(errors);
}

}  // namespace
}  // namespace vitrolux::testing
