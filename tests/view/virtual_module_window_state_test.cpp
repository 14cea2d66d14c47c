// What the virtual module's window says of the module: glass, lines,
// registers and the glass readouts, each control with its tooltip, every
// readout keeping its place.
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QTabBar>

#include <initializer_list>
#include <vector>

#include "lcdlink/frame_upload.h"
#include "view/glass_settings_panel.h"
#include "view/lcd_glass_view.h"
#include "view/line_leds_view.h"
#include "view/readout_label.h"
#include "virtual_window_fixture.h"

namespace vitrolux::testing {
namespace {

TEST_F(VirtualWindowTest, ShowsGlassLinesAndState) {
    ASSERT_TRUE(Open_Port(bench, 1));
    VirtualModuleWindow& w = *window();
    powerOn();
    LcdRam frame{};
    frame[0] = 0x01;          // pixel (0, 0)
    // Each bank holds 84 columns of 8 rows, with bit 0 at the top: index 2 × 84 + 5 is bank 2,
    // column 5, and bit 7 there is row 2 × 8 + 7 = 23.
    frame[2 * 84 + 5] = 0x80;  // pixel (5, 23)
    Upload_Frame(bench.lines, frame);
    bench.lines.Set_SDIN(1);  // leaves SCE and SDIN high, SCLK low
    w.poll();

    const QImage& img = w.glass().image();
    const QRgb dark = img.pixel(0, 0);
    const QRgb light = img.pixel(1, 0);
    // Lit pixels must be at least 60 grey levels darker than unlit ones.
    EXPECT_LT(qGray(dark), qGray(light) - 60);
    EXPECT_EQ(img.pixel(5, 23), dark);
    // The rows just above and below (5, 23) and the far corner (83, 47) stay light, so the
    // bit-to-row mapping spills nowhere.
    for (QPoint p : {QPoint(5, 22), QPoint(5, 24), QPoint(83, 47)}) EXPECT_EQ(img.pixel(p), light);

    // SCLK is left out of the expected set, matching the low clock noted where SDIN is set.
    EXPECT_EQ(w.leds().levels(), pin::VDD | pin::RES | pin::SCE | pin::DC | pin::SDIN);

    using F = VirtualModuleWindow::Field;
    EXPECT_EQ(w.fieldText(F::Supply), QStringLiteral("oui"));
    EXPECT_EQ(w.fieldText(F::Registers), QStringLiteral("définis"));
    EXPECT_EQ(w.fieldText(F::PowerDown), QStringLiteral("non"));
    EXPECT_EQ(w.fieldText(F::InstructionSet), QStringLiteral("de base"));
    EXPECT_EQ(w.fieldText(F::Addressing), QStringLiteral("horizontal"));
    EXPECT_EQ(w.fieldText(F::Display), QStringLiteral("normal"));
    EXPECT_EQ(w.fieldText(F::X), QStringLiteral("0"));
    EXPECT_EQ(w.fieldText(F::Y), QStringLiteral("0"));
    EXPECT_EQ(w.fieldText(F::Vop), QStringLiteral("72 (VLCD 7,38 V)"));
    EXPECT_EQ(w.fieldText(F::TemperatureCoefficient), QStringLiteral("2"));
    EXPECT_EQ(w.fieldText(F::Bias), QStringLiteral("3 (1/8)"));
    // The byte count covers more than the frame: 522 against the 504 bytes (84 × 6) of one frame.
    EXPECT_EQ(w.fieldText(F::Bytes), QStringLiteral("522"));

    // Supply removed: clear glass, registers no longer shown.
    Lines_Off(bench);
    w.poll();
    EXPECT_EQ(w.fieldText(F::Supply), QStringLiteral("non"));
    // Without supply the register readouts show a dash instead of the values they held.
    EXPECT_EQ(w.fieldText(F::Vop), QStringLiteral("—"));
    // img is a reference to the glass's image, so after poll it shows the redrawn, now clear,
    // picture.
    EXPECT_EQ(img.pixel(0, 0), glassColour(0));
}

TEST_F(VirtualWindowTest, UndefinedRegistersSaidSoUntilReset) {
    ASSERT_TRUE(Open_Port(bench, 1));
    // Supply comes up with RES already high and no low pulse, so no reset has defined the
    // registers.
    bench.lines.Set_RES(1);
    bench.lines.Set_VDD(1);
    window()->poll();
    EXPECT_EQ(window()->fieldText(VirtualModuleWindow::Field::Registers),
              QStringLiteral("indéfinis (pas de reset)"));
    // Pulling RES low shows the reset as active and the controller as powered down.
    bench.lines.Set_RES(0);
    window()->poll();
    EXPECT_EQ(window()->fieldText(VirtualModuleWindow::Field::Reset), QStringLiteral("actif"));
    EXPECT_EQ(window()->fieldText(VirtualModuleWindow::Field::PowerDown), QStringLiteral("oui"));
}

TEST_F(VirtualWindowTest, GlassReadoutsShowVoltagesClampAndBestVop) {
    ASSERT_TRUE(Open_Port(bench, 1));
    VirtualModuleWindow& w = *window();
    using R = GlassSettingsPanel::Readout;
    w.poll();
    // Before any supply the VLCD readout is a dash.
    EXPECT_EQ(w.glassSettings().readoutText(R::Vlcd), QStringLiteral("—"));
    powerOn();
    w.poll();
    EXPECT_EQ(w.glassSettings().readoutText(R::Vlcd), QStringLiteral("7,38 V"));
    EXPECT_EQ(w.glassSettings().readoutText(R::Bias), QStringLiteral("1/8 (BS 3)"));
    EXPECT_EQ(w.glassSettings().readoutText(R::OnRms), QStringLiteral("1,40 V eff."));
    EXPECT_EQ(w.glassSettings().readoutText(R::OffRms), QStringLiteral("1,21 V eff."));
    EXPECT_EQ(w.glassSettings().readoutText(R::BestVop), QStringLiteral("72 à 1/8 sur ce verre"));
    // Extended set, Vop 100, bias 4, then back to the basic set: Vop 100 asks for 9,06 V, which
    // the readouts show clamped to 8,50 V.
    for (std::uint8_t c : std::initializer_list<std::uint8_t>{0x21, 0x80 | 100, 0x14, 0x20}) command(c);
    w.poll();
    EXPECT_EQ(w.glassSettings().readoutText(R::Vlcd),
              QStringLiteral("8,50 V, limité (Vop 100 demande 9,06 V)"));
    EXPECT_EQ(w.fieldText(VirtualModuleWindow::Field::Vop),
              QStringLiteral("100 (VLCD 8,50 V, limité)"));
    EXPECT_EQ(w.glassSettings().readoutText(R::Bias), QStringLiteral("1/7 (BS 4)"));
    // The best Vop depends on the bias: 72 at 1/8 but 65 at 1/7 on the same glass.
    EXPECT_EQ(w.glassSettings().readoutText(R::BestVop), QStringLiteral("65 à 1/7 sur ce verre"));
}

// From Vop 72 to the clamped 127, nothing moves: the readouts keep their
// width, the glass its scale; a text too long for its place is cut and
// whole in the tooltip.
TEST_F(VirtualWindowTest, ReadoutsKeepTheirPlaceWhateverTheyShow) {
    ASSERT_TRUE(Open_Port(bench, 1));
    VirtualModuleWindow& w = *window();
    // A fixed arrangement and size, so geometries taken before and after the change can be
    // compared.
    w.arrange(4, VirtualModuleWindow::Arrangement::PanelBelow);
    w.resize(w.sizeFor(4, VirtualModuleWindow::Arrangement::PanelBelow));
    w.show();
    powerOn();
    w.poll();
    // Lets the layout run, so the geometries recorded below are the settled ones.
    QCoreApplication::processEvents();
    const auto readouts = w.findChildren<ReadoutLabel*>();
    ASSERT_FALSE(readouts.isEmpty());
    std::vector<QRect> before;
    for (const ReadoutLabel* r : readouts) before.push_back(r->geometry());
    const int scale = w.glass().scale();
    // Vop 127 is the largest value the 7-bit field carries and is clamped, so the readouts get
    // their longest texts.
    for (std::uint8_t c : {std::uint8_t{0x21}, std::uint8_t{0x80 | 127}, std::uint8_t{0x20}}) command(c);
    w.poll();
    QCoreApplication::processEvents();
    // Each label must keep the exact geometry it had at Vop 72; a failure prints the label's full
    // text.
    for (int i = 0; i < readouts.size(); ++i)
        EXPECT_EQ(readouts[i]->geometry(), before[static_cast<std::size_t>(i)])
            << readouts[i]->fullText().toStdString();
    // The glass scale must not shift when the readout texts lengthen.
    EXPECT_EQ(w.glass().scale(), scale);
    for (const ReadoutLabel* r : readouts) {
        // A tooltip may add words before the value but must end with the whole text.
        EXPECT_TRUE(r->toolTip().endsWith(r->fullText())) << r->toolTip().toStdString();
        // The shown, possibly cut, text still fits in the label's width.
        EXPECT_LE(r->fontMetrics().horizontalAdvance(r->text()), r->width());
    }
    w.hide();
}

// Every control of the module window says what it is for.
TEST_F(VirtualWindowTest, EveryControlHasATooltip) {
    ASSERT_TRUE(Open_Port(bench, 1));
    VirtualModuleWindow& w = *window();
    for (const QWidget* c : w.findChildren<QWidget*>()) {
        // Only these widget kinds count as controls; plain labels, frames and containers are
        // skipped.
        const bool control = qobject_cast<const QAbstractButton*>(c) || qobject_cast<const QComboBox*>(c) ||
                             qobject_cast<const QAbstractSpinBox*>(c) ||
                             qobject_cast<const ReadoutLabel*>(c) || qobject_cast<const QPlainTextEdit*>(c);
        // The tab bar's own scroll arrows are Qt's.
        if (!control || qobject_cast<const QTabBar*>(c->parentWidget()) != nullptr) continue;
        EXPECT_FALSE(c->toolTip().isEmpty()) << c->metaObject()->className() << " "
                                             << c->objectName().toStdString();
    }
    const LineLedsView& leds = w.leds();
    // The LED view gives a tooltip by position; nothing has powered the module in this test, so
    // VDD reads low.
    EXPECT_EQ(leds.toolTipAt(QPoint(5, 5)), QStringLiteral("VDD : bas (alimentation du module)"));
}

}  // namespace
}  // namespace vitrolux::testing
