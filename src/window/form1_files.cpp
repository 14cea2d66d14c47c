// Picture files and bitmap import.
#include <QFile>
#include <QLabel>
#include <QPixmap>

#include "window/form1.h"
#include "image/bitmap_import.h"
#include "files/io_error_text.h"
#include "files/picture_file.h"
#include "lcdlink/frame_upload.h"

namespace vitrolux {

namespace {

// Each filter is a "description|pattern" pair.
const QString kSaveFilter = QStringLiteral("Fichiers \"ima\" (*.ima)|*.ima");
const QString kLoadFilter = QStringLiteral("Fichiers \"images\" (*.ima)|*.ima");
const QString kImportFilter = QStringLiteral("Image au format bmp (*.bmp)|*.bmp");

std::string localPath(const QString& name) { return QFile::encodeName(name).toStdString(); }

// Gives the message text for an I/O error number.
QString ioText(int number) { return QString::fromStdString(ioErrorText(number)); }

// A null image clears the label instead of showing an empty pixmap.
void showInImage(QLabel& image, const QImage& picture) {
    if (picture.isNull())
        image.clear();
    else
        image.setPixmap(QPixmap::fromImage(picture));
}

}  // namespace

// The Qt file dialogs are created on first use, unless dialogs_ already points to another
// implementation.
FileDialogs& TForm1::fileDialogs() {
    if (dialogs_ == nullptr) {
        ownDialogs_ = std::make_unique<QtFileDialogs>();
        dialogs_ = ownDialogs_.get();
    }
    return *dialogs_;
}

void TForm1::Bouton_SAVEClick() {
    SaveDialog1.Options = FileDialog::ofAllowMultiSelect | FileDialog::ofFileMustExist;
    SaveDialog1.Filter = kSaveFilter;
    if (SaveDialog1.InitialDir.isEmpty()) SaveDialog1.InitialDir = fileDialogs().defaultFolder();
    if (!fileDialogs().Execute(this, SaveDialog1)) return;
    // When several files are chosen, only the first is used. When Files is empty, FileName is
    // used.
    const QString first = SaveDialog1.Files.isEmpty() ? SaveDialog1.FileName
                                                      : SaveDialog1.Files.first();

    const std::string pictureName = pictureFileName(localPath(first));
    // The save is refused if the listing it writes would replace the picture file.
    if (listingWouldReplacePicture(pictureName)) {
        services().showError(this, QString::fromUtf8(kListingClashText));
        return;
    }
    // A nonzero return is an error number, which is shown as its text.
    if (const int error = savePictureFiles(pictureName, bench_.picture.Pixel_Grid))
        services().showError(this, ioText(error));
}

void TForm1::LedButton3Click() {
    OpenDialog1.Filter = kLoadFilter;
    if (OpenDialog1.InitialDir.isEmpty()) OpenDialog1.InitialDir = fileDialogs().defaultFolder();
    if (!fileDialogs().Execute(this, OpenDialog1)) return;

    // A short file changes part of the picture before its error: a step too.
    const EditStep step = beginStep();
    // If loading fails, the step is still recorded, as unsent, because part of the grid may
    // already have changed.
    if (const int error = loadPictureFile(localPath(OpenDialog1.FileName),
                                          bench_.picture.Pixel_Grid)) {
        endStep(step, false);
        services().showError(this, ioText(error));
        return;
    }
    Send_Picture(bench_);
    endStep(step, true);
    repaintWindow();
}

void TForm1::Load_ImageClick() {
    OpenDialog1.Filter = kImportFilter;
    if (OpenDialog1.InitialDir.isEmpty()) OpenDialog1.InitialDir = fileDialogs().defaultFolder();
    if (!fileDialogs().Execute(this, OpenDialog1)) return;

    // A failed import leaves the picture and the image box as they were.
    const PictureImport import = importPictureFile(OpenDialog1.FileName);
    if (!import.ok()) {
        services().showError(this, import.errorText);
        return;
    }
    // First as loaded, then in two levels.
    showInImage(*Image1, import.loaded);
    // Repainting now draws the loaded image before the two-level version replaces it.
    Image1->repaint();
    showInImage(*Image1, import.twoLevel);
    const EditStep step = beginStep();
    // The imported grid is recorded as an unsent step. It reaches the module only when it is
    // transferred.
    bench_.picture.Pixel_Grid = import.grid;
    endStep(step, false);
    Paint_Cells();
}

}  // namespace vitrolux
