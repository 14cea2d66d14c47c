// The "Module virtuel" window: the glass with its setting, the six line
// levels, the controller's state and the log of what it received. It looks
// at the module at the screen's refresh rate and redraws only when the
// module has changed since the last look, never once per write.
//
// Two arrangements: the glass's setting and the state panel beside the
// glass with the log below, or, where the screen has no room for that, the
// setting under the glass and the state panel and log as tabs below it. Closing the window only hides it. Its
// place, size, arrangement and glass setting are kept in the settings,
// per port.
#pragma once

#include <QWidget>
#include <cstdint>

#include "view/module_state_panel.h"

class QBoxLayout;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QTimer;
class QVBoxLayout;

namespace vitrolux {

class ControllerLog;
class ControllerLogView;
class GlassSettingsPanel;
class LcdGlassView;
class LineLedsView;
class VirtualModule;

class VirtualModuleWindow : public QWidget {
    Q_OBJECT
public:
    using Field = ModuleStatePanel::Field;
    enum class Arrangement { PanelBeside, PanelBelow };

    // Shows `log` when given (a replay's, with its times), else the
    // module's own, which it turns on, repeats folded.
    VirtualModuleWindow(VirtualModule& module, int portNumber, QWidget* parent = nullptr,
                        ControllerLog* log = nullptr);
    ~VirtualModuleWindow() override;

signals:
    // "Rejouer une capture…" was clicked: whoever shows this window opens
    // the capture player.
    void replayRequested();

public:
    // Redraws if the module changed since the last look; the timer calls it.
    void poll();
    // The module is going away: stop looking at it.
    void detach();
    // Looks at another module (and log, as in the constructor) from now on.
    void attach(VirtualModule& module, ControllerLog* log = nullptr);

    // Lays the window out with the glass at `glassScale`.
    void arrange(int glassScale, Arrangement arrangement);
    Arrangement arrangement() const { return arrangement_; }
    // The window's size hint in that arrangement (it is left arranged so).
    QSize sizeFor(int glassScale, Arrangement arrangement);

    // Place, size, arrangement and glass scale from the settings; false
    // when none are kept or they no longer fit on any screen.
    bool restoreFromSettings();
    void saveToSettings() const;

    // How often the window has redrawn from the module.
    int refreshes() const { return refreshes_; }
    int pollIntervalMs() const;
    QString fieldText(Field field) const;
    const LcdGlassView& glass() const { return *glass_; }
    const LineLedsView& leds() const { return *leds_; }
    GlassSettingsPanel& glassSettings() const { return *settings_; }
    ControllerLogView& log() const { return *log_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();
    QString settingsGroup() const;

    VirtualModule* module_;
    int port_;
    LcdGlassView* glass_;
    LineLedsView* leds_;
    GlassSettingsPanel* settings_;
    ModuleStatePanel* state_;
    ControllerLogView* log_;
    QVBoxLayout* root_;
    QBoxLayout* upper_;
    QVBoxLayout* glassColumn_;  // the glass and its lines
    QVBoxLayout* sideColumn_;   // beside the glass, when there is room
    QTabWidget* tabs_;
    QScrollArea* stateScroll_;  // the state as a tab scrolls, so the window can be short
    QPushButton* openReplay_;  // "Rejouer une capture…"
    QTimer* timer_ = nullptr;
    Arrangement arrangement_ = Arrangement::PanelBelow;
    bool arranged_ = false;
    std::uint64_t seen_ = 0;
    bool seenAny_ = false;
    int refreshes_ = 0;
};

}  // namespace vitrolux
