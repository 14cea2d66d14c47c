// A device that fails while the window drives it: one error box in French
// after the handler, the port's box unchecked, the module off, and the
// program goes on.
#include <QCheckBox>
#include <QCoreApplication>
#include <QTranslator>

#include "controls/led_button.h"
#include "form_fixture.h"
#include "ui_input.h"
#include "window/port_failure_text.h"

namespace vitrolux::testing {
namespace {

// Fails at every flush once told to, as an unplugged adapter does.
class FailingDevice : public RecordingDevice {
public:
    bool flush(DeviceFailure& failure) override {
        if (!unplugged) return true;
        failure = {FailureKind::Unplugged, "usb bulk write failed"};
        return false;
    }
    bool unplugged = false;
};

TEST_F(FormTest, UnpluggedDeviceGivesOneErrorBoxAndTheModuleGoesOff) {
    auto owned = std::make_unique<FailingDevice>();
    FailingDevice& device = *owned;
    bench.VicLPT.setDevice(1, std::move(owned));
    bench.VicLPT.setPortCount(1);
    form->FormActivate();
    form->Sel_LPT1->click();
    ASSERT_TRUE(bench.portOpen());
    clickCentre(form->LCD_on_off);
    ASSERT_TRUE(form->LCD_on_off->Down());

    device.unplugged = true;
    clickCentre(form->Fill_LCD);
    EXPECT_FALSE(bench.portOpen()) << "released at once";
    EXPECT_EQ(device.closes, 1);
    EXPECT_TRUE(services.errors.isEmpty()) << "no box inside the handler";
    QCoreApplication::processEvents();

    ASSERT_EQ(services.errors.size(), 1);
    EXPECT_EQ(services.errors[0],
              QStringLiteral("Port LPT1 : le périphérique ne répond plus (débranché ?) ; "
                             "port libéré, module éteint"));
    EXPECT_FALSE(form->Sel_LPT1->isChecked());
    EXPECT_FALSE(form->LCD_on_off->Down());
    EXPECT_FALSE(form->Transfert_LCD->isEnabled());
    EXPECT_FALSE(services.ended);

    // Nothing more reaches the device, and nothing is reported again.
    const std::size_t writes = device.writes.size();
    clickCentre(form->Fill_LCD);
    QCoreApplication::processEvents();
    EXPECT_EQ(device.writes.size(), writes);
    EXPECT_EQ(services.errors.size(), 1);
}

// Each kind has its words in the box; the library's own words go to
// standard error only.
TEST(PortFailureText, SaysEachKindInFrench) {
    const std::pair<FailureKind, const char*> cases[] = {
        {FailureKind::Unplugged, "le périphérique ne répond plus (débranché ?)"},
        {FailureKind::Permission, "accès refusé par le système"},
        {FailureKind::Busy, "une ligne est prise par un autre programme"},
        {FailureKind::ShortWrite, "écriture incomplète"},
        {FailureKind::Io, "erreur du périphérique"},
    };
    for (const auto& [kind, words] : cases) {
        EXPECT_EQ(portFailureText(2, {kind, "errno 5"}),
                  QStringLiteral("Port LPT2 : ") + QString::fromUtf8(words) +
                      QStringLiteral(" ; port libéré, module éteint"));
    }
}

// The words come through the translator: another language is a file.
TEST(PortFailureText, SpeaksTheInstalledTranslation) {
    QTranslator english;
    ASSERT_TRUE(english.load(QStringLiteral(":/test_i18n/window_texts_en.qm")));
    QCoreApplication::installTranslator(&english);
    const QString translated = portFailureText(1, {FailureKind::Permission, ""});
    const QString untranslated = portFailureText(1, {FailureKind::Busy, ""});
    QCoreApplication::removeTranslator(&english);
    EXPECT_EQ(translated, QStringLiteral("Port LPT1: the system refused access; port released, module off"));
    EXPECT_EQ(untranslated,
              QStringLiteral("Port LPT1: une ligne est prise par un autre programme; port released, module off"));
}

}  // namespace
}  // namespace vitrolux::testing
