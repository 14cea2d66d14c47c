// Editing on top of the handlers: the history of the picture (undo and
// redo), the clipboard, import and export for firmware. Reached by
// shortcuts anywhere in the window and by the grid's context menu; the
// client area and its controls stay as they are.
#include <QAction>
#include <QClipboard>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

#include "window/form1.h"
#include "controls/memo.h"
#include "image/picture_sink.h"
#include "image/picture_source.h"
#include "convert/c_array.h"
#include "lcdlink/frame_upload.h"
#include "view/paint_box.h"
#include "window/picture_messages.h"

namespace vitrolux {

namespace {

// Each action belongs to the form and is added to it, so its shortcut works anywhere in the window
// even when no menu is open. The lambda calls the given member function on the form. The window
// context keeps the shortcut from reaching other top-level windows.
QAction* makeAction(TForm1* form, const char* name, const QString& text,
                    const QList<QKeySequence>& keys, void (TForm1::*run)()) {
    auto* action = new QAction(text, form);
    action->setObjectName(name);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(action, &QAction::triggered, form, [form, run] { (form->*run)(); });
    form->addAction(action);
    return action;
}

// Turns a Qt file name into the local 8-bit encoding that the std::string file functions expect.
std::string localPath(const QString& name) { return QFile::encodeName(name).toStdString(); }

// The one local file among dropped or copied URLs.
QString localFileOf(const QMimeData* mime) {
    // Gives an empty string unless the data holds exactly one URL and that URL is a local file.
    // Two dropped files or one web link both give empty, and callers take empty to mean there is
    // nothing to use.
    if (mime == nullptr || !mime->hasUrls()) return {};
    const QList<QUrl> urls = mime->urls();
    if (urls.size() != 1 || !urls.first().isLocalFile()) return {};
    return urls.first().toLocalFile();
}

}  // namespace

// Each edit action is stored in a member so that updateEditActions and the menu can reach it. The
// context menu has to exist before createToolActions runs, because the tool submenu takes
// contextMenu as its parent.
void TForm1::createEditActions() {
    undoAction = makeAction(this, "undoAction", tr("Annuler"),
                            {QKeySequence(Qt::CTRL | Qt::Key_Z)}, &TForm1::undoStep);
    redoAction = makeAction(this, "redoAction", tr("Rétablir"),
                            {QKeySequence(Qt::CTRL | Qt::Key_Y),
                             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
                            &TForm1::redoStep);
    cutAction = makeAction(this, "cutAction", tr("Couper"),
                           {QKeySequence(Qt::CTRL | Qt::Key_X)}, &TForm1::cutSelection);
    copyAction = makeAction(this, "copyAction", tr("Copier"),
                            {QKeySequence(Qt::CTRL | Qt::Key_C)}, &TForm1::copyPicture);
    pasteAction = makeAction(this, "pasteAction", tr("Coller"),
                             {QKeySequence(Qt::CTRL | Qt::Key_V)}, &TForm1::pastePicture);
    importAction = makeAction(this, "importAction", tr("Importer une image…"),
                              {QKeySequence(Qt::CTRL | Qt::Key_I)}, &TForm1::importPicture);
    exportAction = makeAction(this, "exportAction", tr("Exporter pour le firmware…"),
                              {QKeySequence(Qt::CTRL | Qt::Key_E)}, &TForm1::exportPicture);
    // Shortcut texts show in the menu whatever the desktop's habit.
    for (QAction* a : actions()) a->setShortcutVisibleInContextMenu(true);

    // A window of its own, not a child: the client area keeps exactly its
    // controls.
    ownContextMenu_ = std::make_unique<QMenu>();
    // contextMenu is only a view of the menu that ownContextMenu_ owns. The menu has no parent
    // widget, so the unique_ptr alone deletes it.
    contextMenu = ownContextMenu_.get();
    contextMenu->setObjectName("contextMenu");
    contextMenu->addAction(undoAction);
    contextMenu->addAction(redoAction);
    contextMenu->addSeparator();
    contextMenu->addAction(cutAction);
    contextMenu->addAction(copyAction);
    contextMenu->addAction(pasteAction);
    contextMenu->addSeparator();
    contextMenu->addAction(importAction);
    contextMenu->addAction(exportAction);
    // The tool actions are built here, after the menu exists, and their submenu goes below its own
    // separator.
    createToolActions();
    contextMenu->addSeparator();
    contextMenu->addMenu(toolMenu);
    createContrastAction();

    // With this policy the box sends customContextMenuRequested with a position local to the box,
    // and showContextMenu maps that position to screen coordinates.
    PaintBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(PaintBox1, &QWidget::customContextMenuRequested, this, &TForm1::showContextMenu);
    // A press and a release on the grid bracket one stroke, which becomes a single history step.
    connect(PaintBox1, &PaintBox::strokeStarted, this, &TForm1::strokeStarted);
    connect(PaintBox1, &PaintBox::strokeEnded, this, &TForm1::strokeEnded);
    PaintBox1->setAcceptDrops(true);
    // The filter sends the box's drag and drop events to gridDropEvent.
    PaintBox1->installEventFilter(this);
    // The text entry's own undo, copy and paste give way to the window's:
    // the system never reads its text.
    Memo1->installEventFilter(this);
    // Sets the starting undo and redo states. The history is empty, so both are off unless a
    // stroke or scroll run is already open.
    updateEditActions();
}

void TForm1::showContextMenu(const QPoint& at) {
    // Refreshed just before the popup, so that an open stroke or scroll run is shown as something
    // that can be undone.
    updateEditActions();
    contextMenu->popup(PaintBox1->mapToGlobal(at));
}

bool TForm1::editEventFilter(QObject* watched, QEvent* event) {
    // Returning true consumes the override before the memo can accept it, so the key goes on to
    // the window's shortcut. For example, Ctrl+Shift+Z matches redo's second sequence. Keys that
    // no window action uses return false, and the memo handles them as usual.
    if (watched == Memo1 && event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QKeySequence pressed(key->keyCombination());
        for (QAction* a : actions())
            if (a->shortcuts().contains(pressed)) return true;  // left unaccepted: the shortcut runs
        return false;
    }
    // Events other than drag events come back as false from gridDropEvent, so the box still gets
    // its paint and mouse events.
    if (watched == PaintBox1) return gridDropEvent(event);
    return false;
}

// Enter and move events are accepted only for a single local file, which makes the pointer show
// whether a drop would be taken. Any other drag returns false and is left to the box.
bool TForm1::gridDropEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        if (localFileOf(drag->mimeData()).isEmpty()) return false;
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QString file = localFileOf(drop->mimeData());
        if (file.isEmpty()) return false;
        // Accepting the proposed action tells the drag source that the drop succeeded.
        drop->acceptProposedAction();
        // After the drop has ended: the import dialog is modal.
        QMetaObject::invokeMethod(this, [this, file] { openImportDialog(file); },
                                  Qt::QueuedConnection);
        return true;
    }
    default: return false;
    }
}

