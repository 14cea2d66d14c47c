/*
 * Turns a ReplayFindings into the label's text: a heading with the judged time and the total, then
 * one line per finding kind with a nonzero count, one per kind left undecided, and one per note
 * kind that occurred, in that order. showFindings rebuilds lines_ from scratch on each call, so
 * lines() always matches the text last set. Titles pass through findingWords, which looks them up
 * under the "FindingWords" translation context.
 */
#include "view/findings_view.h"

#include <QCoreApplication>

#include "replay/replay_findings.h"
#include "view/window_language.h"

namespace vitrolux {

namespace {

// Only byte counts get a singular, and only for exactly 1: n = 1 gives "1 octet", n = 0 gives "0
// octets". Event counts use "fois" for any n. The number is grouped by the window's locale.
QString countText(std::uint64_t n, bool bytes) {
    const QString number = windowLocale().toString(static_cast<qulonglong>(n));
    if (bytes) return n == 1 ? FindingsView::tr("%1 octet").arg(number) : FindingsView::tr("%1 octets").arg(number);
    return FindingsView::tr("%1 fois").arg(number);
}

QString whyText(NotJudgedWhy why) {
    switch (why) {
    case NotJudgedWhy::CoarseCapture:
        return FindingsView::tr("l'échantillonnage de la capture peut cacher une impulsion d'horloge ou de reset");
    case NotJudgedWhy::SupplyUnknown:
        return FindingsView::tr("l'alimentation était établie avant la capture (ou la capture n'a pas de VDD)");
    case NotJudgedWhy::None:
    case NotJudgedWhy::Sampling:
        break;
    }
    // None, Sampling and any value outside the enum all end here with the generic coarse-sampling
    // reason.
    return FindingsView::tr("le pas d'échantillonnage de la capture est trop grossier");
}

}  // namespace

FindingsView::FindingsView(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("ReplayFindings"));
    setWordWrap(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setToolTip(tr("Ce que la capture enfreint de la fiche technique, jugé comme le fait la commande replay"));
}

QString FindingsView::findingWords(const char* title) {
    const QString french = QCoreApplication::translate("FindingWords", title);
    // An empty translation falls back to the title's own UTF-8 text.
    return french.isEmpty() ? QString::fromUtf8(title) : french;
}

// Each pass walks the kinds in enum order. A finding line shows its title, its count and its first
// time in the capture.
void FindingsView::showFindings(const ReplayFindings& findings, std::uint64_t untilFs) {
    lines_.clear();
    for (int k = 0; k < kFindingKinds; ++k) {
        const auto kind = static_cast<FindingKind>(k);
        const ReplayFindings::Entry& e = findings.entry(kind);
        if (e.count == 0) continue;
        lines_ << tr("Constat : %1 — %2, d'abord à %3")
                      .arg(findingWords(findingTitle(kind)), countText(e.count, countsBytes(kind)),
                           captureTimeText(e.firstFs));
    }
    for (int k = 0; k < kFindingKinds; ++k) {
        const auto kind = static_cast<FindingKind>(k);
        if (findings.undecidedCount(kind) == 0) continue;
        lines_ << tr("Non jugé : %1 (%2)").arg(findingWords(findingTitle(kind)), whyText(findings.undecidedWhy(kind)));
    }
    for (int k = 0; k < kNoteKinds; ++k) {
        const auto kind = static_cast<NoteKind>(k);
        if (findings.noteEntry(kind).count == 0) continue;
        lines_ << tr("Remarque : %1").arg(findingWords(noteTitle(kind)));
    }
    // The heading counts with findings.total() rather than the number of lines: 0 gives "aucun
    // constat", 1 gives "1 constat", and 2 or more give "%1 constats" with locale grouping.
    QString text = tr("Jugement jusqu'à %1 : %2")
                       .arg(captureTimeText(untilFs),
                            findings.total() == 0   ? tr("aucun constat")
                            : findings.total() == 1 ? tr("1 constat")
                                                    : tr("%1 constats").arg(windowLocale().toString(
                                                          static_cast<qulonglong>(findings.total()))));
    // The heading stays out of lines_. Each item follows a newline, so the word-wrapped label
    // shows one per line.
    for (const QString& line : lines_) text += QLatin1Char('\n') + line;
    setText(text);
}

}  // namespace vitrolux
