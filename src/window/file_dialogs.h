// The form's two file dialogs: the settings each keeps for the program's
// lifetime (filter, options, initial folder, last chosen name), and a small
// interface that shows one, so that tests choose names without a real
// dialog.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace vitrolux {

struct FileDialog {
    enum class Kind { Open, Save };
    enum Option {
        ofHideReadOnly = 1 << 0,
        ofEnableSizing = 1 << 1,
        ofAllowMultiSelect = 1 << 2,  // several names may be selected
        ofFileMustExist = 1 << 3,
    };
    static constexpr int kDefaultOptions = ofHideReadOnly | ofEnableSizing;

    explicit FileDialog(Kind dialogKind) : kind(dialogKind) {}

    Kind kind;
    // Pairs of description and pattern joined by '|', as in
    // "Fichiers "ima" (*.ima)|*.ima".
    QString Filter;
    int Options = kDefaultOptions;
    QString InitialDir;
    // The last chosen name (the first of several), proposed at the next use.
    QString FileName;
    QStringList Files;
};

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // Shows the dialog with its settings. On OK the chosen names land in
    // FileName and Files and the result is true; on cancel nothing changes.
    virtual bool Execute(QWidget* parent, FileDialog& dialog) = 0;
    // The default folder for picture files, given to a dialog at its first
    // use.
    virtual QString defaultFolder() = 0;
};

// Qt's file dialogs. The default folder is the user's pictures folder plus
// "Vitrolux", created at first use; where it cannot be made, the home folder.
class QtFileDialogs : public FileDialogs {
public:
    bool Execute(QWidget* parent, FileDialog& dialog) override;
    QString defaultFolder() override;
};

// A filter of the dialog's "description|pattern" pairs as Qt's name filters.
QStringList qtNameFilters(const QString& filter);

}  // namespace vitrolux
