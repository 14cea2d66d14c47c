// What the window asks of the desktop around it: message boxes and the end
// of the program. Tests put a double here so nothing modal ever opens.
#pragma once

#include <QString>

class QWidget;

namespace vitrolux {

class FormServices {
public:
    virtual ~FormServices() = default;
    // A modal box with the text and an OK button.
    virtual void showMessage(QWidget* parent, const QString& text) = 0;
    // The application's error box: error icon, the application's title, the
    // text followed by a full stop.
    virtual void showError(QWidget* parent, const QString& text) = 0;
    // Ends the program at once with the given exit code.
    virtual void endProgram(int exitCode) = 0;
};

// The real thing: QMessageBox and process exit.
class DesktopServices : public FormServices {
public:
    void showMessage(QWidget* parent, const QString& text) override;
    void showError(QWidget* parent, const QString& text) override;
    void endProgram(int exitCode) override;
};

}  // namespace vitrolux
