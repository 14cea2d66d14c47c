/*
 * A dialog listing each position of contrastSweep(). Picking a row, by hand or through the run
 * timer's stepOn, sends that Vop and bias to the module's lines. Any close that is not an accept
 * sends the former setting back. The checkerboard is put up at construction, so every position is
 * judged on it.
 */
#include "window/contrast_sweep_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "lcdlink/frame_upload.h"
#include "pcd8544/lcd_glass.h"
#include "view/window_language.h"

namespace vitrolux {

QString positionText(ContrastSetting s) {
    // vlcd gives the voltage for Vop, shown with two French decimals; biasDivisor gives the
    // divisor for the BS value.
    return ContrastSweepDialog::tr("Vop %1 (%2 V) — biais 1/%3 (BS %4)")
        .arg(s.vop)
        .arg(windowLocale().toString(vlcd(s.vop), 'f', 2))
        .arg(biasDivisor(s.bs))
        .arg(s.bs);
}

ContrastSweepDialog::ContrastSweepDialog(QWidget* parent, Workbench& bench, const QString& device,
                                         ContrastSetting former)
    : QDialog(parent), bench_(bench), former_(former), sweep_(contrastSweep()) {
    setObjectName("contrastSweepDialog");
    setWindowTitle(tr("Réglage du contraste"));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(tr("Le module montre un damier sur %1. Choisissez la position où les cases "
                                "sombres sont les plus foncées et les cases claires restent claires.")
                                 .arg(device),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    positions = new QListWidget(this);
    positions->setObjectName("positions");
    // Rows follow sweep_'s order, so a row index maps straight to sweep_.
    for (const ContrastSetting& s : sweep_) positions->addItem(positionText(s));
    layout->addWidget(positions);

    run = new QPushButton(tr("Défiler"), this);
    run->setObjectName("run");
    run->setCheckable(true);
    layout->addWidget(run);
    runTimer = new QTimer(this);
    runTimer->setInterval(kRunStepMs);

    buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    QPushButton* keep = buttons->addButton(tr("Garder ce réglage"), QDialogButtonBox::AcceptRole);
    keep->setObjectName("keep");
    // Stays disabled until positionPicked has actually sent a position.
    keep->setEnabled(false);
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Annuler"));
    layout->addWidget(buttons);

    connect(positions, &QListWidget::currentRowChanged, this, &ContrastSweepDialog::positionPicked);
    // Checking the button starts the run, unchecking stops it.
    connect(run, &QPushButton::toggled, this, [this](bool on) { on ? runTimer->start() : runTimer->stop(); });
    connect(runTimer, &QTimer::timeout, this, &ContrastSweepDialog::stepOn);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    Show_Bring_Up_Picture(bench_, BringUpPicture::Checker);
}

ContrastSetting ContrastSweepDialog::chosen() const {
    const int row = positions->currentRow();
    // Row -1, nothing selected, gives the former setting.
    return row >= 0 && row < static_cast<int>(sweep_.size()) ? sweep_[static_cast<std::size_t>(row)] : former_;
}

void ContrastSweepDialog::stepOn() {
    // Wraps from the last row to the first; with no row selected, (-1 + 1) moves to row 0.
    positions->setCurrentRow((positions->currentRow() + 1) % positions->count());
}

void ContrastSweepDialog::positionPicked(int row) {
    // With the port closed nothing is sent, and keep stays disabled.
    if (row < 0 || !bench_.portOpen()) return;
    Set_Contrast_And_Bias(bench_.lines, sweep_[static_cast<std::size_t>(row)]);
    buttons->findChild<QPushButton*>("keep")->setEnabled(true);
}

void ContrastSweepDialog::done(int result) {
    // Stopped first so no tick can send another position after the former one is restored.
    runTimer->stop();
    if (result != QDialog::Accepted && bench_.portOpen()) Set_Contrast_And_Bias(bench_.lines, former_);
    QDialog::done(result);
}

}  // namespace vitrolux
