// Drawing tools beside the pen (line, rectangle, ellipse, flood fill) and
// the rectangle selection with cut, paste in place and move. The grid's
// press, drag and release are the pen's; a tool draws its shape from the
// picture as it was at the press, so each gesture is one step, and the
// shape follows the pointer until the release. Chosen from the grid's
// context menu or by shortcut.
#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

#include "window/form1.h"
#include "controls/colors.h"
#include "controls/led_button.h"
#include "view/grid_painter.h"
#include "view/paint_box.h"

namespace vitrolux {

namespace {

// One row of the tool menu: the tool, the action's object name, a text marked for translation, and
// the shortcut.
struct ToolEntry {
    TForm1::DrawingTool tool;
    const char* name;
    const char* text;
    QKeyCombination key;
};

// chooseTool looks up the check marks by position in this table. That works because
// createToolActions adds the actions to the group in this same order.
const ToolEntry kTools[] = {
    {TForm1::DrawingTool::Pen, "penTool", QT_TRANSLATE_NOOP("vitrolux::TForm1", "Crayon"),
     Qt::CTRL | Qt::SHIFT | Qt::Key_P},
    {TForm1::DrawingTool::Line, "lineTool", QT_TRANSLATE_NOOP("vitrolux::TForm1", "Ligne"),
     Qt::CTRL | Qt::SHIFT | Qt::Key_L},
    {TForm1::DrawingTool::Rectangle, "rectangleTool", QT_TRANSLATE_NOOP("vitrolux::TForm1", "Rectangle"),
     Qt::CTRL | Qt::SHIFT | Qt::Key_R},
    {TForm1::DrawingTool::FilledRectangle, "filledRectangleTool",
     QT_TRANSLATE_NOOP("vitrolux::TForm1", "Rectangle plein"), Qt::CTRL | Qt::ALT | Qt::Key_R},
    {TForm1::DrawingTool::Ellipse, "ellipseTool", QT_TRANSLATE_NOOP("vitrolux::TForm1", "Ellipse"),
     Qt::CTRL | Qt::SHIFT | Qt::Key_O},
    {TForm1::DrawingTool::FilledEllipse, "filledEllipseTool",
     QT_TRANSLATE_NOOP("vitrolux::TForm1", "Ellipse pleine"), Qt::CTRL | Qt::ALT | Qt::Key_O},
    {TForm1::DrawingTool::Fill, "fillTool", QT_TRANSLATE_NOOP("vitrolux::TForm1", "Remplir une zone"),
     Qt::CTRL | Qt::SHIFT | Qt::Key_F},
    {TForm1::DrawingTool::Select, "selectTool", QT_TRANSLATE_NOOP("vitrolux::TForm1", "Sélection"),
     Qt::CTRL | Qt::SHIFT | Qt::Key_S},
};

}  // namespace

void TForm1::createToolActions() {
    // Parented to contextMenu, so the submenu is deleted along with the menu.
    toolMenu = new QMenu(tr("Outils"), contextMenu);
    toolMenu->setObjectName("toolMenu");
    // An action group is exclusive by default, so checking one tool unchecks the others.
    toolActions = new QActionGroup(this);
    for (const ToolEntry& entry : kTools) {
        // The text is translated at run time under the same "vitrolux::TForm1" context that
        // QT_TRANSLATE_NOOP marked it with.
        auto* action = new QAction(tr(entry.text), toolActions);
        action->setObjectName(entry.name);
        action->setCheckable(true);
        action->setChecked(entry.tool == tool_);
        action->setShortcut(QKeySequence(entry.key));
        action->setShortcutContext(Qt::WindowShortcut);
        action->setShortcutVisibleInContextMenu(true);
        const DrawingTool tool = entry.tool;
        connect(action, &QAction::triggered, this, [this, tool] { chooseTool(tool); });
        addAction(action);
        toolMenu->addAction(action);
    }
}

// The check marks are set here because pastePatch also calls this, not only the actions. Only
// choosing a tool other than Select drops the selection.
void TForm1::chooseTool(DrawingTool tool) {
    tool_ = tool;
    for (std::size_t i = 0; i < std::size(kTools); ++i)
        toolActions->actions()[static_cast<qsizetype>(i)]->setChecked(kTools[i].tool == tool);
    // Another tool leaves the selection behind.
    if (tool != DrawingTool::Select && selection_) {
        selection_.reset();
        Paint_Cells();
    }
}

// The first call of a gesture, when no base is stored, keeps the grid and the start cell. Shapes
// are redrawn on that base at every move, so the shape follows the pointer without leaving a
// trail. For example, a line from (2,3) drawn towards (10,3) and then (10,8) ends as the single
// line from (2,3) to (10,8).
void TForm1::toolDragOver(Cell at) {
    PixelGrid& grid = bench_.picture.Pixel_Grid;
    const std::int32_t pen = LedButton1->Down() ? 1 : 0;
    const bool first = !gestureBase_;
    if (first) {
        gestureBase_ = grid;
        gestureStart_ = at;
        // A press inside the selection lifts its cells so they can be moved, while a press outside
        // it starts a new selection.
        if (tool_ == DrawingTool::Select && selection_ && selection_->contains(at)) {
            lifted_ = copyCells(grid, *selection_);
            liftedFrom_ = *selection_;
        }
    }
    switch (tool_) {
    case DrawingTool::Pen: return;
    case DrawingTool::Fill:
        // The fill happens only on the press. Later moves just repaint.
        if (first) floodFill(grid, at, pen);
        break;
    case DrawingTool::Line:
        grid = *gestureBase_;
        drawLine(grid, gestureStart_, at, pen);
        break;
    case DrawingTool::Rectangle:
    case DrawingTool::FilledRectangle:
        grid = *gestureBase_;
        drawRectangle(grid, gestureStart_, at, tool_ == DrawingTool::FilledRectangle, pen);
        break;
    case DrawingTool::Ellipse:
    case DrawingTool::FilledEllipse:
        grid = *gestureBase_;
        drawEllipse(grid, gestureStart_, at, tool_ == DrawingTool::FilledEllipse, pen);
        break;
    case DrawingTool::Select:
        if (lifted_) {
            // The lifted cells follow the pointer; where they were turns light.
            const Cell to{liftedFrom_.x + at.x - gestureStart_.x, liftedFrom_.y + at.y - gestureStart_.y};
            grid = *gestureBase_;
            clearCells(grid, liftedFrom_, 0);
            pasteCells(grid, *lifted_, to);
            // The selection can run off the grid while it is being dragged. It is clipped when the
            // gesture ends.
            selection_ = CellRect{to.x, to.y, lifted_->width, lifted_->height};
        } else {
            selection_ = CellRect::spanning(gestureStart_, at);
        }
        break;
    }
    Paint_Cells();
}

// Runs on every release and clears the base and the lifted cells, so the next press starts a new
// gesture.
void TForm1::toolGestureEnded() {
    gestureBase_.reset();
    lifted_.reset();
    // A selection moved partly off the picture keeps what is left of it.
    if (selection_) {
        const CellRect kept = selection_->clipped();
        // A selection moved wholly off the grid is removed.
        if (kept.empty()) selection_.reset();
        else selection_ = kept;
    }
}

void TForm1::paintSelectionFrame() {
    if (!selection_) return;
    const QRect first = cellRect(selection_->x, selection_->y);
    const QRect last = cellRect(selection_->x + selection_->width - 1, selection_->y + selection_->height - 1);
    // The frame lies one pixel outside the cells, and each of the four fills draws one side, one
    // pixel wide.
    const QRect frame(first.topLeft() - QPoint(1, 1), last.bottomRight() + QPoint(1, 1));
    // A red frame on the grid lines around the cells.
    PaintBox1->fillRect(QRect(frame.topLeft(), QPoint(frame.right(), frame.top())), colors::clRed);
    PaintBox1->fillRect(QRect(QPoint(frame.left(), frame.bottom()), frame.bottomRight()), colors::clRed);
    PaintBox1->fillRect(QRect(frame.topLeft(), QPoint(frame.left(), frame.bottom())), colors::clRed);
    PaintBox1->fillRect(QRect(QPoint(frame.right(), frame.top()), frame.bottomRight()), colors::clRed);
}

// The selected cells go to the clipboard first and are then cleared. The change is an unsent step.
void TForm1::cutSelection() {
    if (!selection_) return;
    copyPicture();
    const EditStep step = beginStep();
    clearCells(bench_.picture.Pixel_Grid, *selection_, 0);
    endStep(step, false);
    Paint_Cells();
}

bool TForm1::pastePatch(const QImage& image) {
    // Only an image smaller than the grid in at least one direction is pasted as cells. A null
    // image, a full-size image or a larger one returns false so that the caller reads it as a
    // whole picture.
    if (image.isNull() || image.width() > kColumns || image.height() > kRows ||
        (image.width() == kColumns && image.height() == kRows))
        return false;
    // Dark below half luminance, as the import reads a picture.
    CellPatch patch{image.width(), image.height(), {}};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) patch.cells.push_back(qGray(image.pixel(x, y)) < 128 ? 1 : 0);
    // The cells go to the selection's corner if there is a selection. Otherwise they go back to
    // where they were copied from if the image is the one copied, and if not, to the top-left
    // corner.
    const Cell at = selection_                                      ? Cell{selection_->x, selection_->y}
                    : copiedAt_ && image == copiedImage_            ? *copiedAt_
                                                                    : Cell{0, 0};
    PixelGrid grid = bench_.picture.Pixel_Grid;
    pasteCells(grid, patch, at);
    // Clipped because the patch may run past the grid's edge at that position.
    selection_ = CellRect{at.x, at.y, patch.width, patch.height}.clipped();
    // Switching to Select keeps the new selection, so the pasted cells can be dragged at once.
    chooseTool(DrawingTool::Select);
    // The paste becomes a single step that is sent to the module.
    replacePicture(grid);
    return true;
}

}  // namespace vitrolux
