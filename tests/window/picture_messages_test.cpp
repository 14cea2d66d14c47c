// What the windows say when a picture cannot be read or written: the
// readers' own lines for real faulty files, in French, the name escaped.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cerrno>
#include <optional>
#include <sys/stat.h>

#include "cli_run.h"
#include "files/picture_file.h"
#include "image/picture_sink.h"
#include "image/picture_source.h"
#include "test_folder.h"
#include "window/picture_dialogs.h"
#include "window/picture_messages.h"

namespace vitrolux::testing {
namespace {

// One faulty input for the reader: the file name under the test folder, the bytes to write there
// if any, and the French reason expected after the quoted path.
struct ReadCase {
    std::string file;
    std::optional<std::string> contents;  // none: no such file, or the pipe
    std::string french;                   // the reason after "« NAME » : "
};

// Parameterised over ReadCase, so each fault runs as its own test under the name made by the
// generator at the end of the instantiation.
class PictureMessage : public ::testing::TestWithParam<ReadCase> {};

TEST_P(PictureMessage, ReadersLinesInFrench) {
    const ReadCase& c = GetParam();
    const std::string path = testPath(c.file);
    if (c.contents) writeFileBytes(path, *c.contents);
    // A FIFO is made only for pipe.png; if a node is already there, mkfifo fails with EEXIST,
    // which is accepted so the test can run again in the same folder.
    if (c.file == "pipe.png" && ::mkfifo(path.c_str(), 0600) != 0) {
        ASSERT_EQ(errno, EEXIST);
    }
    // Reading must fail; pictureMessage then quotes the path and turns the reader's error into
    // French, and the whole line is compared, not a fragment.
    const PictureSource read = readPictureFile(path, PictureInputOptions{}, false);
    ASSERT_NE(read.error, "");
    EXPECT_EQ(pictureMessage(path, read.error).toStdString(), "« " + path + " » : " + c.french)
        << read.error;
}

// Gives count values of 1, each followed by a comma, so values(503) is one value short of the 504
// the pcd8544 case expects.
std::string values(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "1,";
    return text;
}


INSTANTIATE_TEST_SUITE_P(
    Faults, PictureMessage,
    ::testing::Values(
        ReadCase{"missing.png", std::nullopt, "fichier introuvable"},
        ReadCase{"short.ima", "abc", "plus court qu'un fichier image (16128 octets)"},
        ReadCase{"short.h", "const uint8_t a[] = {" + values(503) + "};",
                 "503 valeurs là où il en faut 504 (disposition pcd8544 ; choisissez la disposition "
                 "des octets dans l'import)"},
        ReadCase{"value.h", "const uint8_t a[] = {0x1ff," + values(503) + "};",
                 "la valeur 1 n'est pas un octet : « 0x1ff » (disposition pcd8544 ; choisissez la "
                 "disposition des octets dans l'import)"},
        ReadCase{"nothing.h", "no array", "aucune « { » n'ouvre le tableau (disposition pcd8544 ; "
                                          "choisissez la disposition des octets dans l'import)"},
        ReadCase{"bad.bmp", "BM" + std::string(60, '\x7f'),
                 "image bitmap incorrecte (ses en-têtes, ou des données qu'elle ne peut contenir)"},
        ReadCase{"what.xyz", "?", "l'extension .xyz ne dit pas ce qu'il contient"},
        ReadCase{"pipe.png", std::nullopt, "c'est un tube nommé (FIFO), pas un fichier ordinaire"}),
    [](const ::testing::TestParamInfo<ReadCase>& p) {
        // Test names may hold only letters, digits and underscores, so the dot is replaced:
        // missing.png becomes missing_png.
        std::string name = p.param.file;
        std::replace(name.begin(), name.end(), '.', '_');
        return name;
    });

TEST(PictureMessages, WritersLinesAndEscapedNamesInFrench) {
    const std::string path = testPath("no-folder/out.h");
    // Writing into a folder that does not exist returns an error text, which pictureMessage turns
    // into dossier introuvable.
    const std::string error = writeWhole(path, "x");
    ASSERT_NE(error, "");
    EXPECT_EQ(pictureMessage(path, error).toStdString(), "« " + path + " » : dossier introuvable");
    // An ESC or a newline in a name is shown, not obeyed.
    EXPECT_EQ(pictureMessage("a\x1b[2J\nb", "a\x1b[2J\nb: is a folder").toStdString(),
              "« a\\x1B[2J\\x0Ab » : c'est un dossier");
    // A library's own words stay as said, inside French.
    EXPECT_EQ(pictureMessage("p.png", "p.png: something libpng said").toStdString(),
              "« p.png » : illisible (something libpng said)");
}

TEST(PictureMessages, ExportSaysBesideOkWhyANameIsRefused) {
    OutputOptions start;
    start.kind = FileKind::CArray;
    // Starting as a C array means the name field is checked as a C name, so a bad name can refuse
    // Ok.
    ExportDialog dialog(nullptr, start);
    QPushButton* ok = dialog.buttons->button(QDialogButtonBox::Ok);
    const std::pair<const char*, const char*> refused[] = {
        {"3d-logo", "« 3d-logo » n'est pas un nom C : des lettres ASCII, des chiffres et _, sans chiffre en tête"},
        {"restrict", "« restrict » est un mot-clé du C ou du C++"},
        {"main", "« main » est le point d'entrée du programme : choisissez un autre nom"},
        {"_Logo", "« _Logo » est réservé au compilateur (__ où que ce soit, ou _ suivi d'une majuscule en tête)"},
    };
    // Each refused name must disable Ok and show its own reason beside it; the four cover a digit
    // in front, a keyword, main, and a leading underscore with a capital.
    for (const auto& [name, why] : refused) {
        dialog.name->setText(name);
        EXPECT_FALSE(ok->isEnabled()) << name;
        EXPECT_FALSE(dialog.okReason->isHidden()) << name;
        EXPECT_EQ(dialog.okReason->text().toStdString(), why);
    }
    // A valid name must re-enable Ok and also hide and empty the reason, so no text is left over
    // from the last refusal.
    dialog.name->setText("logo_3d");
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_TRUE(dialog.okReason->isHidden());
    EXPECT_EQ(dialog.okReason->text(), "");
}

}  // namespace
}  // namespace vitrolux::testing
