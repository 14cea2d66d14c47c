/*
 * Turns controller events into French window text: each Words piece of an event has its English
 * pattern looked up under the ControllerWords context, then its %1 to %9 markers are replaced by
 * the piece's values formatted for the French locale. installWindowTranslations has to run before
 * windowWords, or translate finds nothing and hands back the English pattern unchanged. Capture
 * times are formatted on their own, from femtoseconds.
 */
#include "view/window_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cmath>
#include <vector>

#include "pcd8544/controller_event.h"

namespace vitrolux {

namespace {

// The context of the controller's words in view/i18n/*.ts.
constexpr const char* kWordsContext = "ControllerWords";

// Number is rounded to the nearest integer with locale grouping (2000.4 gives "2 000"). Volts
// keeps two decimals with the French comma (7.384 gives "7,38 V"). Hex truncates to int, upper
// case, padded to two digits (10 gives "0x0A").
QString valueText(const WordValue& v, const QLocale& locale) {
    switch (v.kind) {
    case WordValue::Kind::Number:
        return locale.toString(static_cast<qlonglong>(std::llround(v.value)));
    case WordValue::Kind::Volts:
        return locale.toString(v.value, 'f', 2) + QStringLiteral(" V");
    case WordValue::Kind::Hex:
        return QStringLiteral("0x") +
               QString::number(static_cast<int>(v.value), 16).toUpper().rightJustified(2, QLatin1Char('0'));
    }
    // Reached only when kind holds a value outside the enum.
    return {};
}

QString fill(const QString& pattern, const Words& piece, const QLocale& locale) {
    QString out;
    out.reserve(pattern.size() + 16);
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        // n is the digit after a '%' when it is 1 to 9, else 0, so "%%", "%0" and a trailing "%"
        // are copied as they stand.
        const int n = c == QLatin1Char('%') && i + 1 < pattern.size() && pattern[i + 1] >= QLatin1Char('1') &&
                              pattern[i + 1] <= QLatin1Char('9')
                          ? pattern[i + 1].digitValue()
                          : 0;
        // A marker naming a value the piece lacks, such as %3 with valueCount 2, is copied
        // literally too.
        if (n == 0 || n > piece.valueCount) {
            out += c;
            continue;
        }
        out += valueText(piece.values[static_cast<std::size_t>(n - 1)], locale);
        // Skips the digit just used.
        ++i;
    }
    return out;
}

}  // namespace

bool installWindowTranslations() {
    // Static so both translators outlive this call, since the application keeps only pointers to
    // installed translators.
    static QTranslator qt, ours;
    const QLocale french = windowLocale();
    // Qt's own file is optional: failing to load it only leaves its dialogs in English.
    if (qt.load(french, QStringLiteral("qtbase"), QStringLiteral("_"),
                QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qt);
    if (!ours.load(french, QStringLiteral("vitrolux"), QStringLiteral("_"), QStringLiteral(":/i18n")))
        return false;
    QCoreApplication::installTranslator(&ours);
    return true;
}

QLocale windowLocale() { return QLocale(QLocale::French, QLocale::France); }

QString windowWords(const ControllerEvent& event) {
    const QLocale locale = windowLocale();
    QString out;
    for (const Words& piece : eventWords(event))
        out += fill(QCoreApplication::translate(kWordsContext, piece.pattern), piece, locale);
    return out;
}

QString captureTimeText(std::uint64_t fs) {
    // Divides femtoseconds down to microseconds. For example, 1234567000000000 fs gives 1234567
    // µs, printed as "1,234567 s"; the fraction is zero-padded to six digits.
    const std::uint64_t us = fs / 1000000000u;
    return windowLocale().toString(static_cast<qulonglong>(us / 1000000u)) + QLatin1Char(',') +
           QStringLiteral("%1 s").arg(static_cast<qulonglong>(us % 1000000u), 6, 10, QLatin1Char('0'));
}

}  // namespace vitrolux
