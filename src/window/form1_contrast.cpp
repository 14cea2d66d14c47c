// The contrast kept per device: the slider's start when a port opens, the
// power-on's setting, and the contrast setting dialog that chooses it.
#include <QAction>
#include <QMenu>
#include <cstdio>

#include "controls/led_button.h"
#include "controls/slider.h"
#include "devices/kept_contrast.h"
#include "lcdlink/byte_link.h"
#include "lcdlink/frame_upload.h"
#include "window/contrast_sweep_dialog.h"
#include "window/form1.h"

namespace vitrolux {

// Uses contextMenu, so it must run after that menu exists. The action starts disabled.
void TForm1::createContrastAction() {
    contrastSweepAction = new QAction(tr("Réglage du contraste…"), this);
    contrastSweepAction->setObjectName("contrastSweepAction");
    contrastSweepAction->setEnabled(false);
    connect(contrastSweepAction, &QAction::triggered, this, &TForm1::openContrastSweep);
    // On the grid's menu and on the slider's own.
    contextMenu->addSeparator();
    contextMenu->addAction(contrastSweepAction);
    // With ActionsContextMenu, a right-click on the slider lists its actions, here only this one.
    Contraste->addAction(contrastSweepAction);
    Contraste->setContextMenuPolicy(Qt::ActionsContextMenu);
}

// No open port, or a number other than 1 or 2, gives the static empty string, so the returned
// reference stays valid. Port 2 gives deviceNames[1].
const std::string& TForm1::openDeviceName() const {
    static const std::string none;
    const int number = bench_.VicLPT.Lpt_Open_Number();
    return number == 1 || number == 2 ? deviceNames[number - 1] : none;
}

void TForm1::startFromKeptContrast() {
    // Cleared first, so a port with no kept entry does not inherit the previous port's setting.
    keptContrast_.reset();
    const std::string& device = openDeviceName();
    if (keptContrastFile.empty() || device.empty()) return;
    const KeptContrastRead kept = readKeptContrast(keptContrastFile, device);
    if (!kept.problem.empty()) {
        std::fprintf(stderr, "vitrolux: %s\n", kept.problem.c_str());
        std::fflush(stderr);
    }
    // A read problem is reported but does not stop the read: whatever setting came back, possibly
    // none, is used, and the slider moves only when there is one.
    keptContrast_ = kept.setting;
    if (keptContrast_) Contraste->setValue(keptContrast_->vop);
}

void TForm1::applyKeptContrast() {
    if (keptContrast_) Set_Contrast_And_Bias(bench_.lines, *keptContrast_);
}

void TForm1::openContrastSweep() {
    // Does nothing unless a port is open and the module is on. The former setting is the slider's
    // Vop plus the kept bias, or ContrastSetting's default bias when none is kept.
    if (!bench_.portOpen() || !LCD_on_off->Down()) return;
    ContrastSetting former;
    former.vop = contrastByte(Contraste->Value());
    if (keptContrast_) former.bs = keptContrast_->bs;
    auto* dialog = new ContrastSweepDialog(this, bench_, QString::fromStdString(openDeviceName()), former);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // open() shows the dialog without blocking, and it deletes itself on close; finished() comes
    // on both accept and reject, so the picture is always sent again.
    connect(dialog, &QDialog::finished, this, [this, dialog](int result) {
        if (result == QDialog::Accepted) keepChosenContrast(dialog->chosen());
        // The bench's picture back in place of the checkerboard.
        Send_Picture(bench_);
    });
    dialog->open();
}

// The setting is used and the slider is moved even when writing the file fails; only the error box
// tells of the failure.
void TForm1::keepChosenContrast(ContrastSetting setting) {
    keptContrast_ = setting;
    Contraste->setValue(setting.vop);
    const std::string& device = openDeviceName();
    std::string error;
    if (keepContrast(keptContrastFile, device, setting, error)) return;
    services().showError(this, tr("Le réglage n'a pas pu être gardé pour %1 : %2")
                                   .arg(QString::fromStdString(device), QString::fromStdString(error)));
}

}  // namespace vitrolux
