// The windows' words: every word of the core has its French, with the same
// values in it, and the windows write numbers the French way.
#include "view/window_language.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>
#include <QTranslator>

#include "pcd8544/controller_event.h"

namespace vitrolux {
namespace {

QSet<QString> markers(const QString& text) {
    QSet<QString> out;
    const QRegularExpression marker(QStringLiteral("%[1-9]"));
    for (auto it = marker.globalMatch(text); it.hasNext();) out.insert(it.next().captured());
    return out;
}

TEST(WindowLanguage, EveryCoreWordHasItsFrenchWithTheSameValues) {
    QTranslator french;
    ASSERT_TRUE(french.load(QStringLiteral(":/i18n/vitrolux_fr.qm")));
    for (const char* pattern : allWordPatterns()) {
        const QString source = QString::fromUtf8(pattern);
        const QString translated = french.translate("ControllerWords", pattern);
        EXPECT_FALSE(translated.isEmpty()) << "no French for: " << pattern;
        EXPECT_EQ(markers(translated), markers(source)) << pattern;
    }
}

TEST(WindowLanguage, NumbersTheFrenchWay) {
    ControllerEvent vop;
    vop.instruction = Instruction::SetVop;
    vop.byte = 0x80 | 100;
    EXPECT_EQ(windowWords(vop), QStringLiteral("Vop 100 (VLCD 8,50 V, limité, demandé 9,06 V)"));
    ControllerEvent reserved;
    reserved.instruction = Instruction::Reserved;
    reserved.warning = ControllerWarning::Reserved;
    reserved.byte = 0x3C;
    EXPECT_EQ(windowWords(reserved),
              QStringLiteral("Commande 0x3C — attention : aucune instruction n'a ce code : ignorée"));
    ControllerEvent edges;
    edges.kind = ControllerEventKind::Unpowered;
    edges.warning = ControllerWarning::Lost;
    edges.count = 12000;
    EXPECT_EQ(windowWords(edges),
              QStringLiteral("12\u202f000 fronts d'horloge sans alimentation — attention : perdu"));
    // Seconds to the microsecond, never to the nanosecond.
    EXPECT_EQ(captureTimeText(1234567891234567ull), QStringLiteral("1,234567 s"));
    EXPECT_EQ(captureTimeText(0), QStringLiteral("0,000000 s"));
}

}  // namespace
}  // namespace vitrolux
