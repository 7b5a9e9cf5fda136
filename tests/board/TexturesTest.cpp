// Tests of the shipped textures: size, pixel format and the transparent colours they rely on.
#include "board/Bitmap.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

QString texture(const char* name) {
    return QStringLiteral(CW_SOURCE_DIR "/data/texture/") + name;
}

bool hasColour(const Bitmap& bitmap, QRgb colour) {
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            if (bitmap.pixel(x, y) == colour) return true;
    return false;
}

int countColour(const Bitmap& bitmap, QRgb colour) {
    int count = 0;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            count += bitmap.pixel(x, y) == colour;
    return count;
}

const QRgb kPlayfield = qRgb(254, 239, 182);
const QRgb kMagenta = qRgb(255, 0, 255);

// Each of the seven textures must have the same format and a 32 x 32 size. Streaming the name into
// every expectation makes a failure say which file broke the rule.
TEST(Textures, EveryTextureIsA24Bit32By32Bitmap) {
    for (const char* name :
         {"wall.bmp", "cross.bmp", "box.bmp", "cwL.bmp", "cwU.bmp", "cwR.bmp", "cwD.bmp"}) {
        // texture() joins CW_SOURCE_DIR, a string literal, with the directory part and then
        // appends the file name, so the files are read from the source tree.
        const Bitmap bitmap = Bitmap::loadFromFile(texture(name));
        EXPECT_EQ(bitmap.pixelFormat(), PixelFormat::Rgb24) << name;
        EXPECT_EQ(bitmap.width(), 32) << name;
        EXPECT_EQ(bitmap.height(), 32) << name;
    }
}

TEST(Textures, TheCrateStandsOnThePlayfieldColourSoACrossShowsAroundIt) {
    const Bitmap box = Bitmap::loadFromFile(texture("box.bmp"));
    // The four corners, two points near the diagonal and one point on the second row must all be
    // cream. This is the border where the background shows around the crate.
    for (auto [x, y] : {std::pair{0, 0}, {31, 0}, {0, 31}, {31, 31}, {4, 4}, {27, 27}, {16, 1}})
        EXPECT_EQ(box.pixel(x, y), kPlayfield) << x << "," << y;
    // The crate itself is solid: its middle has no transparent pixel.
    for (int y = 8; y < 24; ++y)
        for (int x = 8; x < 24; ++x)
            ASSERT_NE(box.pixel(x, y), kPlayfield) << x << "," << y;
    // The cross reaches into the corners that the crate leaves free.
    const Bitmap cross = Bitmap::loadFromFile(texture("cross.bmp"));
    // Counts the pixels that are transparent in the crate but drawn in the cross. These are the
    // places where a cross under a crate stays visible. More than 20 are required.
    int showing = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            showing += box.pixel(x, y) == kPlayfield && cross.pixel(x, y) != kPlayfield;
    EXPECT_GT(showing, 20);
}

TEST(Textures, TheCrossSitsOnThePlayfieldColourAndTheWallIsSolid) {
    const Bitmap cross = Bitmap::loadFromFile(texture("cross.bmp"));
    // More than a third of the cross must be cream, that is more than 341 of its 1024 pixels, but
    // not all of it. So the cross has both a see-through background and a visible mark.
    EXPECT_GT(countColour(cross, kPlayfield), 32 * 32 / 3);
    EXPECT_LT(countColour(cross, kPlayfield), 32 * 32);
    const Bitmap wall = Bitmap::loadFromFile(texture("wall.bmp"));
    // The wall is opaque, so neither of the two key colours may appear anywhere in it.
    EXPECT_FALSE(hasColour(wall, kPlayfield));
    EXPECT_FALSE(hasColour(wall, kMagenta));
}

TEST(Textures, TheWorkerFramesStandOnMagentaAndDiffer) {
    // The names stay in a separate array with the same order as frames, so the pairwise loop below
    // can name the two files it compares.
    const char* names[] = {"cwL.bmp", "cwU.bmp", "cwR.bmp", "cwD.bmp"};
    std::vector<Bitmap> frames;
    for (const char* name : names) {
        frames.push_back(Bitmap::loadFromFile(texture(name)));
        const Bitmap& frame = frames.back();
        EXPECT_EQ(frame.pixel(0, 0), kMagenta) << name;
        EXPECT_EQ(frame.pixel(31, 31), kMagenta) << name;
        // Every pixel that is not magenta belongs to the figure. More than 200 of the 1024 pixels
        // must be figure, so a frame cannot be almost empty.
        const int figure = 32 * 32 - countColour(frame, kMagenta);
        EXPECT_GT(figure, 200) << name;
    }
    // Each unordered pair of the four frames is compared, six pairs in all. Each pair must differ
    // in more than 20 pixels, so no frame is a near copy of another.
    for (size_t a = 0; a < frames.size(); ++a)
        for (size_t b = a + 1; b < frames.size(); ++b) {
            int differing = 0;
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x)
                    differing += frames[a].pixel(x, y) != frames[b].pixel(x, y);
            EXPECT_GT(differing, 20) << names[a] << " vs " << names[b];
        }
}

} // namespace