// ---- The history ----

TForm1::EditStep TForm1::beginStep() {
    // Open steps are settled first, so an unfinished scroll run or stroke is recorded before this
    // step and not folded into it. The snapshot holds the grid and cursor as they were before the
    // change.
    settleOpenSteps();
    return {bench_.picture.Pixel_Grid, bench_.picture.Cursor_Pos};
}

// The snapshot is recorded against the current grid and cursor, together with the sent flag. After
// that, a stroke cut short by beginStep starts again from the new state.
void TForm1::endStep(const EditStep& step, bool sent) {
    history_.record(step.grid, step.cursor, bench_.picture.Pixel_Grid, bench_.picture.Cursor_Pos,
                    sent);
    resumeOpenSteps();
    updateEditActions();
}

// A scroll run is closed as a sent step. A stroke in progress is recorded up to this point as an
// unsent step and then marked as interrupted. For example, Ctrl+Z in the middle of a stroke
// records the part drawn so far, undoes it, and lets resumeOpenSteps begin a new step for the rest
// of the stroke.
void TForm1::settleOpenSteps() {
    closeScrollRun();
    if (stroke_) {
        history_.record(stroke_->grid, stroke_->cursor, bench_.picture.Pixel_Grid,
                        bench_.picture.Cursor_Pos, false);
        stroke_.reset();
        strokeInterrupted_ = true;
    }
}

