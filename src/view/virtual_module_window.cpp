/*
 * Shows a virtual module: its glass rendered at the threshold from the glass settings panel, its
 * line levels, its state and its controller log, laid out either with the panels beside the glass
 * and the log below, or with everything below the glass and state and log as tabs. A timer set to
 * about the screen's refresh interval polls the module's change count and redraws only when it
 * moved; the timer runs while the window is shown with a module attached. attach swaps module and
 * log while keeping every widget; detach stops polling until the next attach. Geometry,
 * arrangement, glass scale and threshold are stored per port in the application settings.
 */
#include "view/virtual_module_window.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>

#include "pcd8544/glass_presets.h"
#include "pcd8544/virtual_module.h"
#include "view/app_settings.h"
#include "view/controller_log_view.h"
#include "view/glass_settings_panel.h"
#include "view/lcd_glass_view.h"
#include "view/line_leds_view.h"

namespace vitrolux {

namespace {

// Used when there is no screen or it reports 1 Hz or less: 60 Hz gives a 17 ms poll.
constexpr double kFallbackRefreshHz = 60.0;

// Walks from the end so takeAt never shifts an item still to be visited; only spacers are deleted,
// widgets stay.
void removeStretches(QBoxLayout* layout) {
    for (int i = layout->count() - 1; i >= 0; --i)
        if (layout->itemAt(i)->spacerItem() != nullptr) delete layout->takeAt(i);
}

}  // namespace

// The timer is created only after attach, so attach's null check skips starting it here; showEvent
// starts it once the window is shown.
VirtualModuleWindow::VirtualModuleWindow(VirtualModule& module, int portNumber, QWidget* parent,
                                         ControllerLog* log)
    : QWidget(parent, Qt::Window), module_(&module), port_(portNumber) {
    setObjectName(QStringLiteral("VirtualModuleWindow"));
    setWindowTitle(QStringLiteral("Module virtuel (LPT%1)").arg(portNumber));

    glass_ = new LcdGlassView(this);
    leds_ = new LineLedsView(this);
    settings_ = new GlassSettingsPanel(this);
    state_ = new ModuleStatePanel(this);
    log_ = new ControllerLogView(this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("ModuleTabs"));
    stateScroll_ = new QScrollArea(this);
    stateScroll_->setWidgetResizable(true);
    stateScroll_->setFrameShape(QFrame::NoFrame);
    stateScroll_->hide();

    root_ = new QVBoxLayout(this);
    root_->setContentsMargins(6, 6, 6, 6);
    root_->setSpacing(4);
    upper_ = new QBoxLayout(QBoxLayout::LeftToRight);
    upper_->setSpacing(10);
    glassColumn_ = new QVBoxLayout;
    glassColumn_->setSpacing(2);
    glassColumn_->addWidget(glass_, 1);
    glassColumn_->addWidget(leds_, 0, Qt::AlignHCenter);
    sideColumn_ = new QVBoxLayout;
    sideColumn_->setSpacing(8);
    upper_->addLayout(glassColumn_, 1);
    upper_->addLayout(sideColumn_);
    // Room the window gains goes to the glass first, then to the log.
    root_->addLayout(upper_, 2);
    openReplay_ = new QPushButton(QStringLiteral("Rejouer une capture…"), this);
    openReplay_->setObjectName(QStringLiteral("OpenReplay"));
    openReplay_->setToolTip(QStringLiteral(
        "Ouvre une capture d'analyseur logique (.vcd, .sr) et la rejoue dans un module à part"));
    connect(openReplay_, &QPushButton::clicked, this, &VirtualModuleWindow::replayRequested);

    attach(module, log);

    // The glass setting kept for this port, else the default glass.
    {
        AppSettings s;
        // A port with no saved threshold gets glass::kVth.
        settings_->setThreshold(
            s.value(settingsGroup() + QStringLiteral("/glassThreshold"), glass::kVth).toDouble());
    }
    // A new threshold is saved and redrawn at once, since it does not change the module's change
    // count.
    connect(settings_, &GlassSettingsPanel::thresholdChanged, this, [this](double vth) {
        AppSettings s;
        s.setValue(settingsGroup() + QStringLiteral("/glassThreshold"), vth);
        refresh();
    });

    // The first call always lays out, as arranged_ is still false.
    arrange(LcdGlassView::kDefaultScale, Arrangement::PanelBelow);

    timer_ = new QTimer(this);
    timer_->setInterval(pollIntervalMs());
    connect(timer_, &QTimer::timeout, this, &VirtualModuleWindow::poll);
    refresh();
}

// Clearing seenAny_ makes the next poll redraw even if the new module's change count equals the
// old one's. Without a log the module's own is enabled and folded; a passed log is used as it is.
void VirtualModuleWindow::attach(VirtualModule& module, ControllerLog* log) {
    module_ = &module;
    seenAny_ = false;
    if (log == nullptr) {
        if (module.log() == nullptr) module.enableLog();
        log = module.log();
        // 25 frames a second make one line that counts them.
        log->setFoldRepeats(true);
    }
    log_->setLog(log);
    if (timer_ != nullptr && isVisible()) timer_->start();
}

// A hidden window was already saved by hideEvent.
VirtualModuleWindow::~VirtualModuleWindow() {
    if (isVisible()) saveToSettings();
}

QString VirtualModuleWindow::settingsGroup() const {
    return QStringLiteral("VirtualModuleLPT%1").arg(port_);
}

// The scale is always applied; the panels are moved only on the first call or a change of
// arrangement, and each is first taken out of every layout so it ends up in just one.
void VirtualModuleWindow::arrange(int glassScale, Arrangement arrangement) {
    glass_->setPreferredScale(glassScale);
    if (arranged_ && arrangement == arrangement_) return;
    arranged_ = true;
    arrangement_ = arrangement;
    // Take the panels out of wherever they are.
    tabs_->clear();
    glassColumn_->removeWidget(settings_);
    sideColumn_->removeWidget(settings_);
    sideColumn_->removeWidget(state_);
    root_->removeWidget(log_);
    root_->removeWidget(tabs_);
    if (arrangement == Arrangement::PanelBeside) {
        // The glass's setting and the state beside the glass, the log below.
        tabs_->hide();
        // Taken back from the scroll area, which would otherwise keep owning it, then parented to
        // the window.
        if (stateScroll_->widget() == state_) stateScroll_->takeWidget();
        stateScroll_->hide();
        state_->setParent(this);
        log_->setParent(this);
        removeStretches(sideColumn_);
        sideColumn_->addWidget(settings_);
        sideColumn_->addWidget(state_);
        sideColumn_->addStretch(1);
        root_->addWidget(log_, 1);
        state_->show();
        log_->show();
    } else {
        // Everything under the glass; state and log share the room as tabs.
        removeStretches(sideColumn_);
        glassColumn_->addWidget(settings_);
        sideColumn_->removeWidget(state_);
        // The scroll area takes ownership of the state panel until the next switch to PanelBeside.
        stateScroll_->setWidget(state_);
        state_->show();
        tabs_->addTab(stateScroll_, QStringLiteral("État"));
        tabs_->addTab(log_, QStringLiteral("Journal"));
        tabs_->setTabToolTip(0, QStringLiteral("Registres et compteurs du contrôleur"));
        tabs_->setTabToolTip(1, QStringLiteral("Ce que le contrôleur a reçu"));
        root_->addWidget(tabs_, 1);
        tabs_->show();
    }
    // Moved to the end so it stays last, under the log or the tabs, in either arrangement.
    root_->removeWidget(openReplay_);
    root_->addWidget(openReplay_, 0, Qt::AlignRight);
}

// Leaves the window in that arrangement and scale; activating the layout first makes the hint
// reflect it.
QSize VirtualModuleWindow::sizeFor(int glassScale, Arrangement arrangement) {
    arrange(glassScale, arrangement);
    root_->activate();
    return root_->totalSizeHint();
}

// Without saved geometry nothing changes and the result is false; otherwise arrangement and scale
// are applied before the geometry is restored.
bool VirtualModuleWindow::restoreFromSettings() {
    AppSettings s;
    s.beginGroup(settingsGroup());
    const QByteArray geometry = s.value(QStringLiteral("geometry")).toByteArray();
    if (geometry.isEmpty()) return false;
    const auto arrangement = s.value(QStringLiteral("panelBeside")).toBool()
                                 ? Arrangement::PanelBeside
                                 : Arrangement::PanelBelow;
    arrange(s.value(QStringLiteral("glassScale"), LcdGlassView::kDefaultScale).toInt(),
            arrangement);
    return restoreGeometry(geometry);
}

void VirtualModuleWindow::saveToSettings() const {
    AppSettings s;
    s.beginGroup(settingsGroup());
    s.setValue(QStringLiteral("geometry"), saveGeometry());
    s.setValue(QStringLiteral("panelBeside"), arrangement_ == Arrangement::PanelBeside);
    s.setValue(QStringLiteral("glassScale"), glass_->preferredScale());
}

// Rounded milliseconds per frame, at least 1: 144 Hz gives 7 ms, 60 Hz gives 17.
int VirtualModuleWindow::pollIntervalMs() const {
    const QScreen* s = screen();
    const double hz = s != nullptr && s->refreshRate() > 1.0 ? s->refreshRate() : kFallbackRefreshHz;
    return std::max(1, qRound(1000.0 / hz));
}

void VirtualModuleWindow::poll() {
    if (module_ == nullptr) return;
    // Skips only when a refresh has happened and the module's count has not moved since.
    if (seenAny_ && module_->changeCount() == seen_) return;
    refresh();
}

void VirtualModuleWindow::detach() {
    module_ = nullptr;
    log_->setLog(nullptr);
    timer_->stop();
}

QString VirtualModuleWindow::fieldText(Field field) const { return state_->fieldText(field); }

void VirtualModuleWindow::showEvent(QShowEvent* event) {
    timer_->setInterval(pollIntervalMs());  // the screen may have changed
    if (module_ != nullptr) timer_->start();
    poll();
    QWidget::showEvent(event);
}

void VirtualModuleWindow::hideEvent(QHideEvent* event) {
    timer_->stop();
    saveToSettings();
    QWidget::hideEvent(event);
}

// The change count is taken before drawing, so changes made meanwhile show on the next poll.
// Registers reach the settings panel only for a supplied, defined module; the module's log is
// flushed before the log view refreshes so held-back lines appear.
void VirtualModuleWindow::refresh() {
    if (module_ == nullptr) return;
    VirtualModule& m = *module_;
    seen_ = m.changeCount();
    seenAny_ = true;
    ++refreshes_;

    GlassImage glass;
    m.renderGlass(glass, settings_->threshold());
    glass_->setGlass(glass);
    leds_->setLevels(m.lines());
    state_->showModule(m);
    settings_->showRegisters(m.supplied() && m.defined() ? &m.registers() : nullptr);
    m.flushLog();
    log_->refresh();
}

}  // namespace vitrolux
