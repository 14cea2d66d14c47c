#include "window/virtual_device.h"

#include <QKeySequence>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <array>

#include "window/form1.h"
#include "window/window_placement.h"
#include "devices/device_registry.h"
#include "view/replay_window.h"
#include "view/virtual_module_window.h"

namespace vitrolux {

namespace {

// Best first: the biggest glass with everything in view, then the state
// panel and log as tabs below a glass that shrinks in whole steps.
using A = VirtualModuleWindow::Arrangement;
constexpr std::array<WindowLayout, 5> kLayouts{{
    {5, true}, {4, true}, {5, false}, {4, false}, {3, false},
}};

void ensureShowShortcut(QWidget* main) {
    const QString name = QStringLiteral("ShowModuleWindows");
    if (main->findChild<QShortcut*>(name) != nullptr) return;
    auto* shortcut = new QShortcut(kShowModuleWindowsKey, main);
    shortcut->setObjectName(name);
    QObject::connect(shortcut, &QShortcut::activated, main,
                     [main] { showModuleWindows(*main); });
}

class WindowOnOpen : public VirtualModule::Listener {
public:
    explicit WindowOnOpen(int portNumber) : portNumber_(portNumber) {}
    ~WindowOnOpen() override {
        // The module goes first (at the end of the run, or when a test
        // replaces it); the window, owned by the main form, stops looking.
        if (window_ != nullptr) window_->detach();
    }

    void moduleOpened(VirtualModule& module) override {
        if (window_ == nullptr) {
            window_ = new VirtualModuleWindow(module, portNumber_, Form1);
            QObject::connect(window_, &VirtualModuleWindow::replayRequested, window_,
                             [w = window_.data()] { ReplayWindow::openFromDialog(w); });
            if (Form1 != nullptr) ensureShowShortcut(Form1);
            if (!window_->restoreFromSettings()) placeModuleWindow(*window_, Form1);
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

WindowPlan planModuleWindow(VirtualModuleWindow& window, const QRect& screen,
                            const QRect& mainFrame, const QMargins& frame) {
    const auto sizeFor = [&](const WindowLayout& l) {
        return window.sizeFor(l.glassScale, l.panelBeside ? A::PanelBeside : A::PanelBelow)
            .grownBy(frame);
    };
    return planBeside(screen, mainFrame, kLayouts, sizeFor);
}

void placeModuleWindow(VirtualModuleWindow& window, const QWidget* main) {
    if (main == nullptr || main->screen() == nullptr) {
        window.adjustSize();
        return;
    }
    // The module window gets a frame like the main window's.
    const QRect mainFrame = main->frameGeometry();
    const QRect client = main->geometry();
    const QMargins frame(client.left() - mainFrame.left(), client.top() - mainFrame.top(),
                         mainFrame.right() - client.right(), mainFrame.bottom() - client.bottom());
    const WindowPlan plan =
        planModuleWindow(window, main->screen()->availableGeometry(), mainFrame, frame);
    window.arrange(plan.layout.glassScale,
                   plan.layout.panelBeside ? A::PanelBeside : A::PanelBelow);
    window.resize(plan.frame.size().shrunkBy(frame));
    window.move(plan.frame.topLeft());
}

void showModuleWindows(QWidget& main) {
    for (VirtualModuleWindow* w : main.findChildren<VirtualModuleWindow*>()) {
        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
        w->show();
        w->raise();
    }
}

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
    std::uint8_t count = bench.VicLPT.Lpt_Count();
    for (int number = 1; number <= 2; ++number) {
        const std::string& name = *named[number - 1];
        if (takesVirtualModule(number, name, listedPorts,
                               bench.VicLPT.device(number) != nullptr))
            bench.VicLPT.setDevice(number, makeVirtualDevice(number));
        if (bench.VicLPT.device(number) != nullptr && count < number)
            count = static_cast<std::uint8_t>(number);
    }
    bench.VicLPT.setPortCount(count);
}

}  // namespace vitrolux
