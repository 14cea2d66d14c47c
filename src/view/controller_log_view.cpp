/*
 * Shows a ControllerLog in a read-only text box. It appends only the entries not yet shown and
 * rewrites the last line when a run's count grows. rebuild and refresh share the state: shownEnd_
 * is the serial just past the last entry shown, lastText_ holds that entry's text, and
 * seenChanges_ holds the log's change count at the last refresh, so an unchanged log costs one
 * comparison. rebuild empties the box, resets all three and refreshes. refresh falls back to
 * rebuild when the log has dropped entries that were never shown. While paused, refreshes do
 * nothing; resuming catches up.
 */
#include "view/controller_log_view.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTime>
#include <QVBoxLayout>

#include "pcd8544/controller_log.h"
#include "view/window_language.h"

namespace vitrolux {

namespace {

// Warnings stand out in red.
QTextCharFormat formatOf(const ControllerEvent& e) {
    QTextCharFormat f;
    if (e.warning != ControllerWarning::None) f.setForeground(QColor(0xA0, 0x00, 0x00));
    return f;
}

}  // namespace

ControllerLogView::ControllerLogView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ControllerLog"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    pause_ = new QPushButton(QStringLiteral("Pause"), this);
    pause_->setCheckable(true);
    pause_->setToolTip(QStringLiteral("Fige le journal ; le module continue de l'écrire"));
    clear_ = new QPushButton(QStringLiteral("Effacer"), this);
    clear_->setToolTip(QStringLiteral("Vide le journal (le module n'est pas touché)"));
    buttons->addWidget(pause_);
    buttons->addWidget(clear_);
    text_ = new QPlainTextEdit(this);
    text_->setReadOnly(true);
    text_->setUndoRedoEnabled(false);
    text_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    text_->setMinimumHeight(80);
    text_->setAccessibleName(QStringLiteral("Journal du contrôleur"));
    text_->setToolTip(QStringLiteral(
        "Ce que le contrôleur a reçu, le plus récent en bas ; les répétitions sont comptées sur une ligne"));
    // Where the keyboard is, plainly: the log is read with the arrow keys too.
    text_->setStyleSheet(QStringLiteral("QPlainTextEdit { border: 1px solid palette(mid); }"
                                        "QPlainTextEdit:focus { border: 2px solid palette(highlight); }"));
    layout->addWidget(text_, 1);
    layout->addLayout(buttons);
    connect(pause_, &QPushButton::toggled, this, &ControllerLogView::setPaused);
    connect(clear_, &QPushButton::clicked, this, &ControllerLogView::clear);
}

void ControllerLogView::setLog(ControllerLog* log) {
    log_ = log;
    // The box keeps at most as many lines as the log can hold, dropping its oldest lines past
    // that.
    if (log_ != nullptr) text_->setMaximumBlockCount(static_cast<int>(log_->capacity()));
    rebuild();
}

void ControllerLogView::setCaptureTimes(bool on) {
    if (on == captureTimes_) return;
    captureTimes_ = on;
    rebuild();
}

void ControllerLogView::setPauseShown(bool shown) {
    // Hiding the button also resumes, so a hidden button cannot leave the view frozen.
    if (!shown) setPaused(false);
    pause_->setVisible(shown);
}

QString ControllerLogView::lineText(const ControllerEvent& e) {
    QString text = windowWords(e);
    // A negative time is shown as 0.
    if (captureTimes_)
        text = captureTimeText(e.time < 0 ? 0 : static_cast<std::uint64_t>(e.time)) +
               QStringLiteral("  ") + text;
    if (e.repeats > 1) {
        const QString last =
            captureTimes_
                ? captureTimeText(e.lastTime < 0 ? 0 : static_cast<std::uint64_t>(e.lastTime))
                : QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
        text += QStringLiteral("  (×%1, dernière à %2)")
                    .arg(windowLocale().toString(static_cast<qulonglong>(e.repeats)), last);
    }
    return text;
}

void ControllerLogView::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    // setChecked emits toggled, which calls back into this method; the equality test at the top
    // ends that loop.
    if (pause_->isChecked() != paused) pause_->setChecked(paused);
    pause_->setText(paused ? QStringLiteral("Reprendre") : QStringLiteral("Pause"));
    if (!paused) refresh();
}

void ControllerLogView::clear() {
    if (log_ != nullptr) log_->clear();
    rebuild();
}

void ControllerLogView::rebuild() {
    text_->clear();
    // Nothing is shown yet. The all-ones change count cannot match the log's, so the refresh below
    // always does its work.
    shownEnd_ = log_ != nullptr ? log_->firstSerial() : 0;
    lastText_.clear();
    seenChanges_ = ~std::uint64_t{0};
    refresh();
}

void ControllerLogView::refresh() {
    if (log_ == nullptr || paused_ || log_->changeCount() == seenChanges_) return;
    seenChanges_ = log_->changeCount();
    const auto& entries = log_->entries();
    const std::uint64_t first = log_->firstSerial();
    if (first > shownEnd_) {  // lines dropped that were never shown
        rebuild();
        return;
    }
    QScrollBar* bar = text_->verticalScrollBar();
    // Taken before editing: the box follows new lines only if the reader was already at the
    // bottom, and a reader scrolled up stays put.
    const bool atEnd = bar->value() == bar->maximum();
    QTextCursor c(text_->document());
    c.beginEditBlock();
    // The last line shown may have grown (a run).
    if (shownEnd_ > first && shownEnd_ - 1 - first < entries.size()) {
        const ControllerEvent& e = entries[shownEnd_ - 1 - first];
        const QString now = lineText(e);
        if (now != lastText_) {
            c.movePosition(QTextCursor::End);
            // Selects the whole last line, so insertText replaces it rather than appending to it.
            c.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
            c.insertText(now, formatOf(e));
            lastText_ = now;
            // written_ counts every line written or rewritten.
            ++written_;
        }
    }
    c.movePosition(QTextCursor::End);
    // Starting at max(shownEnd_, first) skips entries already shown. For example, with first 10,
    // five entries and shownEnd_ 12, serials 12 to 14 are written and shownEnd_ becomes 15.
    for (std::uint64_t s = std::max(shownEnd_, first); s < first + entries.size(); ++s) {
        const ControllerEvent& e = entries[s - first];
        lastText_ = lineText(e);
        // No break goes before the first line, so the box never starts with an empty line.
        if (!text_->document()->isEmpty()) c.insertBlock();
        c.insertText(lastText_, formatOf(e));
        ++written_;
    }
    c.endEditBlock();
    shownEnd_ = first + entries.size();
    if (atEnd) bar->setValue(bar->maximum());
}

QStringList ControllerLogView::lines() const {
    QStringList out;
    // An empty document still holds one block; returning here gives no lines instead of one empty
    // line.
    if (text_->document()->isEmpty()) return out;
    for (QTextBlock b = text_->document()->firstBlock(); b.isValid(); b = b.next()) out << b.text();
    return out;
}

}  // namespace vitrolux
