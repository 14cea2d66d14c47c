// The windows' words: every word of the core has its French, with the same
// values in it, and the windows write numbers the French way.
#include "view/window_language.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QTranslator>

#include "pcd8544/controller_event.h"
#include "pcd8544/virtual_module.h"
#include "replay/replay_findings.h"
#include "view/lcd_glass_view.h"
#include "view/replay_window.h"
#include "view/virtual_module_window.h"
#include "window/picture_dialogs.h"

namespace vitrolux {
namespace {

// Collects the set of placeholders %1 to %9 in a text. Because it is a set, order and repeats do
// not count, so "%2 de %1" and "%1 %2 %1" both give {%1, %2}. A "%10" is read as "%1".
QSet<QString> markers(const QString& text) {
    QSet<QString> out;
    const QRegularExpression marker(QStringLiteral("%[1-9]"));
    for (auto it = marker.globalMatch(text); it.hasNext();) out.insert(it.next().captured());
    return out;
}

TEST(WindowLanguage, EveryCoreWordHasItsFrenchWithTheSameValues) {
    QTranslator french;
    // Loads the compiled French catalogue from the Qt resources. ASSERT stops the test here,
    // because without the catalogue every lookup below would come back empty and each word would
    // fail on its own.
    ASSERT_TRUE(french.load(QStringLiteral(":/i18n/vitrolux_fr.qm")));
    for (const char* pattern : allWordPatterns()) {
        const QString source = QString::fromUtf8(pattern);
        const QString translated = french.translate("ControllerWords", pattern);
        EXPECT_FALSE(translated.isEmpty()) << "no French for: " << pattern;
        // The French must keep every value slot that arg() fills. A French text that drops %2
        // would silently lose a value, and one that adds %3 would show a raw marker.
        EXPECT_EQ(markers(translated), markers(source)) << pattern;
    }
}

// The replay window's findings panel: every title of a finding and of a
// note that the engine gives has its French.
TEST(WindowLanguage, EveryFindingTitleHasItsFrench) {
    QTranslator french;
    ASSERT_TRUE(french.load(QStringLiteral(":/i18n/vitrolux_fr.qm")));
    std::vector<const char*> titles;
    // Walks the enum values from 0 up to kFindingKinds - 1 by casting, and the note kinds in the
    // same way on the next line.
    for (int k = 0; k < kFindingKinds; ++k) titles.push_back(findingTitle(static_cast<FindingKind>(k)));
    for (int k = 0; k < kNoteKinds; ++k) titles.push_back(noteTitle(static_cast<NoteKind>(k)));
    for (const char* title : titles) {
        const QString translated = french.translate("FindingWords", title);
        EXPECT_FALSE(translated.isEmpty()) << "no French for: " << title;
        // A translation equal to its source counts as missing, so a title that was carried over
        // into the catalogue untranslated still fails.
        EXPECT_NE(translated, QString::fromUtf8(title)) << title;
    }
}

TEST(WindowLanguage, NumbersTheFrenchWay) {
    ControllerEvent vop;
    vop.instruction = Instruction::SetVop;
    // The high bit marks Set Vop and the low seven bits carry the value, so 0x80 | 100 gives 0xE4
    // with Vop 100. Both voltages in the expected text use a decimal comma.
    vop.byte = 0x80 | 100;
    EXPECT_EQ(windowWords(vop), QStringLiteral("Vop 100 (VLCD 8,50 V, limité, demandé 9,06 V)"));
    ControllerEvent reserved;
    reserved.instruction = Instruction::Reserved;
    reserved.warning = ControllerWarning::Reserved;
    // 0x3C has no instruction. The Reserved warning adds the "attention" tail, and the byte is
    // written in upper-case hexadecimal.
    reserved.byte = 0x3C;
    EXPECT_EQ(windowWords(reserved),
              QStringLiteral("Commande 0x3C — attention : aucune instruction n'a ce code : ignorée"));
    ControllerEvent edges;
    edges.kind = ControllerEventKind::Unpowered;
    edges.warning = ControllerWarning::Lost;
    // 12000 is written with U+202F, a narrow no-break space, as the thousands separator, giving
    // "12 000".
    edges.count = 12000;
    EXPECT_EQ(windowWords(edges),
              QStringLiteral("12\u202f000 fronts d'horloge sans alimentation — attention : perdu"));
    // Seconds to the microsecond, never to the nanosecond.
    EXPECT_EQ(captureTimeText(1234567891234567ull), QStringLiteral("1,234567 s"));
    // Zero still prints all six decimals. In the case above the digits after 1,234567 begin with
    // 8, so rounding would give 1,234568: the expected 1,234567 shows that the extra digits are
    // cut, not rounded.
    EXPECT_EQ(captureTimeText(0), QStringLiteral("0,000000 s"));
}

// Another language for the windows is a file: with a few texts of
// window_texts_en.ts installed, the windows built next show them, in the
// places they have, and the texts it does not have stay French.
class EnglishWindows : public ::testing::Test {
protected:
    // Windows look their texts up when they are built, so the translator has to be installed
    // before each test constructs its window. ASSERT in SetUp skips the test body if the catalogue
    // fails to load.
    void SetUp() override {
        ASSERT_TRUE(english.load(QStringLiteral(":/test_i18n/window_texts_en.qm")));
        QCoreApplication::installTranslator(&english);
    }
    // Removing the translator lets later tests build French windows again. The translator is a
    // fixture member, so it outlives its installation.
    void TearDown() override { QCoreApplication::removeTranslator(&english); }

