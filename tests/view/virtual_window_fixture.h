// The bench with the virtual module on LPT1 and the helpers that drive
// it, for the tests of the module's window.
#pragma once

#include <cstdint>

#include "form_fixture.h"
#include "lcdlink/byte_link.h"
#include "lcdlink/power_sequence.h"
#include "pcd8544/virtual_module.h"
#include "view/app_settings.h"
#include "view/virtual_module_window.h"
#include "window/virtual_device.h"

namespace vitrolux::testing {

// LPT1 is the virtual module and its port is open.
class VirtualWindowTest : public FormTest {
protected:
    void SetUp() override {
        AppSettings().clear();  // nothing remembered from another test
        installVirtualDevices(bench, CommandLine{}, 0);
        module = dynamic_cast<VirtualModule*>(bench.VicLPT.device(1));
        ASSERT_NE(module, nullptr);
    }
    VirtualModuleWindow* window() const { return form->findChild<VirtualModuleWindow*>(); }
    void powerOn() {
        Supply_And_Reset(bench);
        Init_Controller(bench.lines);
    }
    void command(std::uint8_t b) { Send_Byte(bench.lines, b, kCommand); }
    // A fresh module behind LPT1, opened: its window is made anew.
    void replaceModule() {
        bench.VicLPT.Lpt_Close();
        bench.VicLPT.setDevice(1, makeVirtualDevice(1));
        module = dynamic_cast<VirtualModule*>(bench.VicLPT.device(1));
        ASSERT_TRUE(Open_Port(bench, 1));
    }
    VirtualModuleWindow* newestWindow() const {
        const auto all = form->findChildren<VirtualModuleWindow*>();
        return all.isEmpty() ? nullptr : all.last();
    }
    VirtualModule* module = nullptr;
};

}  // namespace vitrolux::testing
