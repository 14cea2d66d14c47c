// The one main window. Every control is a direct child at a fixed place;
// nothing is laid out or anchored, so resizing moves nothing. The handlers
// carry the names of their control and event, spread over files by aspect:
// form1_link.cpp, form1_power.cpp, form1_contrast.cpp, form1_text.cpp,
// form1_drawing.cpp, form1_scroll.cpp, form1_files.cpp and form1_view.cpp; the editing that
// comes on top of them (undo and redo, the clipboard, import and export,
// reached by shortcuts and the grid's context menu) in form1_edit.cpp, and
// the drawing tools and the selection in form1_tools.cpp.
#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

#include "window/file_dialogs.h"
#include "window/form_services.h"
#include "window/picture_dialogs.h"
#include "lcdlink/bring_up.h"
#include "lcdlink/workbench.h"
#include "model/grid_shapes.h"
#include "model/picture_history.h"

class QAction;
class QActionGroup;
class QCheckBox;
class QMenu;
class QGroupBox;
class QLabel;
class QTimer;

namespace vitrolux {

class PaintBox;
class TJoyStick;
class TLedButton;
class TMemo;
class TSlider;

class TForm1 : public QWidget, private PortFailureListener {
    Q_OBJECT
public:
    // `services` defaults to the desktop's message boxes; tests pass a double.
    explicit TForm1(Workbench& bench, FormServices* services = nullptr,
                    QWidget* parent = nullptr);
    ~TForm1() override;

    Workbench& bench() { return bench_; }
    FormServices& services() { return *services_; }

    // Controls, by their names.
    QGroupBox* GroupBox1 = nullptr;
    QCheckBox* Sel_LPT1 = nullptr;
    QCheckBox* Sel_LPT2 = nullptr;
    TLedButton* Control_Power = nullptr;
    TLedButton* LCD_on_off = nullptr;
    QGroupBox* GroupBox4 = nullptr;
    TSlider* Contraste = nullptr;
    TMemo* Memo1 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    TLedButton* Fill_LCD = nullptr;
    TLedButton* Transfert_LCD = nullptr;
    TLedButton* Bouton_SAVE = nullptr;
    TLedButton* LedButton3 = nullptr;
    TLedButton* LedButton1 = nullptr;
    TLedButton* LedButton2 = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    TLedButton* On_Off_Scroll = nullptr;
    TSlider* Vitesse_Scroll = nullptr;
    TJoyStick* JoyStick1 = nullptr;
    PaintBox* PaintBox1 = nullptr;
    TLedButton* Load_Image = nullptr;
    QLabel* Image1 = nullptr;
    QTimer* Timer1 = nullptr;
    FileDialog OpenDialog1{FileDialog::Kind::Open};
    FileDialog SaveDialog1{FileDialog::Kind::Save};

    // Window events.
    void FormActivate();
    void FormPaint();
    void FormClose();

    // Port lines and link (form1_link.cpp).
    void Sel_LPT1Click();
    void Sel_LPT2Click();
    void ContrasteChanged();
    void Control_PowerDown();
    void Control_PowerUp();
    void Transfert_LCDClick();
    // The open port's device failed and was released: the error box, the
    // box unchecked, the module off. Runs once the handler that met the
    // failure has ended.
    void showPortFailure(int number, const DeviceFailure& failure);

    // Module power (form1_power.cpp).
    void LCD_on_offDown();
    void LCD_on_offUp();

    // The contrast kept per device (form1_contrast.cpp). What LPT1 and LPT2
    // reach, by name, and the file of kept settings (empty: none kept).
    std::string deviceNames[2];
    std::string keptContrastFile;
    // "Réglage du contraste…": the dialog that sweeps Vop and bias on the
    // module that is on, and keeps the choice for its device.
    void openContrastSweep();
    QAction* contrastSweepAction = nullptr;
    // The setting kept for the open port's device, read when it opened.
    const std::optional<ContrastSetting>& keptContrast() const { return keptContrast_; }

    // Text entry (form1_text.cpp).
    void Memo1KeyDown(int key);
    void Memo1KeyPress(unsigned char key);

    // Grid (form1_view.cpp) and drawing (form1_drawing.cpp).
    void PaintBox1Paint();
    void PaintBox1DragOver(int x, int y);
    void LedButton1Click();
    void LedButton2Click();
    void Fill_LCDClick();

    // Scroll (form1_scroll.cpp).
    void Timer1Timer();
    void JoyStick1Down();
    void On_Off_ScrollDown();
    void On_Off_ScrollUp();
    void Vitesse_ScrollChanged();

    // Files (form1_files.cpp).
    void Bouton_SAVEClick();
    void LedButton3Click();
    void Load_ImageClick();
    // Qt's file dialogs unless set; tests pass a double, kept by the caller.
    void setFileDialogs(FileDialogs* dialogs) { dialogs_ = dialogs; }
    FileDialogs& fileDialogs();

