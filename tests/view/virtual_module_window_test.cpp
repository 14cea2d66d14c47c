#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QAbstractSpinBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QRegularExpression>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <memory>

#include "main/command_table.h"
#include "window/port_setup.h"
#include "window/virtual_device.h"
#include "form_fixture.h"
#include "lcdlink/power_sequence.h"
#include "lcdlink/byte_link.h"
#include "lcdlink/frame_upload.h"
#include "devices/parport/parport_device.h"
#include "pcd8544/glass_presets.h"
#include "ui_input.h"
#include "view/app_settings.h"
#include "view/controller_log_view.h"
#include "view/glass_settings_panel.h"
#include "view/lcd_glass_view.h"
#include "view/line_leds_view.h"
#include "view/readout_label.h"
#include "view/virtual_module_window.h"

namespace vitrolux::testing {
namespace {

// Which port gets the virtual module, from the options and the ports the
// system lists.
struct MappingCase {
    const char* name;
    const char* lpt1;
    const char* lpt2;
    std::size_t listed;
    bool realDeviceOnLpt1;  // what the real-port set-up installed before
    bool virtual1, virtual2;
    int count;
};

class VirtualMapping : public FormTest, public ::testing::WithParamInterface<MappingCase> {};

TEST_P(VirtualMapping, ChoosesPorts) {
    const MappingCase c = GetParam();
    CommandLine options;
    options.lpt1 = c.lpt1;
    options.lpt2 = c.lpt2;
    if (c.realDeviceOnLpt1) {
        recordOn(1);
        bench.VicLPT.setPortCount(1);
    }
    installVirtualDevices(bench, options, c.listed);
    auto isVirtual = [&](int n) {
        return dynamic_cast<VirtualModule*>(bench.VicLPT.device(n)) != nullptr;
    };
    EXPECT_EQ(isVirtual(1), c.virtual1);
    EXPECT_EQ(isVirtual(2), c.virtual2);
    EXPECT_EQ(bench.VicLPT.Lpt_Count(), c.count);
}

INSTANTIATE_TEST_SUITE_P(
    Table, VirtualMapping,
    ::testing::Values(MappingCase{"NoPortListed", "", "", 0, false, true, false, 1},
                      MappingCase{"Lpt2Chosen", "", "virtual", 0, false, true, true, 2},
                      MappingCase{"Lpt1ChosenBesideRealPorts", "virtual", "", 2, false, true,
                                  false, 1},
                      MappingCase{"RealPortListed", "", "", 1, false, false, false, 0},
                      MappingCase{"RealDeviceKept", "", "", 0, true, false, false, 1},
                      MappingCase{"Lpt1NamedOtherwise", "/dev/parport3", "", 0, false, false,
                                  false, 0}),
    [](const auto& row) { return std::string(row.param.name); });

// The same rules through the whole port set-up, beside the kernel's ports.
struct SetUpCase {
    const char* name;
    const char* lpt1;
    const char* lpt2;
    int listed;
    const char* path1;  // a real port's device, or "virtual"
    const char* path2;
};

class VirtualBesideRealPorts : public ::testing::TestWithParam<SetUpCase> {};

TEST_P(VirtualBesideRealPorts, SetUpPortsInstallsBoth) {
    const SetUpCase c = GetParam();
    CommandLine options;
    options.lpt1 = c.lpt1;
    options.lpt2 = c.lpt2;
    std::vector<KernelPort> listed;
    for (int i = 0; i < c.listed; ++i) listed.push_back({i, "/dev/parport" + std::to_string(i)});
    Workbench bench;
    std::string error;
    ASSERT_TRUE(setUpPorts(bench, options, listed, error)) << error;
    auto what = [&](int n) -> std::string {
        PortDevice* d = bench.VicLPT.device(n);
        if (dynamic_cast<VirtualModule*>(d) != nullptr) return "virtual";
        if (auto* p = dynamic_cast<ParportDevice*>(d)) return p->path();
        return "";
    };
    EXPECT_EQ(what(1), c.path1);
    EXPECT_EQ(what(2), c.path2);
    EXPECT_EQ(bench.VicLPT.Lpt_Count(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Table, VirtualBesideRealPorts,
    ::testing::Values(
        SetUpCase{"Lpt1Chosen", "virtual", "", 2, "virtual", "/dev/parport1"},
        SetUpCase{"Lpt2Chosen", "", "virtual", 1, "/dev/parport0", "virtual"},
        SetUpCase{"BothChosen", "virtual", "virtual", 2, "virtual", "virtual"}),
    [](const auto& row) { return std::string(row.param.name); });

// LPT1 is the virtual module and its port is open.
class VirtualWindowTest : public FormTest {
protected:
    void SetUp() override {
        AppSettings().clear();  // nothing remembered from another test
        installVirtualDevices(bench, CommandLine{}, 0);
        module = dynamic_cast<VirtualModule*>(bench.VicLPT.device(1));
        ASSERT_NE(module, nullptr);
    }
    VirtualModuleWindow* window() const { return form->findChild<VirtualModuleWindow*>(); }
    void powerOn() {
        Supply_And_Reset(bench);
        Init_Controller(bench.lines);
    }
    void command(std::uint8_t b) { Send_Byte(bench.lines, b, kCommand); }
    // A fresh module behind LPT1, opened: its window is made anew.
    void replaceModule() {
        bench.VicLPT.Lpt_Close();
        bench.VicLPT.setDevice(1, makeVirtualDevice(1));
        module = dynamic_cast<VirtualModule*>(bench.VicLPT.device(1));
        ASSERT_TRUE(Open_Port(bench, 1));
    }
    VirtualModuleWindow* newestWindow() const {
        const auto all = form->findChildren<VirtualModuleWindow*>();
        return all.isEmpty() ? nullptr : all.last();
    }
    VirtualModule* module = nullptr;
};

TEST_F(VirtualWindowTest, AppearsWhenItsPortOpens) {
    EXPECT_EQ(window(), nullptr);
    ASSERT_TRUE(Open_Port(bench, 1));
    ASSERT_NE(window(), nullptr);
    EXPECT_TRUE(window()->isVisible());
    EXPECT_TRUE(window()->isWindow());
    EXPECT_EQ(window()->windowTitle(), QStringLiteral("Module virtuel (LPT1)"));
    // Closed and opened again: the same window, shown again.
    VirtualModuleWindow* first = window();
    first->hide();
    bench.VicLPT.Lpt_Close();
    ASSERT_TRUE(Open_Port(bench, 1));
    EXPECT_EQ(window(), first);
    EXPECT_TRUE(first->isVisible());
}

TEST_F(VirtualWindowTest, RedrawsOncePerLookNotPerWrite) {
    ASSERT_TRUE(Open_Port(bench, 1));
    VirtualModuleWindow& w = *window();
    const int before = w.refreshes();
    powerOn();
    LcdRam frame{};
    Upload_Frame(bench.lines, frame);  // thousands of writes, no event processed
    EXPECT_EQ(w.refreshes(), before);
    w.poll();
    EXPECT_EQ(w.refreshes(), before + 1);
    w.poll();  // nothing moved since
    EXPECT_EQ(w.refreshes(), before + 1);
    bench.lines.Set_SCLK(1);
    w.poll();
    EXPECT_EQ(w.refreshes(), before + 2);
}

TEST_F(VirtualWindowTest, LooksAtTheScreenRateWhileShown) {
    ASSERT_TRUE(Open_Port(bench, 1));
    auto* timer = window()->findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), window()->pollIntervalMs());
    EXPECT_GE(timer->interval(), 4);   // no faster than a 240 Hz screen
    EXPECT_LE(timer->interval(), 34);  // no slower than 30 Hz
    window()->hide();
    EXPECT_FALSE(timer->isActive());
}

TEST_F(VirtualWindowTest, ShowsGlassLinesAndState) {
    ASSERT_TRUE(Open_Port(bench, 1));
    VirtualModuleWindow& w = *window();
    powerOn();
    LcdRam frame{};
    frame[0] = 0x01;          // pixel (0, 0)
    frame[2 * 84 + 5] = 0x80;  // pixel (5, 23)
    Upload_Frame(bench.lines, frame);
    bench.lines.Set_SDIN(1);  // leaves SCE and SDIN high, SCLK low
    w.poll();

    const QImage& img = w.glass().image();
    const QRgb dark = img.pixel(0, 0);
    const QRgb light = img.pixel(1, 0);
    EXPECT_LT(qGray(dark), qGray(light) - 60);
    EXPECT_EQ(img.pixel(5, 23), dark);
    for (QPoint p : {QPoint(5, 22), QPoint(5, 24), QPoint(83, 47)}) EXPECT_EQ(img.pixel(p), light);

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
    EXPECT_EQ(w.fieldText(F::Bytes), QStringLiteral("522"));

    // Supply removed: clear glass, registers no longer shown.
    Lines_Off(bench);
    w.poll();
    EXPECT_EQ(w.fieldText(F::Supply), QStringLiteral("non"));
    EXPECT_EQ(w.fieldText(F::Vop), QStringLiteral("—"));
    EXPECT_EQ(img.pixel(0, 0), glassColour(0));
}

TEST_F(VirtualWindowTest, UndefinedRegistersSaidSoUntilReset) {
    ASSERT_TRUE(Open_Port(bench, 1));
    bench.lines.Set_RES(1);
    bench.lines.Set_VDD(1);
    window()->poll();
    EXPECT_EQ(window()->fieldText(VirtualModuleWindow::Field::Registers),
              QStringLiteral("indéfinis (pas de reset)"));
    bench.lines.Set_RES(0);
    window()->poll();
    EXPECT_EQ(window()->fieldText(VirtualModuleWindow::Field::Reset), QStringLiteral("actif"));
    EXPECT_EQ(window()->fieldText(VirtualModuleWindow::Field::PowerDown), QStringLiteral("oui"));
}

TEST_F(VirtualWindowTest, ModuleReplacedWhileWindowLives) {
    ASSERT_TRUE(Open_Port(bench, 1));
    VirtualModuleWindow* w = window();
    bench.VicLPT.setDevice(1, nullptr);  // the module and its listener go
    w->poll();                           // must not touch the dead module
    EXPECT_FALSE(w->findChild<QTimer*>()->isActive());
}

TEST_F(VirtualWindowTest, ClosingHidesAndCtrlMBringsItBackWithoutTouchingTheModule) {
    ASSERT_TRUE(Open_Port(bench, 1));
    powerOn();
    VirtualModuleWindow* w = window();
    ASSERT_TRUE(w->close());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(window(), w);  // hidden, not gone
    const std::uint64_t writes = module->changeCount();
    const std::uint8_t lines = module->lines();

    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTest::keyClick(form.get(), Qt::Key_M, Qt::ControlModifier);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(module->changeCount(), writes);
    EXPECT_EQ(module->lines(), lines);
    EXPECT_TRUE(bench.portOpen());
}

TEST(ShowModuleWindowKey, ListedInTheHelp) {
    EXPECT_EQ(kShowModuleWindowsKey, QKeySequence(QStringLiteral("Ctrl+M")));
    EXPECT_NE(programUsageText().find("Ctrl+M"), std::string::npos);
}

// Vop 40 at bias 1/7, as a common Arduino library sets it: nearly blank on
// our glass, clean on the most sensitive one.
TEST_F(VirtualWindowTest, GlassPresetsChangeThePicture) {
    ASSERT_TRUE(Open_Port(bench, 1));
    powerOn();
    for (std::uint8_t c : std::initializer_list<std::uint8_t>{0x21, 0x80 | 40, 0x14, 0x20}) command(c);
    LcdRam frame{};
    frame[0] = 0x01;  // pixel (0, 0)
    Upload_Frame(bench.lines, frame);
    VirtualModuleWindow& w = *window();
    w.poll();
    const QRgb clear = glassColour(0);
    const auto darkness = [&](QPoint p) { return qGray(clear) - qGray(w.glass().image().pixel(p)); };
    EXPECT_LT(darkness({0, 0}), 10);

    QComboBox* presets = w.glassSettings().presetBox();
    presets->setFocus();
    for (int i = presets->currentIndex(); i > 0; --i) QTest::keyClick(presets, Qt::Key_Up);
    EXPECT_EQ(presets->currentText(), QStringLiteral("Très sensible (Vop 40 à 1/7)"));
    EXPECT_DOUBLE_EQ(w.glassSettings().threshold(), glassPresets()[0].vth);
    EXPECT_GT(darkness({0, 0}), 100);
    EXPECT_LT(darkness({1, 0}), 20);

    // A free value between presets.
    w.glassSettings().thresholdBox()->setValue(1.30);
    EXPECT_EQ(presets->currentText(), QStringLiteral("Libre"));
    EXPECT_LT(darkness({0, 0}), 10);
}

TEST_F(VirtualWindowTest, GlassReadoutsShowVoltagesClampAndBestVop) {
    ASSERT_TRUE(Open_Port(bench, 1));
    VirtualModuleWindow& w = *window();
    using R = GlassSettingsPanel::Readout;
    w.poll();
    EXPECT_EQ(w.glassSettings().readoutText(R::Vlcd), QStringLiteral("—"));
    powerOn();
    w.poll();
    EXPECT_EQ(w.glassSettings().readoutText(R::Vlcd), QStringLiteral("7,38 V"));
    EXPECT_EQ(w.glassSettings().readoutText(R::Bias), QStringLiteral("1/8 (BS 3)"));
    EXPECT_EQ(w.glassSettings().readoutText(R::OnRms), QStringLiteral("1,40 V eff."));
    EXPECT_EQ(w.glassSettings().readoutText(R::OffRms), QStringLiteral("1,21 V eff."));
    EXPECT_EQ(w.glassSettings().readoutText(R::BestVop), QStringLiteral("72 à 1/8 sur ce verre"));
    for (std::uint8_t c : std::initializer_list<std::uint8_t>{0x21, 0x80 | 100, 0x14, 0x20}) command(c);
    w.poll();
    EXPECT_EQ(w.glassSettings().readoutText(R::Vlcd),
              QStringLiteral("8,50 V, limité (Vop 100 demande 9,06 V)"));
    EXPECT_EQ(w.fieldText(VirtualModuleWindow::Field::Vop),
              QStringLiteral("100 (VLCD 8,50 V, limité)"));
    EXPECT_EQ(w.glassSettings().readoutText(R::Bias), QStringLiteral("1/7 (BS 4)"));
    EXPECT_EQ(w.glassSettings().readoutText(R::BestVop), QStringLiteral("65 à 1/7 sur ce verre"));
}

// From Vop 72 to the clamped 127, nothing moves: the readouts keep their
// width, the glass its scale; a text too long for its place is cut and
// whole in the tooltip.
TEST_F(VirtualWindowTest, ReadoutsKeepTheirPlaceWhateverTheyShow) {
    ASSERT_TRUE(Open_Port(bench, 1));
    VirtualModuleWindow& w = *window();
    w.arrange(4, VirtualModuleWindow::Arrangement::PanelBelow);
    w.resize(w.sizeFor(4, VirtualModuleWindow::Arrangement::PanelBelow));
    w.show();
    powerOn();
    w.poll();
    QCoreApplication::processEvents();
    const auto readouts = w.findChildren<ReadoutLabel*>();
    ASSERT_FALSE(readouts.isEmpty());
    std::vector<QRect> before;
    for (const ReadoutLabel* r : readouts) before.push_back(r->geometry());
    const int scale = w.glass().scale();
    for (std::uint8_t c : {std::uint8_t{0x21}, std::uint8_t{0x80 | 127}, std::uint8_t{0x20}}) command(c);
    w.poll();
    QCoreApplication::processEvents();
    for (int i = 0; i < readouts.size(); ++i)
        EXPECT_EQ(readouts[i]->geometry(), before[static_cast<std::size_t>(i)])
            << readouts[i]->fullText().toStdString();
    EXPECT_EQ(w.glass().scale(), scale);
    for (const ReadoutLabel* r : readouts) {
        EXPECT_TRUE(r->toolTip().endsWith(r->fullText())) << r->toolTip().toStdString();
        EXPECT_LE(r->fontMetrics().horizontalAdvance(r->text()), r->width());
    }
    w.hide();
}

// Every control of the module window says what it is for.
TEST_F(VirtualWindowTest, EveryControlHasATooltip) {
    ASSERT_TRUE(Open_Port(bench, 1));
    VirtualModuleWindow& w = *window();
    for (const QWidget* c : w.findChildren<QWidget*>()) {
        const bool control = qobject_cast<const QAbstractButton*>(c) || qobject_cast<const QComboBox*>(c) ||
                             qobject_cast<const QAbstractSpinBox*>(c) ||
                             qobject_cast<const ReadoutLabel*>(c) || qobject_cast<const QPlainTextEdit*>(c);
        // The tab bar's own scroll arrows are Qt's.
        if (!control || qobject_cast<const QTabBar*>(c->parentWidget()) != nullptr) continue;
        EXPECT_FALSE(c->toolTip().isEmpty()) << c->metaObject()->className() << " "
                                             << c->objectName().toStdString();
    }
    const LineLedsView& leds = w.leds();
    EXPECT_EQ(leds.toolTipAt(QPoint(5, 5)), QStringLiteral("VDD : bas (alimentation du module)"));
}

TEST_F(VirtualWindowTest, GlassSettingPlaceAndSizeAreRemembered) {
    ASSERT_TRUE(Open_Port(bench, 1));
    VirtualModuleWindow* first = window();
    first->glassSettings().thresholdBox()->setValue(glassPresets()[1].vth);
    first->arrange(4, VirtualModuleWindow::Arrangement::PanelBeside);
    // Where the (hidden) bench would not be covered, inside the screen.
    form->hide();
    const QRect screen = form->screen()->availableGeometry();
    first->setGeometry(screen.left() + 20, screen.top() + 30, screen.width() - 60,
                       screen.height() - 80);
    const QRect kept = first->geometry();
    first->hide();

    replaceModule();
    VirtualModuleWindow* second = newestWindow();
    ASSERT_NE(second, first);
    EXPECT_DOUBLE_EQ(second->glassSettings().threshold(), glassPresets()[1].vth);
    EXPECT_EQ(second->glassSettings().presetBox()->currentIndex(), 1);
    EXPECT_EQ(second->geometry(), kept);
    EXPECT_EQ(second->arrangement(), VirtualModuleWindow::Arrangement::PanelBeside);
}

// The log speaks French, numbers as the panels write them, and repeats
// count on one line that says when the last one came.
TEST_F(VirtualWindowTest, LogShowsOurPowerOnAndPowerOffInFrenchWithRepeatsFolded) {
    ASSERT_TRUE(Open_Port(bench, 1));
    Power_On_Module(bench);
    VirtualModuleWindow& w = *window();
    w.poll();
    const QString frame =
        QStringLiteral("Image : 504 octets de données, banque par banque (adresse X 0, Y 0–5)");
    const QRegularExpression folded(QStringLiteral("^(.*)  \\(×(\\d+), dernière à \\d\\d:\\d\\d:\\d\\d\\)$"));
    QStringList texts;
    QList<int> counts;
    for (const QString& line : w.log().lines()) {
        const QRegularExpressionMatch m = folded.match(line);
        texts << (m.hasMatch() ? m.captured(1) : line);
        counts << (m.hasMatch() ? m.captured(2).toInt() : 1);
    }
    EXPECT_EQ(texts, (QStringList{
                         QStringLiteral("Alimentation établie (registres et RAM indéfinis jusqu'à un reset)"),
                         "Reset", "Function set : PD 0, V 0, H 1", "Vop 72 (VLCD 7,38 V)",
                         QStringLiteral("Coefficient de température 2"), "Biais 3 (1/8)",
                         "Function set : PD 0, V 0, H 0", "Affichage normal", frame}));
    EXPECT_EQ(counts, (QList<int>{1, 2, 1, 1, 1, 1, 1, 1, 3}));
    // Beside the state panel, the same words and figures.
    EXPECT_EQ(w.fieldText(VirtualModuleWindow::Field::Vop), QStringLiteral("72 (VLCD 7,38 V)"));
    Lines_Off(bench);
    w.poll();
    EXPECT_EQ(w.log().lines().last(), QStringLiteral("Alimentation coupée"));
}

TEST_F(VirtualWindowTest, LogPausesAndClears) {
    ASSERT_TRUE(Open_Port(bench, 1));
    VirtualModuleWindow& w = *window();
    Supply_And_Reset(bench);
    w.poll();
    const QStringList before = w.log().lines();
    ASSERT_FALSE(before.isEmpty());

    clickCentre(w.log().pauseButton());
    EXPECT_TRUE(w.log().paused());
    command(0x21);
    command(0x20);
    w.poll();
    EXPECT_EQ(w.log().lines(), before);  // held while paused
    clickCentre(w.log().pauseButton());
    EXPECT_EQ(w.log().lines().mid(before.size()),
              (QStringList{"Function set : PD 0, V 0, H 1", "Function set : PD 0, V 0, H 0"}));

    clickCentre(w.log().clearButton());
    EXPECT_TRUE(w.log().lines().isEmpty());
    command(0x0C);
    w.poll();
    EXPECT_EQ(w.log().lines(), QStringList{"Affichage normal"});
}

// A long session keeps only the newest lines, in the log and in the view.
TEST_F(VirtualWindowTest, LogKeepsTheNewestLines) {
    ASSERT_TRUE(Open_Port(bench, 1));
    VirtualModuleWindow& w = *window();
    powerOn();
    w.poll();
    const auto cap = static_cast<qsizetype>(module->log()->capacity());
    for (int i = 0; i < cap + 100; ++i) command(static_cast<std::uint8_t>(0x40 | (i % 6)));
    w.poll();
    const QStringList lines = w.log().lines();
    EXPECT_EQ(lines.size(), cap);
    EXPECT_EQ(lines.last(), QStringLiteral("Adresse Y %1").arg((cap + 99) % 6));
    EXPECT_EQ(lines.first(), QStringLiteral("Adresse Y %1").arg(100 % 6));
}

// Growing data runs rewrite their line rather than add one per byte.
TEST_F(VirtualWindowTest, LogRunGrowsInPlace) {
    ASSERT_TRUE(Open_Port(bench, 1));
    VirtualModuleWindow& w = *window();
    powerOn();
    command(0x42);
    Send_Byte(bench.lines, 0xFF, kData);
    w.poll();
    EXPECT_EQ(w.log().lines().last(), QStringLiteral("1 octet de données, banque 2, X 0"));
    const auto count = w.log().lines().size();
    Send_Byte(bench.lines, 0xFF, kData);
    Send_Byte(bench.lines, 0xFF, kData);
    w.poll();
    EXPECT_EQ(w.log().lines().size(), count);
    EXPECT_EQ(w.log().lines().last(), QStringLiteral("3 octets de données, banque 2, X 0–2"));
}

// Resized, the glass takes the largest whole scale that fits and draws each
// LCD pixel as a sharp square.
TEST_F(VirtualWindowTest, GlassScalesInWholeStepsSharply) {
    ASSERT_TRUE(Open_Port(bench, 1));
    powerOn();
    LcdRam frame{};
    frame[0] = 0x05;  // pixels (0, 0) and (0, 2)
    Upload_Frame(bench.lines, frame);
    VirtualModuleWindow& w = *window();
    w.poll();
    w.arrange(3, VirtualModuleWindow::Arrangement::PanelBelow);
    w.resize(w.sizeHint());
    const int small = w.glass().scale();
    w.resize(w.width() + 3 * kColumns, w.height() + 3 * kRows);
    QCoreApplication::processEvents();
    const int large = w.glass().scale();
    EXPECT_GT(large, small);
    const QRect r = w.glass().glassRect();
    EXPECT_EQ(r.width(), kColumns * large);
    EXPECT_EQ(r.height(), kRows * large);

    const QImage shot = const_cast<LcdGlassView&>(w.glass()).grab().toImage();
    const QRgb dark = shot.pixel(r.topLeft());
    const QRgb clear = shot.pixel(r.topLeft() + QPoint(0, large));  // pixel (0, 1)
    EXPECT_NE(dark, clear);
    for (int dy = 0; dy < large; ++dy)
        for (int dx = 0; dx < large; ++dx) {
            ASSERT_EQ(shot.pixel(r.topLeft() + QPoint(dx, dy)), dark) << dx << "," << dy;
            ASSERT_EQ(shot.pixel(r.topLeft() + QPoint(dx, large + dy)), clear);
            ASSERT_EQ(shot.pixel(r.topLeft() + QPoint(dx, 2 * large + dy)), dark);
        }
}

}  // namespace
}  // namespace vitrolux::testing
