// The window's contrast setting: the slider and the power-on start from the
// Vop and bias kept for the open port's device, and the dialog sweeps the
// positions on the module and keeps the one picked.
#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <memory>

#include "controls/led_button.h"
#include "controls/slider.h"
#include "cli_run.h"
#include "form_fixture.h"
#include "pcd8544/virtual_module.h"
#include "test_folder.h"
#include "ui_input.h"
#include "window/contrast_sweep_dialog.h"

namespace vitrolux::testing {
namespace {

class ContrastSettingTest : public FormTest {
protected:
    ContrastSettingTest() {
        auto owned = std::make_unique<VirtualModule>();
        module = owned.get();
        bench.VicLPT.setDevice(1, std::move(owned));
        bench.VicLPT.setPortCount(1);
        form->deviceNames[0] = "/dev/parport0";
        form->keptContrastFile = kept;
    }
    void switchOn() {
        form->FormActivate();
        form->Sel_LPT1->click();
        ASSERT_TRUE(bench.portOpen());
        clickCentre(form->LCD_on_off);
        ASSERT_TRUE(form->LCD_on_off->Down());
    }
    ContrastSweepDialog* openDialog() {
        form->contrastSweepAction->trigger();
        return form->findChild<ContrastSweepDialog*>();
    }
    QPushButton* keepButton(ContrastSweepDialog* d) { return d->buttons->findChild<QPushButton*>("keep"); }

    const std::string kept = (newTestFolder() / "vitrolux/contrast").string();
    VirtualModule* module = nullptr;
};

// A position per row: the four biases 1/9 to 1/6 (BS 2 to 5) in turn,
// each with Vop 30 to 90 in steps of four.
ContrastSetting rowSetting(int row) {
    return {static_cast<std::uint8_t>(30 + 4 * (row % 16)), static_cast<std::uint8_t>(2 + row / 16)};
}

// Picked rows reach the module at once; "Garder ce réglage" keeps the last
// for the device, moves the slider and gives the module the bench's
// picture back.
TEST_F(ContrastSettingTest, PickedPositionIsSentAndKeptForTheDevice) {
    EXPECT_FALSE(form->contrastSweepAction->isEnabled()) << "only with the module on";
    switchOn();
    const LcdRam greeting = module->ram();
    ASSERT_TRUE(form->contrastSweepAction->isEnabled());
    ContrastSweepDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->positions->count(), 64);
    EXPECT_EQ(dialog->positions->item(21)->text(), QStringLiteral("Vop 50 (6,06 V) — biais 1/8 (BS 3)"));
    // The checkerboard while the dialog is open: 0x0F and 0xF0 by turns of
    // four columns.
    for (int x = 0; x < kColumns; ++x) ASSERT_EQ(module->ram()[static_cast<std::size_t>(x)], (x / 4) % 2 == 0 ? 0x0F : 0xF0);
    EXPECT_FALSE(keepButton(dialog)->isEnabled()) << "nothing picked yet";

    for (int row : {5, 40, 37}) {
        dialog->positions->setCurrentRow(row);
        EXPECT_EQ(module->registers().Vop, rowSetting(row).vop) << row;
        EXPECT_EQ(module->registers().BS, rowSetting(row).bs) << row;
        EXPECT_FALSE(module->registers().H);
    }
    keepButton(dialog)->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(form->findChild<ContrastSweepDialog*>(), nullptr) << "closed";
    EXPECT_EQ(form->Contraste->Value(), 50.0) << "row 37: Vop 50 at BS 4";
    EXPECT_EQ(module->ram(), greeting) << "the bench's picture back";
    const std::string text = fileBytes(kept);
    EXPECT_EQ(text.substr(text.rfind('\n', text.size() - 2) + 1), "50 4 /dev/parport0\n");
    EXPECT_TRUE(services.errors.isEmpty());

    // Off and on again: the power-on ends with the kept setting.
    clickCentre(form->LCD_on_off);
    form->Contraste->setValue(72);
    form->Sel_LPT1->click();
    form->Sel_LPT1->click();
    EXPECT_EQ(form->Contraste->Value(), 50.0) << "the slider starts at the kept Vop";
    clickCentre(form->LCD_on_off);
    EXPECT_EQ(module->registers().Vop, 50);
    EXPECT_EQ(module->registers().BS, 4);
}

// The run steps through the positions on its own; Annuler puts the former
// setting back and keeps nothing.
TEST_F(ContrastSettingTest, RunStepsOnAndCancelPutsTheFormerSettingBack) {
    switchOn();
    ContrastSweepDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->run->click();
    EXPECT_TRUE(dialog->runTimer->isActive());
    for (int tick = 0; tick < 3; ++tick) QMetaObject::invokeMethod(dialog->runTimer, "timeout");
    EXPECT_EQ(dialog->positions->currentRow(), 2);
    EXPECT_EQ(module->registers().Vop, 38);
    EXPECT_EQ(module->registers().BS, 2);
    dialog->buttons->button(QDialogButtonBox::Cancel)->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(module->registers().Vop, 72);
    EXPECT_EQ(module->registers().BS, 3);
    EXPECT_FALSE(std::filesystem::exists(kept));
    EXPECT_EQ(form->Contraste->Value(), 72.0);
}

// A file of settings that cannot be written: an error box naming the
// device, and the module keeps the setting for this session.
TEST_F(ContrastSettingTest, AKeepThatFailsSaysSoInABox) {
    form->keptContrastFile = testFolder();  // a folder, not a file
    switchOn();
    ContrastSweepDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->positions->setCurrentRow(20);
    keepButton(dialog)->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(services.errors.size(), 1);
    EXPECT_TRUE(services.errors[0].startsWith(QStringLiteral("Le réglage n'a pas pu être gardé pour /dev/parport0 : ")))
        << services.errors[0].toStdString();
    EXPECT_EQ(module->registers().Vop, 46);
    EXPECT_EQ(module->registers().BS, 3);
}

}  // namespace
}  // namespace vitrolux::testing
