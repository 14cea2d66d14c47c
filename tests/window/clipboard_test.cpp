// The clipboard and the context menu through the real window: copy gives
// the pixels and the C array, paste brings them back as the import would.
#include "editing_fixture.h"

namespace vitrolux::testing {
namespace {

TEST_F(EditingTest, RightClickOpensTheMenuAndDoesNotDraw) {
    stroke({{4, 4}});
    mouse.press(form->PaintBox1, cellRect(30, 30).center(), Qt::RightButton);
    mouse.release(form->PaintBox1, cellRect(30, 30).center(), Qt::RightButton);
    EXPECT_EQ(grid(), dark({{4, 4}}));
    ASSERT_TRUE(form->contextMenu->isVisible());
    QStringList texts;
    for (QAction* a : form->contextMenu->actions())
        if (!a->isSeparator()) texts << a->text() + " " + a->shortcut().toString();
    EXPECT_EQ(texts, QStringList({"Annuler Ctrl+Z", "Rétablir Ctrl+Y", "Couper Ctrl+X", "Copier Ctrl+C",
                                  "Coller Ctrl+V", "Importer une image… Ctrl+I",
                                  "Exporter pour le firmware… Ctrl+E", "Outils ",
                                  "Réglage du contraste… "}));
    EXPECT_TRUE(form->undoAction->isEnabled());
    EXPECT_FALSE(form->redoAction->isEnabled());
    form->contextMenu->actions().first()->trigger();  // "Annuler"
    form->contextMenu->close();
    EXPECT_EQ(grid(), PixelGrid{});
}

TEST_F(EditingTest, CopyGivesThePixelsAndTheCArrayAndPasteBringsThemBack) {
    stroke({{0, 0}, {1, 0}});
    stroke({{83, 47}});
    const PixelGrid drawn = grid();
    key(Qt::Key_C);
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(mime->hasImage());
    const QImage image = qvariant_cast<QImage>(mime->imageData());
    ASSERT_EQ(image.size(), QSize(84, 48));
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kColumns; ++x)
            ASSERT_EQ(qGray(image.pixel(x, y)) < 128, drawn[cellIndex(x, y)] == 1) << x << "," << y;
    EXPECT_EQ(mime->text().toStdString(), cArrayText(packFrame(drawn, Layout::Pcd8544), {}));

    clickCentre(form->Fill_LCD);
    key(Qt::Key_V);
    EXPECT_EQ(grid(), drawn);
    EXPECT_TRUE(shownDark(83, 47));
    undo();  // the paste
    PixelGrid full;
    full.fill(1);
    EXPECT_EQ(grid(), full);

    // The C array alone, as another program copies it.
    QGuiApplication::clipboard()->setText(QString::fromStdString(
        cArrayText(packFrame(dark({{9, 9}}), Layout::Pcd8544), {})));
    key(Qt::Key_V);
    EXPECT_EQ(grid(), dark({{9, 9}}));
    QGuiApplication::clipboard()->setText("no picture here");
    key(Qt::Key_V);
    EXPECT_EQ(grid(), dark({{9, 9}}));
    EXPECT_EQ(services.errors.size(), 1);
}

// Typing rebuilds the grid from the last frame: a pasted or imported
// picture must be that frame, port open or not.
TEST_F(EditingTest, ALetterTypedAfterAPasteOrAnImportKeepsThePicture) {
    const QString ima = temp("kept.ima");
    ASSERT_EQ(savePictureFiles(QFile::encodeName(ima).toStdString(), dark({{70, 40}})), 0);
    const PixelGrid pasted = dark({{9, 30}, {10, 30}});
    const auto typeA = [&] {
        form->Memo1->setFocus();
        typeKey(form->Memo1, Qt::Key_A, "A");
    };
    for (const bool portOpen : {true, false}) {
        SCOPED_TRACE(portOpen ? "port open" : "port closed");
        if (!portOpen) bench.VicLPT.Lpt_Close();
        QGuiApplication::clipboard()->setText(
            QString::fromStdString(cArrayText(packFrame(pasted, Layout::Pcd8544), {})));
        key(Qt::Key_V);
        ASSERT_EQ(grid(), pasted);
        typeA();
        EXPECT_EQ(grid()[cellIndex(9, 30)], 1);
        EXPECT_EQ(grid()[cellIndex(10, 30)], 1);

        options.importAnswer = PictureInputOptions{};
        files.answers = {ima};
        form->importAction->trigger();
        ASSERT_EQ(grid(), dark({{70, 40}}));
        typeA();
        EXPECT_EQ(grid()[cellIndex(70, 40)], 1);
        EXPECT_EQ(grid()[cellIndex(9, 30)], 0) << "the import replaced the paste";
    }
}

TEST_F(EditingTest, PasteFollowsTheImportOptions) {
    // A 168 x 96 picture, dark in its right half: cropped (the default) its
    // top left corner is light; fitted, the right half of the glass is dark.
    QImage image(168, 96, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < 96; ++y)
        for (int x = 84; x < 168; ++x) image.setPixel(x, y, qRgb(0, 0, 0));
    QGuiApplication::clipboard()->setImage(image);
    key(Qt::Key_V);
    EXPECT_EQ(grid(), PixelGrid{});
    form->importOptions.place.placement = Placement::Fit;
    key(Qt::Key_V);
    EXPECT_EQ(grid()[cellIndex(83, 0)], 1);
    EXPECT_EQ(grid()[cellIndex(41, 47)], 0);
    EXPECT_EQ(grid()[cellIndex(42, 47)], 1);
}

}  // namespace
}  // namespace vitrolux::testing
