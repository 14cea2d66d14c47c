// A text entry that reports each key before editing as usual: OnKeyDown with
// the virtual-key code (37..40 for the arrow keys), OnKeyPress with each
// typed character. Neither changes the key: the memo always edits.
#pragma once

#include <QPlainTextEdit>

namespace vitrolux {

class TMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TMemo(QWidget* parent = nullptr);

    // The virtual-key code of a Qt key where the handlers need one, else 0.
    static int virtualKeyCode(int qtKey);

signals:
    void OnKeyDown(int key);
    void OnKeyPress(unsigned char key);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace vitrolux
