/*
 * Wraps a plain text edit so that each key press is first reported through OnKeyDown and
 * OnKeyPress and then handed to the normal editing.
 */
#include "controls/memo.h"

#include <QKeyEvent>

namespace vitrolux {

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent) {
    // Tab moves focus instead of inserting a tab.
    setTabChangesFocus(true);
    // One line shows; scroll bars would cover it at this height.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

int TMemo::virtualKeyCode(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Delete: return 46;
    default:
        if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return qtKey;  // same codes
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return qtKey;
        return 0;
    }
}

void TMemo::keyPressEvent(QKeyEvent* event) {
    const int vk = virtualKeyCode(event->key());
    if (vk != 0) emit OnKeyDown(vk);
    // Single-byte characters only, as Latin-1.
    const QByteArray typed = event->text().toLatin1();
    for (char c : typed) emit OnKeyPress(static_cast<unsigned char>(c));
    // The signals go out before the base class edits, so handlers see the key before the text
    // changes.
    QPlainTextEdit::keyPressEvent(event);
}

}  // namespace vitrolux
