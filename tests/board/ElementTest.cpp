// The pieces: where they sit, how the worker turns, what they paint and when they sound.
#include "board/Element_Unit.h"
#include "board/background_Unit.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <array>

namespace {

const QString kTextures = QStringLiteral(CW_SOURCE_DIR "/data/texture/");

std::array<QString, 4> workerFrames() {
    return {kTextures + "cwL.bmp", kTextures + "cwU.bmp", kTextures + "cwR.bmp", kTextures + "cwD.bmp"};
}

class ElementTest : public ::testing::Test {
protected:
    QWidget owner;
};

TEST_F(ElementTest, PiecesSitOnTheirCellsPixels) {
    // With 32-pixel cells and the board origin at (0, 147), cell (5, 3) lands at 5 × 32 = 160 and
    // 147 + 3 × 32 = 243.
    TBox box(&owner, kTextures + "box.bmp", 5, 3, 0, 147, kPlayfieldColour);
    EXPECT_EQ(box.CellSize(), 32);
    EXPECT_EQ(box.pos(), QPoint(160, 243));
    box.MoveTo(7, -1); // a negative coordinate stays where it is
    EXPECT_EQ(box.pos(), QPoint(224, 243));
    // The negative row is dropped, so the row read back is still the 3 given at construction.
    box.SetPosY(-3);
    EXPECT_EQ(box.PosY(), 3);
}

TEST_F(ElementTest, WorkerFacesTheWayItMovesAndStartsFacingNone) {
    TCratewright worker(&owner, workerFrames(), 1, 1, 0, 147, MakeRGB(255, 0, 255));
    EXPECT_EQ(worker.Facing(), 1);
    struct Step {
        int column, row;
        uint8_t facing;
    };
    // Columns first, then rows, as a push moves the worker; an unchanged coordinate keeps the facing.
    const Step steps[] = {{2, 1, 39}, {2, 1, 39}, {1, 1, 37}, {1, 2, 40}, {1, 1, 38}};
    // Each step sets the column before the row, and the facing follows the coordinate that last
    // changed: moving right gives 39, left 37, down 40 and up 38, while a step that changes
    // nothing keeps the previous facing.
    for (const auto& s : steps) {
        worker.SetPosX(s.column);
        worker.SetPosY(s.row);
        EXPECT_EQ(worker.Facing(), s.facing) << s.column << "," << s.row;
    }
    // Place takes the facing as given instead of deriving it from a change of cell.
    worker.Place(4, 4, 38, /*Silent=*/true);
    EXPECT_EQ(worker.Facing(), 38);
    // Cell (4, 4) is 4 × 32 = 128 pixels from the origin on each axis.
    EXPECT_EQ(worker.pos(), QPoint(128, 147 + 128));
    worker.MoveTo(6, 4); // MoveTo bypasses the facing rule
    EXPECT_EQ(worker.Facing(), 38);
}

TEST_F(ElementTest, WorkerIsInvisibleUntilPlacedAndNeverShowsItsKeyColour) {
    TCratewright worker(&owner, workerFrames(), 1, 1, 0, 0, MakeRGB(255, 0, 255));
    const auto paint = [&worker] {
        QImage image(32, 32, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        // DrawChildren without DrawWindowBackground keeps the parent's background out, so only the
        // piece's own painting reaches the image.
        worker.render(&image, QPoint(), QRegion(), QWidget::DrawChildren); // the piece alone, no background
        return image;
    };
    const QImage before = paint();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) ASSERT_EQ(qAlpha(before.pixel(x, y)), 0) << "drawn before it was placed";

    worker.Place(1, 1, 39, true);
    const QImage placed = paint();
    int opaque = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const QRgb p = placed.pixel(x, y);
            if (qAlpha(p) == 0) continue;
            ++opaque;
            EXPECT_FALSE(qRed(p) == 255 && qGreen(p) == 0 && qBlue(p) == 255) << "magenta at " << x << "," << y;
        }
    // More than 200 pixels are drawn, yet some of the 1024 stay clear where the key colour was.
    EXPECT_GT(opaque, 200);
    EXPECT_LT(opaque, 32 * 32) << "the background of the frame is not transparent";
}

TEST_F(ElementTest, MissingPicturesDrawNothingAndKeepTheCellSizeUnset) {
    TBox box(&owner, kTextures + "no-such.bmp", 5, 3, 0, 147, kPlayfieldColour);
    // An unreadable picture leaves the cell size at 0, so every cell maps to the origin: (0 + 5 ×
    // 0, 147 + 3 × 0).
    EXPECT_EQ(box.CellSize(), 0);
    EXPECT_EQ(box.pos(), QPoint(0, 147)) << "with no picture the piece sits at the board origin";
    // Empty frame paths still let Place record the facing.
    TCratewright worker(&owner, {"", "", "", ""}, 2, 2, 0, 147, MakeRGB(255, 0, 255));
    worker.Place(3, 3, 40, true);
    EXPECT_EQ(worker.Facing(), 40);
}

TEST_F(ElementTest, SoundsLoadOnlyWhenTheFileExists) {
    TBox box(&owner, kTextures + "box.bmp", 1, 1, 0, 0, kPlayfieldColour);
    // A missing sound file loads nothing and leaves a size of 0.
    box.LoadSound(QStringLiteral(CW_SOURCE_DIR "/data/sound/no-such.wav"));
    EXPECT_EQ(box.Sound().Size(), 0);
    box.LoadSound(QStringLiteral(CW_SOURCE_DIR "/data/sound/large-box.wav"));
    EXPECT_GT(box.Sound().Size(), 44);
    box.MoveWithSound(2, 1, false); // plays on the dummy driver; the move happens all the same
    EXPECT_EQ(box.PosX(), 2);
}

} // namespace
