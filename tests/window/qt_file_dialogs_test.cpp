// Qt's own file dialogs behind FileDialogs: filters, the names they give
// back and the default folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>

#include "window/file_dialogs.h"

namespace vitrolux::testing {
namespace {

// A description and a pattern list separated by '|' make one filter; the description is kept as is
// when it already holds its parentheses, and otherwise ';' turns into spaces inside new ones:
// "Texte|*.txt;*.log" becomes "Texte (*.txt *.log)". An empty filter string yields no filters.
TEST(QtNameFilters, PairsBecomeQtFilters) {
    EXPECT_EQ(qtNameFilters(QStringLiteral("Fichiers \"ima\" (*.ima)|*.ima")),
              QStringList{QStringLiteral("Fichiers \"ima\" (*.ima)")});
    EXPECT_EQ(qtNameFilters(QStringLiteral("Texte|*.txt;*.log|Tout (*.*)|*.*")),
              (QStringList{QStringLiteral("Texte (*.txt *.log)"), QStringLiteral("Tout (*.*)")}));
    EXPECT_TRUE(qtNameFilters(QString()).isEmpty());
}

// What a modal QFileDialog was shown with.
struct DialogAnswer {
    QStringList nameFilters;
    QString directory;
    QFileDialog::AcceptMode acceptMode{};
    // Starts true, so the test only passes if the open dialog really had DontConfirmOverwrite set.
    bool confirmsOverwrite = true;
};

TEST(QtFileDialogsTest, SaveDialogTakesANewNameWithoutAskingAndKeepsIt) {
    QTemporaryDir dir;
    QtFileDialogs dialogs;
    FileDialog save(FileDialog::Kind::Save);
    save.Filter = QStringLiteral("Fichiers \"ima\" (*.ima)|*.ima");
    // Multi-select and must-exist are set on a save dialog, and the expectations below show that
    // neither stops it from taking a new name.
    save.Options = FileDialog::ofAllowMultiSelect | FileDialog::ofFileMustExist;
    save.InitialDir = dir.path();

    DialogAnswer seen;
    // A zero-delay single shot runs inside the modal loop that Execute starts, so by then the
    // dialog is the active modal widget; an ASSERT inside the lambda returns only from the lambda.
    QTimer::singleShot(0, [&seen, &dir] {
        auto* box = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen.nameFilters = box->nameFilters();
        seen.directory = box->directory().absolutePath();
        seen.acceptMode = box->acceptMode();
        seen.confirmsOverwrite = !box->testOption(QFileDialog::DontConfirmOverwrite);
        box->selectFile(dir.path() + "/new");
        QMetaObject::invokeMethod(box, "accept");
    });
    ASSERT_TRUE(dialogs.Execute(nullptr, save));

    EXPECT_EQ(seen.nameFilters, QStringList{QStringLiteral("Fichiers \"ima\" (*.ima)")});
    EXPECT_EQ(seen.directory, QDir(dir.path()).absolutePath());
    EXPECT_EQ(seen.acceptMode, QFileDialog::AcceptSave);
    EXPECT_FALSE(seen.confirmsOverwrite);
    // The answer comes back in FileName and, as a single entry, in Files.
    EXPECT_EQ(save.FileName, dir.path() + "/new");  // no extension added
    EXPECT_EQ(save.Files, QStringList{dir.path() + "/new"});
}

// With no options set, the open dialog asks for one name in AnyFile mode, and a rejection makes
// Execute return false and leaves FileName unchanged.
TEST(QtFileDialogsTest, OpenDialogCancelledKeepsTheLastName) {
    QtFileDialogs dialogs;
    FileDialog open(FileDialog::Kind::Open);
    open.FileName = QStringLiteral("/tmp/last.ima");
    QFileDialog::FileMode mode{};
    QTimer::singleShot(0, [&mode] {
        auto* box = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        mode = box->fileMode();
        box->reject();
    });
    EXPECT_FALSE(dialogs.Execute(nullptr, open));
    EXPECT_EQ(mode, QFileDialog::AnyFile);  // one name, no must-exist test
    EXPECT_EQ(open.FileName, QStringLiteral("/tmp/last.ima"));
}

// HOME points at a scratch folder for the length of a test.
class ScratchHome {
public:
    // Both variables are saved before they are overwritten; XDG_CONFIG_HOME is pointed inside the
    // scratch folder as well.
    ScratchHome() : old_(qgetenv("HOME")), oldXdg_(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("HOME", dir.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (dir.path() + "/.config").toLocal8Bit());
    }
    ~ScratchHome() {
        qputenv("HOME", old_);
        // qgetenv returns a null array for an unset variable, so a variable that was unset before
        // is unset again rather than set to empty.
        if (oldXdg_.isNull()) qunsetenv("XDG_CONFIG_HOME");
        else qputenv("XDG_CONFIG_HOME", oldXdg_);
    }
    // Public, so tests can build the paths they expect from it.
    QTemporaryDir dir;

private:
    QByteArray old_;
    QByteArray oldXdg_;
};

TEST(QtFileDialogsTest, DefaultFolderIsCreatedInPicturesOrFallsBackToHome) {
    {
        ScratchHome home;
        // On a fresh home the folder is created by defaultFolder() itself, as the existence check
        // next shows.
        EXPECT_EQ(QtFileDialogs().defaultFolder(), home.dir.path() + "/Pictures/Vitrolux");
        EXPECT_TRUE(QDir(home.dir.path() + "/Pictures/Vitrolux").exists());
    }
    {
        ScratchHome home;
        // A plain file named Pictures makes the Pictures/Vitrolux folder impossible to create,
        // which forces the fallback to home itself.
        QFile blocker(home.dir.path() + "/Pictures");  // a file where the folder would go
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        EXPECT_EQ(QtFileDialogs().defaultFolder(), home.dir.path());
    }
}

}  // namespace
}  // namespace vitrolux::testing
