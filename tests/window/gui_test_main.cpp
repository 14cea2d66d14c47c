// Test main for the widget tests: one QApplication on the offscreen platform,
// also when test discovery runs the binary without the test environment,
// and settings in a temporary folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdlib>

#include "view/window_language.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    QApplication::setApplicationName("Vitrolux");
    // The windows' words as the program shows them.
    if (!vitrolux::installWindowTranslations()) return 1;
    // What the windows remember goes to a folder of this run, never to the
    // user's settings.
    QTemporaryDir settingsDir;
    if (!settingsDir.isValid()) return 1;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    // The same for the files of ours in the configuration folder, in this
    // process and in the programs it starts.
    setenv("XDG_CONFIG_HOME", settingsDir.path().toLocal8Bit().constData(), 1);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
