/*
 * Gives each virtual module a listener that creates its window on the first port open. That window
 * is a child of the main form, reshown on later opens. A new window is placed from remembered
 * settings when they fit, and otherwise by planning. The planner tries layouts from best to least,
 * keeping clear of the main window and other visible module windows. When a new window cannot fit
 * free and exactly one other module window shows, both are planned as a pair, and the other is
 * restored if that fails. The frame margins come from the main window, so client sizes and frame
 * rectangles convert both ways.
 */
#include "window/virtual_device.h"

#include <QKeySequence>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <array>

#include "window/form1.h"
#include "view/window_placement.h"
#include "devices/device_registry.h"
#include "view/lcd_glass_view.h"
#include "view/replay_window.h"
#include "view/virtual_module_window.h"

namespace vitrolux {

namespace {

using A = VirtualModuleWindow::Arrangement;

// The frames of the other module windows on show, to keep clear of.
std::vector<QRect> takenFrames(const VirtualModuleWindow& window, const QWidget* main) {
    // The main window's frame, when visible, comes first; planPair later relies on that order.
    std::vector<QRect> taken;
    if (main == nullptr) return taken;
    if (main->isVisible()) taken.push_back(main->frameGeometry());
    for (const VirtualModuleWindow* other : main->findChildren<VirtualModuleWindow*>())
        if (other != &window && other->isVisible()) taken.push_back(other->frameGeometry());
    return taken;
}

void apply(VirtualModuleWindow& window, const WindowPlan& plan, const QMargins& frame) {
    // The layout is set before resizing, because the plan's size was measured for that layout.
    window.arrange(plan.layout.glassScale,
                   plan.layout.panelBeside ? A::PanelBeside : A::PanelBelow);
    // The plan holds the frame; the client area is that size less the margins.
    window.resize(plan.frame.size().shrunkBy(frame));
    window.move(plan.frame.topLeft());
}

// The module window gets a frame like the main window's.
QMargins frameLikeMain(const QWidget* main) {
    // The margins are the difference between the main window's frame and its client geometry.
    return frameMargins(main->frameGeometry(), main->geometry());
}

void ensureShowShortcut(QWidget* main) {
    const QString name = QStringLiteral("ShowModuleWindows");
    // Found by object name, so several module windows share one Ctrl+M shortcut on the main form.
    if (main->findChild<QShortcut*>(name) != nullptr) return;
    auto* shortcut = new QShortcut(kShowModuleWindowsKey, main);
    shortcut->setObjectName(name);
    QObject::connect(shortcut, &QShortcut::activated, main,
                     [main] { showModuleWindows(*main); });
}

// A module listener that owns no window: the window belongs to the main form, and this only points
// at it.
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
            // Created at the first open, not when the module is made, since a QApplication exists
            // only by then.
            window_ = new VirtualModuleWindow(module, portNumber_, Form1);
            QObject::connect(window_, &VirtualModuleWindow::replayRequested, window_,
                             [w = window_.data()] { ReplayWindow::openFromDialog(w); });
            if (Form1 != nullptr) ensureShowShortcut(Form1);
            // Remembered settings win; planning is used only when none are kept or they would
            // cover another window.
            if (!restoreModuleWindow(*window_, Form1)) placeModuleWindow(*window_, Form1);
        }
        // Every open shows and raises the window, even one the user closed, which only hid it.
        window_->show();
        window_->raise();
    }
    void moduleClosed(VirtualModule&) override {
        // The window stays, showing the module as the port left it.
    }

private:
    int portNumber_;
    // Goes null if the main form deletes the window, so neither the destructor nor moduleOpened
    // touches a dead window.
    QPointer<VirtualModuleWindow> window_;
};

}  // namespace

std::vector<WindowLayout> moduleWindowLayouts(double devicePixelRatio) {
    // Best first: the biggest glass with everything in view, then the state
    // panel and log as tabs below a glass that shrinks in whole steps.
    return glassLayouts(LcdGlassView::kDefaultScale, LcdGlassView::minScaleFor(devicePixelRatio));
}

WindowPlan planModuleWindow(VirtualModuleWindow& window, const QRect& screen,
                            std::span<const QRect> taken, const QMargins& frame,
                            double devicePixelRatio) {
    const auto sizeFor = [&](const WindowLayout& l) {
        // Client size for the layout, grown by the frame so the planner compares whole frames.
        return window.sizeFor(l.glassScale, l.panelBeside ? A::PanelBeside : A::PanelBelow)
            .grownBy(frame);
    };
    return planBeside(screen, taken, moduleWindowLayouts(devicePixelRatio), sizeFor);
}

