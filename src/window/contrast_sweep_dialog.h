// The window's contrast setting for a module not seen working yet: the
// module shows the checkerboard, and each position of the sweep (Vop and
// bias) is sent as the user picks it or as it goes by on its own; the one
// kept goes into the settings kept per device. Cancel puts the former
// setting back.
#pragma once

#include <QDialog>
#include <vector>

#include "lcdlink/bring_up.h"
#include "lcdlink/workbench.h"

class QDialogButtonBox;
class QListWidget;
class QPushButton;
class QTimer;

namespace vitrolux {

class ContrastSweepDialog : public QDialog {
    Q_OBJECT
public:
    // `former`: what the module has now, for a cancel.
    ContrastSweepDialog(QWidget* parent, Workbench& bench, const QString& device, ContrastSetting former);

    // The position picked; the former setting while none is.
    ContrastSetting chosen() const;
    // The next position, after the last the first: what the run does at
    // each of its ticks.
    void stepOn();

    QListWidget* positions = nullptr;
    QPushButton* run = nullptr;     // checkable: the positions go by on their own
    QDialogButtonBox* buttons = nullptr;
    QTimer* runTimer = nullptr;

    // How long the run shows each position.
    static constexpr int kRunStepMs = 2000;

private:
    void positionPicked(int row);
    void done(int result) override;

    Workbench& bench_;
    ContrastSetting former_;
    std::vector<ContrastSetting> sweep_;
};

// "Vop 54 (6,30 V) — biais 1/8 (BS 3)": a position as the list shows it.
QString positionText(ContrastSetting setting);

}  // namespace vitrolux
