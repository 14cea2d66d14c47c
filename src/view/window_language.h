// The windows speak French, as the bench does: Qt's own dialogs through
// Qt's translations, the controller's words (English in the core, for the
// command line and tools) through ours, built from view/i18n/*.ts into
// the program's resources. An English window would be one more file.
#pragma once

#include <QLocale>
#include <QString>
#include <cstdint>

namespace vitrolux {

struct ControllerEvent;

// Installs Qt's translations and ours for the windows' language; false
// when ours is missing (Qt's may be absent: its dialogs then stay English).
bool installWindowTranslations();

// The windows' number formatting (French: "7,38", "2 000").
QLocale windowLocale();

// The event in the windows' language, numbers formatted as they write them.
QString windowWords(const ControllerEvent& event);

// A time of a capture to the microsecond: "1,234567 s".
QString captureTimeText(std::uint64_t fs);

}  // namespace vitrolux