WindowPlan planModuleWindow(VirtualModuleWindow& window, const QRect& screen,
                            const QRect& mainFrame, const QMargins& frame,
                            double devicePixelRatio) {
    // Wraps the single frame as a span of one, so the main window is the only area to avoid.
    return planModuleWindow(window, screen, std::span<const QRect>(&mainFrame, 1), frame,
                            devicePixelRatio);
}

void placeModuleWindow(VirtualModuleWindow& window, const QWidget* main) {
    // Without a screen to measure, the window only takes its natural size where it is.
    if (main == nullptr || main->screen() == nullptr) {
        window.adjustSize();
        return;
    }
    const QMargins frame = frameLikeMain(main);
    const double ratio = main->screen()->devicePixelRatio();
    const QRect screen = usableScreen(main->screen()->availableGeometry(), ratio);
    const std::vector<QRect> taken = takenFrames(window, main);
    const WindowPlan plan = planModuleWindow(window, screen, taken, frame, ratio);
    if (!plan.free) {
        // The other port's window may make room by taking a smaller layout.
        VirtualModuleWindow* other = nullptr;
        // If several other windows show, the last one found is taken.
        for (VirtualModuleWindow* w : main->findChildren<VirtualModuleWindow*>())
            if (w != &window && w->isVisible()) other = w;
        // Pairing is tried only when the main window plus exactly this other window are taken.
        if (other != nullptr && taken.size() == 2) {
            // Saved before planning, so the other window can be put back if no pair fits.
            const int keptScale = other->glass().preferredScale();
            const A keptArrangement = other->arrangement();
            const QRect kept = other->geometry();
            const auto sizes = [&](VirtualModuleWindow& w, const WindowLayout& l) {
                return w.sizeFor(l.glassScale, l.panelBeside ? A::PanelBeside : A::PanelBelow)
                    .grownBy(frame);
            };
            // taken.front() is the main window's frame, by takenFrames' order.
            const PairPlan pair = planPair(screen, taken.front(), moduleWindowLayouts(ratio),
                                           [&](const WindowLayout& l) { return sizes(*other, l); },
                                           [&](const WindowLayout& l) { return sizes(window, l); });
            if (pair.free) {
                apply(*other, pair.first, frame);
                apply(window, pair.second, frame);
                return;
            }
            // Back as it was.
            other->arrange(keptScale, keptArrangement);
            other->setGeometry(kept);
        }
    }
    // Reached when the single plan fits, or when no pair was possible: the best non-free placement
    // planBeside gave.
    apply(window, plan, frame);
}

bool restoreModuleWindow(VirtualModuleWindow& window, const QWidget* main) {
    if (!window.restoreFromSettings()) return false;
    // Without a screen, the restored settings stand unchecked.
    if (main == nullptr || main->screen() == nullptr) return true;
    const QMargins frame = frameLikeMain(main);
    const QRect screen =
        usableScreen(main->screen()->availableGeometry(), main->screen()->devicePixelRatio());
    // The glass no smaller than this screen allows.
    const int least = LcdGlassView::minScaleFor(main->screen()->devicePixelRatio());
    // A scale remembered on a lower-density screen is raised to this screen's minimum, keeping the
    // arrangement.
    if (window.glass().preferredScale() < least) window.arrange(least, window.arrangement());
    // restoreGeometry() keeps the client on the screen, not the frame.
    const std::vector<QRect> taken = takenFrames(window, main);
    const auto frameAt = restoredFrame(window.geometry().marginsAdded(frame), screen, taken);
    // False here sends moduleOpened to placeModuleWindow for a new place.
    if (!frameAt) return false;
    window.setGeometry(frameAt->marginsRemoved(frame));
    return true;
}

void showModuleWindows(QWidget& main) {
    for (VirtualModuleWindow* w : main.findChildren<VirtualModuleWindow*>()) {
        // Only the minimized bit is cleared, so a maximized window stays maximized.
        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
        w->show();
        w->raise();
    }
}

void attachModuleWindow(VirtualModule& module, int portNumber) {
    // Replaces any earlier listener; the old one's destructor detaches its window.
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
    // Starts from the current count and is only ever raised, never lowered.
    std::uint8_t count = bench.VicLPT.Lpt_Count();
    for (int number = 1; number <= 2; ++number) {
        const std::string& name = *named[number - 1];
        // Whether the port already has a device is passed, so a port installed earlier is not
        // replaced unless the registry's rule says so.
        if (takesVirtualModule(number, name, listedPorts,
                               bench.VicLPT.device(number) != nullptr))
            bench.VicLPT.setDevice(number, makeVirtualDevice(number));
        // The count becomes the highest port number with a device; a device on LPT2 with a count
        // of 1 raises it to 2.
        if (bench.VicLPT.device(number) != nullptr && count < number)
            count = static_cast<std::uint8_t>(number);
    }
    bench.VicLPT.setPortCount(count);
}

}  // namespace vitrolux
