// The sprites of the pieces: where they sit, which frame the worker shows, and missing pictures.
#include "board/PieceSprite.h"
#include "board/PlayfieldSurface.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <array>

namespace {

// Textures are read from the source tree under CW_SOURCE_DIR.
const QString kTextures = QStringLiteral(CW_SOURCE_DIR "/data/texture/");
// The key colour of the worker frames; loadSpritePicture is expected to make it transparent.
constexpr ColorValue kMagenta = makeRgb(255, 0, 255);

// The frames are indexed by Direction value, as the missing-frame test shows when it clears the
// Down slot.
std::array<QImage, 4> workerFrames() {
    return {loadSpritePicture(kTextures + "cwL.bmp", kMagenta),
            loadSpritePicture(kTextures + "cwU.bmp", kMagenta),
            loadSpritePicture(kTextures + "cwR.bmp", kMagenta),
            loadSpritePicture(kTextures + "cwD.bmp", kMagenta)};
}

// The sprite alone, painted over a transparent picture.
QImage paint(QWidget& sprite) {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // DrawChildren without DrawWindowBackground keeps the parent's background out of the image.
    sprite.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

int opaquePixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0) ++count;
    return count;
}

class PieceSpriteTest : public ::testing::Test {
  protected:
    // The parent widget of the sprites, new for each test.
    QWidget owner;
};

TEST_F(PieceSpriteTest, SpritesSitOnTheirCellsPixels) {
    CrateSprite crate(&owner, QPoint(0, 147), loadSpritePicture(kTextures + "box.bmp", kPlayfieldColour));
    EXPECT_EQ(crate.cellSize(), 32);
    // Cell (5, 3) from origin (0, 147) with 32-pixel cells: x = 5 × 32 = 160, y = 147 + 3 × 32 =
    // 243.
    crate.moveToCell({5, 3});
    EXPECT_EQ(crate.pos(), QPoint(160, 243));
    EXPECT_EQ(crate.size(), QSize(32, 32));
    crate.moveToCell({7, 3});
    EXPECT_EQ(crate.pos(), QPoint(224, 243));
    // The sprite also keeps the cell it was last moved to.
    EXPECT_EQ(crate.cell(), (Cell{7, 3}));
}

TEST_F(PieceSpriteTest, WorkerIsInvisibleUntilItFacesAWayAndNeverShowsItsKeyColour) {
    WorkerSprite worker(&owner, QPoint(0, 0), workerFrames());
    // With no facing yet, the sprite paints nothing.
    EXPECT_FALSE(worker.facing());
    EXPECT_EQ(opaquePixels(paint(worker)), 0) << "drawn before it was placed";

    worker.setFacing(Direction::Right);
    const QImage placed = paint(worker);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const QRgb p = placed.pixel(x, y);
            if (qAlpha(p) == 0) continue;
            EXPECT_FALSE(qRed(p) == 255 && qGreen(p) == 0 && qBlue(p) == 255)
                << "magenta at " << x << "," << y;
        }
    // More than 200 pixels are drawn, yet some of the 1024 stay clear where the key colour was.
    EXPECT_GT(opaquePixels(placed), 200);
    EXPECT_LT(opaquePixels(placed), 32 * 32) << "the background of the frame is not transparent";
}

TEST_F(PieceSpriteTest, EachFacingShowsItsOwnFrame) {
    WorkerSprite worker(&owner, QPoint(0, 0), workerFrames());
    std::vector<QImage> shown;
    for (Direction facing : {Direction::Left, Direction::Up, Direction::Right, Direction::Down}) {
        worker.setFacing(facing);
        shown.push_back(paint(worker));
    }
    // Every pair of the four pictures must differ, so no two facings share a frame.
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_NE(shown[i], shown[j]) << i << " and " << j;
}

TEST_F(PieceSpriteTest, AMissingFrameShowsAnotherAndMissingPicturesDrawNothing) {
    std::array<QImage, 4> frames = workerFrames();
    // With the Down frame blanked, the sprite still paints more than 200 pixels while facing down.
    frames[static_cast<size_t>(Direction::Down)] = QImage();
    WorkerSprite worker(&owner, QPoint(0, 147), frames);
    worker.setFacing(Direction::Down);
    EXPECT_GT(opaquePixels(paint(worker)), 200) << "the worker stays in sight";

    CrateSprite crate(&owner, QPoint(0, 147), loadSpritePicture(kTextures + "no-such.bmp", kPlayfieldColour));
    crate.moveToCell({5, 3});
    // A null picture leaves the cell size at 0, so any cell maps to the origin and nothing is
    // painted.
    EXPECT_EQ(crate.cellSize(), 0);
    EXPECT_EQ(crate.pos(), QPoint(0, 147)) << "with no picture the sprite sits at the board origin";
    EXPECT_EQ(opaquePixels(paint(crate)), 0);
}

TEST_F(PieceSpriteTest, PicturesThatCannotBeReadAreLeftOut) {
    EXPECT_TRUE(loadSpritePicture(kTextures + "no-such.bmp", kPlayfieldColour).isNull());
    // A text file that is not a picture gives a null image, as a missing file does.
    EXPECT_TRUE(loadSpritePicture(QStringLiteral(CW_SOURCE_DIR "/README.md"), kPlayfieldColour).isNull());
    EXPECT_FALSE(loadSpritePicture(kTextures + "box.bmp", kPlayfieldColour).isNull());
}

} // namespace
