/*
 * Builds the error-box line for a port whose device stopped. The French reason words are kept
 * untranslated in a table keyed by failure kind, and are translated only when the text is built. A
 * two-part template then combines the port number with the translated reason, so both pieces go
 * through the same translation context.
 */
#include "window/port_failure_text.h"

#include <QCoreApplication>

namespace vitrolux {

namespace {

// Must match the literal in every QT_TRANSLATE_NOOP below, or the runtime lookup in
// portFailureText misses and the French source stays.
constexpr const char* kContext = "vitrolux::PortFailure";

constexpr FailureWordTable<const char*> kKindWords = {{
    {FailureKind::Unplugged, QT_TRANSLATE_NOOP("vitrolux::PortFailure", "le périphérique ne répond plus (débranché ?)")},
    {FailureKind::Permission, QT_TRANSLATE_NOOP("vitrolux::PortFailure", "accès refusé par le système")},
    {FailureKind::Busy, QT_TRANSLATE_NOOP("vitrolux::PortFailure", "une ligne est prise par un autre programme")},
    {FailureKind::ShortWrite, QT_TRANSLATE_NOOP("vitrolux::PortFailure", "écriture incomplète")},
    {FailureKind::Io, QT_TRANSLATE_NOOP("vitrolux::PortFailure", "erreur du périphérique")},
}};
// Checked at compile time, so a table that fails coversEveryKindInOrder stops the build instead of
// reaching failureWords at run time.
static_assert(coversEveryKindInOrder(kKindWords));

}  // namespace

QString portFailureText(int portNumber, const DeviceFailure& failure) {
    // With no translation installed, port 1 with a Busy failure gives "Port LPT1 : une ligne est
    // prise par un autre programme ; port libéré, module éteint".
    return QCoreApplication::translate("vitrolux::PortFailure",
                                       "Port LPT%1 : %2 ; port libéré, module éteint")
        .arg(QString::number(portNumber),
             QCoreApplication::translate(kContext, failureWords(kKindWords, failure.kind)));
}

}  // namespace vitrolux
