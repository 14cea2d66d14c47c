// The virtual module's log in its window: French words, repeats folded,
// pause and clear, the newest lines kept, data runs growing in place.
#include <QPushButton>
#include <QRegularExpression>
#include <QStringList>

#include "ui_input.h"
#include "view/controller_log_view.h"
#include "virtual_window_fixture.h"

namespace vitrolux::testing {
namespace {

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

}  // namespace
}  // namespace vitrolux::testing
