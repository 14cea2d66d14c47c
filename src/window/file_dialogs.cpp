#include "window/file_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

namespace vitrolux {

QStringList qtNameFilters(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt reads the patterns from the last parentheses; a description
        // that already shows them is taken as it is.
        if (description.endsWith(QLatin1Char('(') + patterns + QLatin1Char(')')))
            filters << description;
        else
            filters << description + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return filters;
}

bool QtFileDialogs::Execute(QWidget* parent, FileDialog& dialog) {
    QFileDialog box(parent);
    box.setNameFilters(qtNameFilters(dialog.Filter));
    box.setDirectory(dialog.InitialDir);
    if (!dialog.FileName.isEmpty()) box.selectFile(dialog.FileName);
    if (dialog.kind == FileDialog::Kind::Save) {
        // A save may create a name that does not exist yet, so must-exist
        // is not enforced, and Qt's save dialog takes one name. Nothing asks
        // before replacing a file and no extension is added.
        box.setAcceptMode(QFileDialog::AcceptSave);
        box.setFileMode(QFileDialog::AnyFile);
        box.setOption(QFileDialog::DontConfirmOverwrite);
    } else {
        box.setAcceptMode(QFileDialog::AcceptOpen);
        const bool many = dialog.Options & FileDialog::ofAllowMultiSelect;
        const bool mustExist = dialog.Options & FileDialog::ofFileMustExist;
        box.setFileMode(many ? QFileDialog::ExistingFiles
                             : mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    }
    if (box.exec() != QDialog::Accepted) return false;
    const QStringList chosen = box.selectedFiles();
    if (chosen.isEmpty()) return false;
    dialog.Files = chosen;
    dialog.FileName = chosen.first();
    return true;
}

QString QtFileDialogs::defaultFolder() {
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty()) {
        const QString folder = pictures + QStringLiteral("/Vitrolux");
        if (QDir().mkpath(folder)) return folder;
    }
    return QDir::homePath();
}

}  // namespace vitrolux
