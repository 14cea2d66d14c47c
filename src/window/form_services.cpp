/*
 * Carries out the window's desktop requests with Qt: modal message and error boxes titled with the
 * application name, and an immediate exit of the process.
 */
#include "window/form_services.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdlib>

namespace vitrolux {

void DesktopServices::showMessage(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text,
                    QMessageBox::Ok, parent);
    box.exec();
}

void DesktopServices::showError(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), text + ".",
                    QMessageBox::Ok, parent);
    box.exec();
}

// std::exit does not unwind the stack, so destructors of the callers' local objects never run.
void DesktopServices::endProgram(int exitCode) { std::exit(exitCode); }

}  // namespace vitrolux