    // Editing (form1_edit.cpp): each change of the picture is one step of
    // the history; these are what the shortcuts and the grid's context menu
    // run.
    void undoStep();
    void redoStep();
    // The grid to the clipboard as an 84 x 48 picture and as the C array.
    void copyPicture();
    // The clipboard's picture (an image, a C array or a listing as text, or
    // a picture file) through the import.
    void pastePicture();
    // "Importer une image…": a file chosen in importFileDialog, then the
    // import dialog; openImportDialog starts at the dialog (drops).
    void importPicture();
    void openImportDialog(const QString& fileName);
    // "Exporter pour le firmware…": the export dialog, then the file.
    void exportPicture();
    PictureHistory& history() { return history_; }
    // What the import dialog chose last, which the paste uses too; the
    // export's last choice.
    PictureInputOptions importOptions;
    OutputOptions exportOptions;
    FileDialog importFileDialog{FileDialog::Kind::Open};
    FileDialog exportFileDialog{FileDialog::Kind::Save};
    // The import and export dialogs themselves; tests pass a double.
    void setPictureDialogs(PictureDialogs* dialogs) { pictureDialogs_ = dialogs; }
    PictureDialogs& pictureDialogs();
    QAction* undoAction = nullptr;
    QAction* redoAction = nullptr;
    QAction* copyAction = nullptr;
    QAction* pasteAction = nullptr;
    QAction* importAction = nullptr;
    QAction* exportAction = nullptr;
    QMenu* contextMenu = nullptr;

    // Drawing tools and the selection (form1_tools.cpp), beside the pen:
    // each gesture on the grid is one step of the history.
    enum class DrawingTool { Pen, Line, Rectangle, FilledRectangle, Ellipse, FilledEllipse, Fill, Select };
    void chooseTool(DrawingTool tool);
    DrawingTool tool() const { return tool_; }
    // The selected cells, drawn framed over the grid; none when empty.
    const std::optional<CellRect>& selection() const { return selection_; }
    // The selection to the clipboard, then its cells light.
    void cutSelection();
    QAction* cutAction = nullptr;
    QMenu* toolMenu = nullptr;
    QActionGroup* toolActions = nullptr;

    // Repaints the grid from the model: Paint_Cells.
    void Paint_Cells();
    // Repaints the whole window, grid lines included.
    void repaintWindow();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void wireEvents();
    void createContrastAction();
    const std::string& openDeviceName() const;
    // The slider at the kept Vop of the device just opened.
    void startFromKeptContrast();
    // After the power-on's initialisation: the kept Vop and bias, if any.
    void applyKeptContrast();
    void keepChosenContrast(ContrastSetting setting);
    void Sel_LPTClick(QCheckBox* box, int number);
    void portFailed(std::uint8_t number, const DeviceFailure& failure) override;

    // The history's side (form1_edit.cpp). A step starts from the picture
    // and cursor of the moment and is recorded when it ends. A stroke or a
    // scroll run stays open across events; any other step, an undo or a
    // redo closes it first, and a stroke goes on as a new step afterwards.
    struct EditStep {
        PixelGrid grid{};
        std::int32_t cursor = 0;
    };
    EditStep beginStep();
    void endStep(const EditStep& step, bool sent);
    void settleOpenSteps();
    void resumeOpenSteps();
    void strokeStarted();
    void strokeEnded();
    // A tick opens the scroll run's step; the timer's stop closes it.
    void scrollTickStarts();
    void closeScrollRun();
    void applyRestore(const PictureHistory::Restore& restore);
    // The picture into LCD_Ram, and to the module while a port is open.
    void sendAsFrame();
    void updateEditActions();
    void createEditActions();
    void showContextMenu(const QPoint& at);
    void replacePicture(const PixelGrid& grid);
    bool gridDropEvent(QEvent* event);
    void createToolActions();
    // A gesture of a tool other than the pen at cell (x, y).
    void toolDragOver(Cell at);
    void toolGestureEnded();
    void paintSelectionFrame();
    // A picture smaller than the glass laid at the selection (or where it
    // was copied from) and selected; false when it is no such picture.
    bool pastePatch(const QImage& image);
    bool editEventFilter(QObject* watched, QEvent* event);

    Workbench& bench_;
    std::unique_ptr<FormServices> ownServices_;
    FormServices* services_;
    std::unique_ptr<FileDialogs> ownDialogs_;
    FileDialogs* dialogs_ = nullptr;
    bool closed_ = false;
    QPointer<QObject> watchedWindow_;
    PictureHistory history_;
    std::optional<EditStep> stroke_;
    bool strokeInterrupted_ = false;
    std::optional<EditStep> scrollRun_;
    std::unique_ptr<PictureDialogs> ownPictureDialogs_;
    PictureDialogs* pictureDialogs_ = nullptr;
    std::unique_ptr<QMenu> ownContextMenu_;
    DrawingTool tool_ = DrawingTool::Pen;
    // The gesture under way: the picture before it, where it began, and
    // for a move the cells lifted and the selection they came from.
    std::optional<PixelGrid> gestureBase_;
    Cell gestureStart_;
    std::optional<CellPatch> lifted_;
    CellRect liftedFrom_;
    std::optional<CellRect> selection_;
    // Where the last copied selection came from, for a paste in place.
    std::optional<Cell> copiedAt_;
    QImage copiedImage_;
    std::optional<ContrastSetting> keptContrast_;
};

// The single main-window instance while it exists.
extern TForm1* Form1;

}  // namespace vitrolux
