// Where the program keeps what it remembers between runs: the user's
// settings file for "Vitrolux" (~/.config/Vitrolux/Vitrolux.conf on
// Linux). Tests point QSettings' user scope at a temporary folder.
#pragma once

#include <QSettings>

namespace vitrolux {

class AppSettings : public QSettings {
public:
    AppSettings()
        : QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Vitrolux"),
                    QStringLiteral("Vitrolux")) {}
};

}  // namespace vitrolux
