// Undo and redo through the real window: strokes, fills, letters, scroll
// runs and loads, each one step, by shortcut and from the text entry.
#include "editing_fixture.h"

namespace vitrolux::testing {
namespace {

TEST_F(EditingTest, StrokesAreUndoneAndRedoneOneByOneWithoutSending) {
    stroke({{2, 3}, {3, 3}, {4, 3}});
    stroke({{10, 10}});
    const PixelGrid first = dark({{2, 3}, {3, 3}, {4, 3}});
    const PixelGrid both = dark({{2, 3}, {3, 3}, {4, 3}, {10, 10}});
    ASSERT_EQ(grid(), both);

    undo();
    EXPECT_EQ(grid(), first);
    EXPECT_FALSE(shownDark(10, 10));
    EXPECT_TRUE(shownDark(3, 3));
    undo();
    EXPECT_EQ(grid(), PixelGrid{});
    EXPECT_FALSE(shownDark(3, 3));
    undo();  // nothing more to undo
    EXPECT_EQ(grid(), PixelGrid{});

    redo();
    EXPECT_EQ(grid(), first);
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);  // the other redo
    EXPECT_EQ(grid(), both);
    EXPECT_TRUE(shownDark(10, 10));
    // Drawing steps leave the sending to "Transfert LCD".
    EXPECT_TRUE(device.writes.empty());
}

TEST_F(EditingTest, UndoInTheMiddleOfAStrokeTakesBackItsFirstPartOnly) {
    mouse.press(form->PaintBox1, cellRect(1, 1).center());
    mouse.move(form->PaintBox1, cellRect(2, 1).center());
    undo();
    EXPECT_EQ(grid(), PixelGrid{});
    EXPECT_FALSE(shownDark(2, 1));
    mouse.move(form->PaintBox1, cellRect(3, 1).center());
    mouse.release(form->PaintBox1, cellRect(3, 1).center());
    EXPECT_EQ(grid(), dark({{3, 1}}));
    undo();  // the rest of the stroke is a step of its own
    EXPECT_EQ(grid(), PixelGrid{});
    redo();
    EXPECT_EQ(grid(), dark({{3, 1}}));
    redo();  // the first part was forgotten when the stroke went on
    EXPECT_EQ(grid(), dark({{3, 1}}));
}

TEST_F(EditingTest, FillUndoneSendsThePictureBeforeIt) {
    stroke({{5, 5}});
    PixelGrid full;
    full.fill(1);
    clickCentre(form->Fill_LCD);  // black pen: all dark, sent
    ASSERT_EQ(received(), frameBytes(ramOf(full)));
    forget();

    undo();
    EXPECT_EQ(grid(), dark({{5, 5}}));
    EXPECT_EQ(received(), frameBytes(ramOf(dark({{5, 5}}))));
    EXPECT_TRUE(shownDark(5, 5));
    EXPECT_FALSE(shownDark(6, 6));
    forget();
    redo();
    EXPECT_EQ(grid(), full);
    EXPECT_EQ(received(), frameBytes(ramOf(full)));
}

TEST_F(EditingTest, TypedLettersComeBackWithTheirCursorAndFramesEvenFromTheTextEntry) {
    clickCentre(form->LCD_on_off);  // greeting; cursor behind it
    ASSERT_EQ(bench.picture.Cursor_Pos, sheet::kAfterGreeting);
    const PixelGrid greeting = grid();
    form->Memo1->setFocus();
    typeKey(form->Memo1, Qt::Key_A, "A");
    typeKey(form->Memo1, Qt::Key_B, "B");
    ASSERT_EQ(bench.picture.Cursor_Pos, sheet::kAfterGreeting + 2 * sheet::kLetterColumns);
    const PixelGrid afterA = [&] {
        Picture p;
        p.LCD_Ram = ramOf(greeting);
        p.Cursor_Pos = sheet::kAfterGreeting;
        Draw_Char(p, kNormalSize, 'A');
        Unpack_LCD_Ram(p);
        return p.Pixel_Grid;
    }();
    forget();

    undo(form->Memo1);  // Ctrl+Z in the text entry is the window's undo
    EXPECT_EQ(grid(), afterA);
    EXPECT_EQ(bench.picture.Cursor_Pos, sheet::kAfterGreeting + sheet::kLetterColumns);
    EXPECT_EQ(received(), frameBytes(ramOf(afterA)));
    EXPECT_EQ(form->Memo1->toPlainText(), "AB") << "the memo's own undo is given up";
    forget();
    undo(form->Memo1);
    EXPECT_EQ(grid(), greeting);
    EXPECT_EQ(bench.picture.Cursor_Pos, sheet::kAfterGreeting);
    EXPECT_EQ(received(), frameBytes(ramOf(greeting)));

    // A letter typed now lands on the restored picture at the restored place.
    typeKey(form->Memo1, Qt::Key_A, "A");
    EXPECT_EQ(grid(), afterA);
    undo(form->Memo1);
    key(Qt::Key_Y, Qt::ControlModifier, form->Memo1);
    EXPECT_EQ(grid(), afterA);
    EXPECT_EQ(bench.picture.Cursor_Pos, sheet::kAfterGreeting + sheet::kLetterColumns);
}

TEST_F(EditingTest, AScrollRunFromOnToOffIsOneStep) {
    clickCentre(form->LCD_on_off);
    stroke({{0, 40}});
    const PixelGrid before = grid();
    mouse.click(form->On_Off_Scroll, form->On_Off_Scroll->rect().center());  // ON
    ASSERT_TRUE(form->On_Off_Scroll->Down());
    for (int i = 0; i < 3; ++i) form->Timer1Timer();
    mouse.click(form->On_Off_Scroll, form->On_Off_Scroll->rect().center());  // OFF
    const PixelGrid after = grid();
    ASSERT_NE(after, before);
    forget();

    undo();
    EXPECT_EQ(grid(), before);
    EXPECT_EQ(received(), frameBytes(ramOf(before)));
    forget();
    redo();
    EXPECT_EQ(grid(), after);
    EXPECT_EQ(received(), frameBytes(ramOf(after)));
    undo();
    undo();  // the stroke
    EXPECT_EQ(grid()[cellIndex(0, 40)], 0);
}

TEST_F(EditingTest, AStrokeDuringAScrollRunSplitsIt) {
    clickCentre(form->LCD_on_off);
    const PixelGrid greeting = grid();
    mouse.click(form->On_Off_Scroll, form->On_Off_Scroll->rect().center());
    ASSERT_TRUE(form->On_Off_Scroll->Down());
    stroke({{80, 45}});
    ASSERT_NE(grid(), greeting);
    const PixelGrid drawn = grid();
    form->Timer1Timer();
    form->Timer1Timer();
    mouse.click(form->On_Off_Scroll, form->On_Off_Scroll->rect().center());
    undo();  // the two steps after the stroke
    EXPECT_EQ(grid(), drawn);
    undo();  // the stroke
    EXPECT_EQ(grid(), greeting);
}

TEST_F(EditingTest, LoadAndLoadImageAreStepsAndOnlyLoadSends) {
    const QString ima = temp("p.ima");
    ASSERT_EQ(savePictureFiles(QFile::encodeName(ima).toStdString(), dark({{7, 7}})), 0);
    QImage bmp(84, 48, QImage::Format_RGB32);
    bmp.fill(Qt::white);
    bmp.setPixel(20, 20, qRgb(0, 0, 0));
    ASSERT_TRUE(bmp.save(temp("p.bmp"), "BMP"));

    files.answers = {ima};
    form->LedButton3Click();
    ASSERT_EQ(grid(), dark({{7, 7}}));
    files.answers = {temp("p.bmp")};
    form->Load_ImageClick();
    ASSERT_EQ(grid(), dark({{20, 20}}));
    forget();

    undo();  // LOAD Image: not sent
    EXPECT_EQ(grid(), dark({{7, 7}}));
    EXPECT_TRUE(device.writes.empty());
    undo();  // LOAD: sent
    EXPECT_EQ(grid(), PixelGrid{});
    EXPECT_EQ(received(), frameBytes(LcdRam{}));
}


TEST_F(EditingTest, UndoIsOfferedWhileAScrollRunsBeforeItIsAStep) {
    clickCentre(form->LCD_on_off);
    stroke({{80, 45}});
    undo();
    undo();  // nothing left: the greeting and the stroke taken back
    ASSERT_FALSE(form->undoAction->isEnabled());
    grid()[cellIndex(0, 0)] = 1;
    form->Timer1Timer();
    EXPECT_TRUE(form->undoAction->isEnabled());
    const PixelGrid moved = grid();
    undo();
    EXPECT_EQ(grid()[cellIndex(0, 0)], 1) << "the run is taken back to where it started";
    EXPECT_EQ(grid()[cellIndex(1, 0)], 0);
    redo();
    EXPECT_EQ(grid(), moved);
}

}  // namespace
}  // namespace vitrolux::testing