// A new stroke step opens only while the pen is still held down. The flag is cleared in every
// case, so a later call cannot reopen a stroke that has already ended.
void TForm1::resumeOpenSteps() {
    if (strokeInterrupted_ && PaintBox1->drawing())
        stroke_ = EditStep{bench_.picture.Pixel_Grid, bench_.picture.Cursor_Pos};
    strokeInterrupted_ = false;
}

// Settling closes any scroll run before the stroke begins. The flag is cleared after that because
// settling may have just set it for an older stroke.
void TForm1::strokeStarted() {
    settleOpenSteps();
    strokeInterrupted_ = false;
    stroke_ = EditStep{bench_.picture.Pixel_Grid, bench_.picture.Cursor_Pos};
    updateEditActions();
}

// toolGestureEnded runs on every release, whether the tool drew anything or not. When no stroke is
// open, for example after one was settled while the pen was up, nothing is recorded. A stroke is
// recorded as unsent because pen edits change only Pixel_Grid.
void TForm1::strokeEnded() {
    toolGestureEnded();
    if (!stroke_) return;
    const EditStep step = *stroke_;
    stroke_.reset();
    history_.record(step.grid, step.cursor, bench_.picture.Pixel_Grid, bench_.picture.Cursor_Pos,
                    false);
    updateEditActions();
}

// The first tick opens a run and later ticks join it, until closeScrollRun turns every tick from
// ON to OFF into one step.
void TForm1::scrollTickStarts() {
    // A tick inside a stroke belongs to the stroke.
    if (scrollRun_ || stroke_) return;
    scrollRun_ = EditStep{bench_.picture.Pixel_Grid, bench_.picture.Cursor_Pos};
    updateEditActions();
}

// The run is recorded as sent because every tick sent the picture to the module.
void TForm1::closeScrollRun() {
    if (!scrollRun_) return;
    const EditStep step = *scrollRun_;
    scrollRun_.reset();
    history_.record(step.grid, step.cursor, bench_.picture.Pixel_Grid, bench_.picture.Cursor_Pos,
                    true);
    updateEditActions();
}

// The cursor is restored only when the restore carries one, and the picture is sent to the module
// only when the restore asks for it. The grid is always repainted.
void TForm1::applyRestore(const PictureHistory::Restore& restore) {
    Picture& picture = bench_.picture;
    picture.Pixel_Grid = restore.grid;
    if (restore.cursor) picture.Cursor_Pos = *restore.cursor;
    if (restore.send) sendAsFrame();
    Paint_Cells();
}

// Packs Pixel_Grid into LCD_Ram on every call, and uploads it only when a port is open.
void TForm1::sendAsFrame() {
    // Packed even with no port open: typing rebuilds the grid from the
    // last frame, so the next letter draws on this picture.
    Pack_Pixel_Grid(bench_.picture);
    if (bench_.portOpen()) Upload_Frame(bench_.lines, bench_.picture.LCD_Ram);
}

// Settling first makes an open stroke or scroll run the newest step, so that step is the one
// undone. Resuming afterwards lets a pen that is still held begin a fresh step from the restored
// picture.
void TForm1::undoStep() {
    settleOpenSteps();
    if (const auto restore = history_.undo(bench_.picture.Pixel_Grid)) applyRestore(*restore);
    resumeOpenSteps();
    updateEditActions();
}

