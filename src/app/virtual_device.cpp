/*
 * Ties each virtual module to its "Module virtuel" window and puts virtual modules behind ports. A
 * WindowOnOpen listener is set on the module, and the module calls it when its port opens; it
 * makes the window once, beside the main form, then shows and raises it on every open.
 * installVirtualDevices runs after the real ports are set up, starts from the port count already
 * set, and leaves the choice for each port to takesVirtualModule.
 */
#include "app/virtual_device.h"

#include <QPointer>
#include <QScreen>

#include "app/form1.h"
#include "app/window_placement.h"
#include "devices/device_registry.h"
#include "view/virtual_module_window.h"

namespace vitrolux {

namespace {

class WindowOnOpen : public VirtualModule::Listener {
public:
    explicit WindowOnOpen(int portNumber) : portNumber_(portNumber) {}
    ~WindowOnOpen() override {
        // The module goes first (at the end of the run, or when a test
        // replaces it); the window, owned by the main form, stops looking.
        if (window_ != nullptr) window_->detach();
    }

    void moduleOpened(VirtualModule& module) override {
        // A QPointer reads null once its window is deleted, so a later open after the main form
        // has deleted the window makes a new one instead of using a dead pointer.
        if (window_ == nullptr) {
            window_ = new VirtualModuleWindow(module, portNumber_, Form1);
            window_->adjustSize();
            // Without the main form or its screen there is nothing to place beside, so the window
            // keeps the position Qt gives it.
            if (Form1 != nullptr && Form1->screen() != nullptr)
                window_->move(placeBeside(Form1->screen()->availableGeometry(),
                                          Form1->frameGeometry(), window_->size()));
        }
        window_->show();
        window_->raise();
    }
    void moduleClosed(VirtualModule&) override {
        // The window stays, showing the module as the port left it.
    }

private:
    int portNumber_;
    QPointer<VirtualModuleWindow> window_;
};

}  // namespace

void attachModuleWindow(VirtualModule& module, int portNumber) {
    module.setListener(std::make_unique<WindowOnOpen>(portNumber));
}

std::unique_ptr<VirtualModule> makeVirtualDevice(int portNumber) {
    auto module = std::make_unique<VirtualModule>();
    attachModuleWindow(*module, portNumber);
    return module;
}

void installVirtualDevices(Workbench& bench, const CommandLine& options,
                           std::size_t listedPorts) {
    const std::string* named[] = {&options.lpt1, &options.lpt2};
    // Starts from the count the real ports gave, so here it can only rise.
    std::uint8_t count = bench.VicLPT.Lpt_Count();
    for (int number = 1; number <= 2; ++number) {
        const std::string& name = *named[number - 1];
        if (takesVirtualModule(number, name, listedPorts,
                               bench.VicLPT.device(number) != nullptr))
            bench.VicLPT.setDevice(number, makeVirtualDevice(number));
        // Example: a real device on LPT1 set the count to 1; a virtual module put on LPT2 raises
        // it to 2, so both boxes show.
        if (bench.VicLPT.device(number) != nullptr && count < number)
            count = static_cast<std::uint8_t>(number);
    }
    bench.VicLPT.setPortCount(count);
}

}  // namespace vitrolux
