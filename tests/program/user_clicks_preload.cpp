// Loaded into the real program (LD_PRELOAD) by the tests that run it: does
// what a user would do first once the window is up, checks LPT1's box and
// switches the module on, then writes "ready" to the file named by
// VITROLUX_READY_FILE. The program itself is not changed in any way.
#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include "ui_input.h"

namespace {

QWidget* findControl(const char* name) {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == "Form1") return top->findChild<QWidget*>(name);
    return nullptr;
}

void actLikeAUser() {
    auto* box = qobject_cast<QAbstractButton*>(findControl("Sel_LPT1"));
    QWidget* power = findControl("LCD_on_off");
    if (box == nullptr || power == nullptr) return;
    box->click();
    vitrolux::testing::clickCentre(power);
    QFile ready(qEnvironmentVariable("VITROLUX_READY_FILE"));
    if (ready.open(QIODevice::WriteOnly)) ready.write("ready\n");
}

void atStart() { QTimer::singleShot(0, actLikeAUser); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(atStart)