void TForm1::redoStep() {
    settleOpenSteps();
    if (const auto restore = history_.redo(bench_.picture.Pixel_Grid)) applyRestore(*restore);
    resumeOpenSteps();
    updateEditActions();
}

// Does nothing before createEditActions has built the actions. Undo is also enabled while a stroke
// or scroll run is open, since settling it would give a step to undo.
void TForm1::updateEditActions() {
    if (undoAction == nullptr) return;
    undoAction->setEnabled(history_.canUndo() || stroke_ || scrollRun_);
    redoAction->setEnabled(history_.canRedo());
}

// ---- Clipboard, import, export ----

// A pasted or imported picture becomes the bench's picture as a loaded
// one does: sent, and so kept by the next typed letter.
void TForm1::replacePicture(const PixelGrid& grid) {
    // The whole replacement is a single step that is recorded as sent.
    const EditStep step = beginStep();
    bench_.picture.Pixel_Grid = grid;
    sendAsFrame();
    endStep(step, true);
    Paint_Cells();
}

void TForm1::copyPicture() {
    // With a selection, only its cells are copied, with black for set cells and white for the
    // rest. The position and the image are kept so that pastePatch can put the same image back
    // where it came from.
    if (selection_) {
        // The selected cells alone, as a picture of their size.
        const CellPatch patch = copyCells(bench_.picture.Pixel_Grid, *selection_);
        QImage image(patch.width, patch.height, QImage::Format_RGB32);
        for (int y = 0; y < patch.height; ++y)
            for (int x = 0; x < patch.width; ++x)
                image.setPixel(x, y, patch.at(x, y) != 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        copiedAt_ = Cell{selection_->x, selection_->y};
        copiedImage_ = image;
        QGuiApplication::clipboard()->setImage(image);
        return;
    }
    const PixelGrid& grid = bench_.picture.Pixel_Grid;
    // The clipboard takes ownership of the data given to setMimeData, so this object is never
    // deleted here.
    auto* mime = new QMimeData;
    // The pixels, as the export writes a PNG of them, and the C array.
    mime->setImageData(QImage::fromData(QByteArray::fromStdString(pngBytes(blackOnWhite(grid), 1))));
    // The text form is a C array that uses the default array name.
    OutputOptions cArray;
    cArray.kind = FileKind::CArray;
    cArray.name = CArrayOptions{}.name;
    mime->setText(QString::fromStdString(outputBytes(grid, cArray)));
    QGuiApplication::clipboard()->setMimeData(mime);
}

void TForm1::pastePicture() {
    // Sources are tried in this order: an image, then a single local file, then text. An image
    // smaller than the grid is pasted as cells by pastePatch, and otherwise it is read as a whole
    // picture.
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    // What the readers' messages name: the copied file, or the clipboard.
    std::string what = "clipboard";
    PictureSource read;
    if (mime != nullptr && mime->hasImage()) {
        const QImage image = qvariant_cast<QImage>(mime->imageData());
        if (pastePatch(image)) return;
        OpenedPicture picture(image, what);
        read = picture.pixels(importOptions);
    } else if (const QString file = localFileOf(mime); !file.isEmpty()) {
        what = localPath(file);
        OpenedPicture picture(what);
        read = picture.pixels(importOptions);
    } else if (mime != nullptr && mime->hasText()) {
        // A C array, or a listing as SAVE writes it.
        const std::string text = mime->text().toStdString();
        // Text is read first as a C array. The listing reading replaces it only when the listing
        // reads without error, so the C array's error is the one reported.
        read = readPictureText(text, FileKind::CArray, importOptions, what);
        if (!read.error.empty()) {
            PictureSource listing = readPictureText(text, FileKind::Listing, importOptions, what);
            if (listing.error.empty()) read = listing;
        }
    } else {
        services().showError(this, tr("Le presse-papiers ne contient pas d'image"));
        return;
    }
    // For clipboard data the reason is wrapped in a clipboard sentence. For a file the message
    // names the file's path.
    if (!read.error.empty()) {
        services().showError(this, what == "clipboard"
                                       ? tr("Le presse-papiers ne contient pas d'image lisible : %1")
                                             .arg(pictureReason(what, read.error))
                                       : pictureMessage(what, read.error));
        return;
    }
    // The first frame becomes the picture.
    replacePicture(read.frames.front().grid);
}

void TForm1::importPicture() {
    // The filter is a list of description and pattern pairs separated by "|". In the description
    // the patterns are separated by spaces, for example "Images (*.png *.jpg …)|*.png;*.jpg;…".
    const QString patterns = QStringLiteral(
        "*.png;*.jpg;*.jpeg;*.gif;*.bmp;*.pbm;*.pgm;*.ppm;*.xbm;*.xpm;*.ico;*.h;*.c;*.txt;*.ima;*.bin");
    // Words translated, patterns never.
    importFileDialog.Filter =
        tr("Images (%1)").arg(QString(patterns).replace(QLatin1Char(';'), QLatin1Char(' '))) +
        QLatin1Char('|') + patterns + QLatin1Char('|') +
        tr("Tous les fichiers (%1)").arg(QLatin1Char('*')) + QStringLiteral("|*");
    // The default folder is used only the first time. After that the dialog keeps the folder from
    // its last use.
    if (importFileDialog.InitialDir.isEmpty())
        importFileDialog.InitialDir = fileDialogs().defaultFolder();
    if (!fileDialogs().Execute(this, importFileDialog)) return;
    openImportDialog(importFileDialog.FileName);
}

void TForm1::openImportDialog(const QString& fileName) {
    // The options dialog sees the opened file and the current grid. When it is cancelled, nothing
    // changes. Once it is accepted, the options are kept even if reading the picture then fails.
    OpenedPicture picture(localPath(fileName));
    PictureInputOptions options = importOptions;
    if (!pictureDialogs().importOptions(this, picture, bench_.picture.Pixel_Grid, options)) return;
    importOptions = options;
    const PictureSource read = picture.pixels(options);
    if (!read.error.empty()) {
        services().showError(this, pictureMessage(picture.name(), read.error));
        return;
    }
    replacePicture(read.frames.front().grid);
}

void TForm1::exportPicture() {
    // The options are chosen before the file, and the file filter is built from those options.
    // Options accepted here are kept even if the file dialog is then cancelled.
    OutputOptions options = exportOptions;
    if (!pictureDialogs().exportOptions(this, bench_.picture.Pixel_Grid, options)) return;
    exportOptions = options;
    exportFileDialog.Filter = ExportDialog::filter(options);
    if (exportFileDialog.InitialDir.isEmpty())
        exportFileDialog.InitialDir = fileDialogs().defaultFolder();
    if (!fileDialogs().Execute(this, exportFileDialog)) return;
    QString file = exportFileDialog.FileName;
    // A name without an extension gets the one that fits the options, for example "logo" becomes
    // "logo." followed by that extension.
    if (QFileInfo(file).suffix().isEmpty()) file += QLatin1Char('.') + ExportDialog::extension(options);
    const std::string path = localPath(file);
    // An empty array name is taken from the path.
    if (options.name.empty()) options.name = cNameFromPath(path);
    const std::string error = writeWhole(path, outputBytes(bench_.picture.Pixel_Grid, options));
    if (!error.empty()) services().showError(this, pictureMessage(path, error));
}

// The Qt dialogs are created on first use, unless pictureDialogs_ already points to another
// implementation. ownPictureDialogs_ keeps the created dialogs alive.
PictureDialogs& TForm1::pictureDialogs() {
    if (pictureDialogs_ == nullptr) {
        ownPictureDialogs_ = std::make_unique<QtPictureDialogs>();
        pictureDialogs_ = ownPictureDialogs_.get();
    }
    return *pictureDialogs_;
}

}  // namespace vitrolux