    template <typename W>
    static QStringList texts(const QWidget& parent) {
        QStringList out;
        for (const W* w : parent.findChildren<W*>()) out << w->text();
        return out;
    }

    QTranslator english;
};

TEST_F(EnglishWindows, TheModuleWindowSpeaksTheFile) {
    VirtualModule module;
    // The second argument, 2, appears in the title as "LPT2".
    VirtualModuleWindow window(module, 2);
    window.arrange(LcdGlassView::kDefaultScale, VirtualModuleWindow::Arrangement::PanelBelow);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Virtual module (LPT2)"));
    EXPECT_TRUE(texts<QPushButton>(window).contains(QStringLiteral("Replay a capture…")));
    EXPECT_TRUE(texts<QPushButton>(window).contains(QStringLiteral("Clear")));
    const QStringList labels = texts<QLabel>(window);
    // On failure, prints every label joined by '|' so the mismatch can be seen.
    EXPECT_TRUE(labels.contains(QStringLiteral("Supply (VDD):"))) << labels.join(u'|').toStdString();
    EXPECT_TRUE(labels.contains(QStringLiteral("Bias:")));
    EXPECT_TRUE(labels.contains(QStringLiteral("Registres:")));  // not in the file: French
    for (const QLabel* l : window.findChildren<QLabel*>()) {
        if (l->text() == QStringLiteral("Supply (VDD):")) {
            EXPECT_EQ(l->toolTip(), QStringLiteral("The port's VDD line powers the module"));
        }
    }
    // Looked up by object name. ASSERT_NE stops the test before a null dereference.
    const auto* presets = window.findChild<QComboBox*>(QStringLiteral("GlassPreset"));
    ASSERT_NE(presets, nullptr);
    // The English entry is expected to keep "à": the whole string is taken from the file as it
    // stands there.
    EXPECT_EQ(presets->itemText(0), QStringLiteral("Very sensitive (Vop 40 à 1/7)"));
    const auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("ModuleTabs"));
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Log"));
}

TEST_F(EnglishWindows, TheReplayWindowSpeaksTheFile) {
    ReplayWindow window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Capture replay"));
    EXPECT_TRUE(texts<QPushButton>(window).contains(QStringLiteral("Play")));
    // Takes the first combo box found in the window, which is the speed list.
    const auto* speeds = window.findChild<QComboBox*>();
    ASSERT_NE(speeds, nullptr);
    EXPECT_EQ(speeds->itemText(speeds->count() - 1), QStringLiteral("as fast as possible"));
    // The decimal comma stays even when the texts are English.
    EXPECT_EQ(speeds->itemText(0), QStringLiteral("×0,1"));
}

TEST_F(EnglishWindows, TheBenchsDialogsSpeakTheFileAndKeepTheirPatterns) {
    OutputOptions png;
    png.kind = FileKind::Png;
    png.glass = true;
    ExportDialog dialog(nullptr, png);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Export for the firmware"));
    // The selected format follows png.kind together with png.glass.
    EXPECT_EQ(dialog.format->currentText(), QStringLiteral("Glass PNG (.png)"));
    EXPECT_EQ(dialog.buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));
    // The file dialog's patterns never go through the words.
    EXPECT_EQ(ExportDialog::filter(png), QStringLiteral("PNG image (*.png)|*.png"));
    OutputOptions c;
    c.kind = FileKind::CArray;
    // The label stays French ("Tableau C") because the file does not hold it. In both filters the
    // part after '|' lists the extensions separated by ';', while the label separates them with
    // spaces.
    EXPECT_EQ(ExportDialog::filter(c), QStringLiteral("Tableau C (*.h *.c)|*.h;*.c"));
}

}  // namespace
}  // namespace vitrolux
