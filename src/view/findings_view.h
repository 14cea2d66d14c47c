// What the replay engine says of a capture, in the windows' language: each
// finding with its count and first time, each rule not judged and why,
// each note. The same judgement as `vitrolux replay` prints, title by
// title, since the window plays the capture through the same engine.
#pragma once

#include <QLabel>
#include <QStringList>
#include <cstdint>

namespace vitrolux {

class ReplayFindings;

class FindingsView : public QLabel {
    Q_OBJECT
public:
    explicit FindingsView(QWidget* parent = nullptr);

    // The judgement of the capture up to `untilFs`.
    void showFindings(const ReplayFindings& findings, std::uint64_t untilFs);
    // One line per item, as shown.
    const QStringList& lines() const { return lines_; }

    // The core's English title in the windows' language.
    static QString findingWords(const char* title);

private:
    QStringList lines_;
};

}  // namespace vitrolux
