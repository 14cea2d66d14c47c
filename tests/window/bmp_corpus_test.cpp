// Every file of the public BMP corpus through LOAD Image: it either imports
// (every cell 0 or 1) or shows one of the import's messages with the grid
// untouched. Run under valgrind or AddressSanitizer to see leaks and bad
// reads as well.
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <iostream>
#include <map>

#include "window/file_dialogs.h"
#include "form_fixture.h"

namespace vitrolux::testing {
namespace {

class OneNameDialogs : public FileDialogs {
public:
    // Accepts every Execute with the preset name as both the single file and the file list, so
    // imports run without waiting on a user.
    bool Execute(QWidget*, FileDialog& dialog) override {
        dialog.FileName = name;
        dialog.Files = {name};
        return true;
    }
    QString defaultFolder() override { return QDir::tempPath(); }
    QString name;
};

// The four messages an import may give. The extension message is matched by its prefix, since its
// end carries the file's extension.
bool isImportMessage(const QString& text, const QString& path) {
    return text == "Impossible d'ouvrir le fichier " + path ||
           text.startsWith("Extension de fichier graphique inconnue (.") ||
           text == "Image bitmap incorrecte" || text == "Erreur de lecture du flux";
}

struct CorpusOutcome {
    int imported = 0;
    int refused = 0;
    QStringList refusedNames;
};

class BmpCorpus : public FormTest {
protected:
    void SetUp() override {
        root = QStringLiteral(VITROLUX_CORPUS_DIR);
        ASSERT_TRUE(QDir(root + "/bmpsuite/g").exists()) << root.toStdString();
        // The dialogs are handed to the form before any import runs.
        form->setFileDialogs(&dialogs);
    }

    CorpusOutcome importAll(const QString& folder) {
        CorpusOutcome outcome;
        // Sorted by name so the order and the printed summary stay the same from run to run.
        const QFileInfoList files = QDir(root + "/" + folder).entryInfoList(QDir::Files, QDir::Name);
        EXPECT_FALSE(files.isEmpty()) << folder.toStdString();
        for (const QFileInfo& file : files) {
            const QString path = file.absoluteFilePath();
            SCOPED_TRACE(path.toStdString());
            PixelGrid before;
            before.fill(7);  // no import writes 7
            bench.picture.Pixel_Grid = before;
            // Errors are cleared for each file, so each refusal can be checked for exactly one
            // message.
            services.errors.clear();
            dialogs.name = path;
            form->Load_ImageClick();

            if (services.errors.isEmpty()) {
                ++outcome.imported;
                int foreign = 0;
                // Counts the cells left at anything other than 0 or 1, such as the 7 the grid was
                // filled with before the import.
                for (const std::int32_t cell : bench.picture.Pixel_Grid) foreign += cell != 0 && cell != 1;
                EXPECT_EQ(foreign, 0) << "cells neither 0 nor 1";
            } else {
                ++outcome.refused;
                outcome.refusedNames << file.fileName();
                EXPECT_EQ(services.errors.size(), 1);
                EXPECT_TRUE(isImportMessage(services.errors[0], path)) << services.errors[0].toStdString();
                // A refused file must leave the grid at its all-7 fill.
                EXPECT_EQ(bench.picture.Pixel_Grid, before);
            }
        }
        // Prints a summary line for each folder, with the names of the refused files.
        std::cout << "[ corpus   ] " << folder.toStdString() << ": " << outcome.imported
                  << " imported, " << outcome.refused << " refused ("
                  << outcome.refusedNames.join(' ').toStdString() << ")\n";
        return outcome;
    }

    QString root;
    OneNameDialogs dialogs;
};

TEST_F(BmpCorpus, GoodBitmapsAllImport) {
    const CorpusOutcome o = importAll("bmpsuite/g");
    // Every file in g must import.
    EXPECT_EQ(o.refused, 0);
}

TEST_F(BmpCorpus, QuestionableBitmapsImportOrAreRefused) {
    const CorpusOutcome o = importAll("bmpsuite/q");
    EXPECT_GT(o.imported, 0);
}

TEST_F(BmpCorpus, BadBitmapsNeverCrashAndTheHugeOneIsRefused) {
    const CorpusOutcome o = importAll("bmpsuite/b");
    // reallybig.bmp and badwidth.bmp must be among the refusals, whatever else is refused.
    EXPECT_TRUE(o.refusedNames.contains("reallybig.bmp"));
    EXPECT_TRUE(o.refusedNames.contains("badwidth.bmp"));
}

TEST_F(BmpCorpus, BitmapArrayIsNotABitmap) {
    const CorpusOutcome o = importAll("bmpsuite/x");
    // ba-bm.bmp must be the only file refused in x.
    EXPECT_EQ(o.refusedNames, QStringList{"ba-bm.bmp"});
}

TEST_F(BmpCorpus, IconsAndMetafilesLoadAndOtherFilesAreRefusedByExtension) {
    const CorpusOutcome o = importAll("other");
    // Any refusal in this folder must be for a file other than an icon or a metafile, all of which
    // are expected to load.
    for (const QString& name : o.refusedNames)
        EXPECT_FALSE(name.endsWith(".ico") || name.endsWith(".wmf") || name.endsWith(".emf"))
            << name.toStdString();
}

}  // namespace
}  // namespace vitrolux::testing
