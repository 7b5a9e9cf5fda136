// Tests of the shipped textures: size, pixel format and the transparent colours they rely on.
#include "board/Bitmap.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

QString texture(const char* name) {
    return QStringLiteral(CW_SOURCE_DIR "/data/texture/") + name;
}

bool hasColour(const TBitmap& bitmap, QRgb colour) {
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            if (bitmap.Pixel(x, y) == colour) return true;
    return false;
}

int countColour(const TBitmap& bitmap, QRgb colour) {
    int count = 0;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            count += bitmap.Pixel(x, y) == colour;
    return count;
}

const QRgb kPlayfield = qRgb(254, 239, 182);
const QRgb kMagenta = qRgb(255, 0, 255);

TEST(Textures, EveryTextureIsA24Bit32By32Bitmap) {
    for (const char* name :
         {"wall.bmp", "cross.bmp", "box.bmp", "cwL.bmp", "cwU.bmp", "cwR.bmp", "cwD.bmp"}) {
        const TBitmap bitmap = TBitmap::LoadFromFile(texture(name));
        EXPECT_EQ(bitmap.PixelFormat(), TPixelFormat::pf24bit) << name;
        EXPECT_EQ(bitmap.Width(), 32) << name;
        EXPECT_EQ(bitmap.Height(), 32) << name;
    }
}

TEST(Textures, TheCrateStandsOnThePlayfieldColourSoACrossShowsAroundIt) {
    const TBitmap box = TBitmap::LoadFromFile(texture("box.bmp"));
    for (auto [x, y] : {std::pair{0, 0}, {31, 0}, {0, 31}, {31, 31}, {4, 4}, {27, 27}, {16, 1}})
        EXPECT_EQ(box.Pixel(x, y), kPlayfield) << x << "," << y;
    // The crate itself is solid: its middle has no transparent pixel.
    for (int y = 8; y < 24; ++y)
        for (int x = 8; x < 24; ++x)
            ASSERT_NE(box.Pixel(x, y), kPlayfield) << x << "," << y;
    // The cross reaches into the corners that the crate leaves free.
    const TBitmap cross = TBitmap::LoadFromFile(texture("cross.bmp"));
    int showing = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            showing += box.Pixel(x, y) == kPlayfield && cross.Pixel(x, y) != kPlayfield;
    EXPECT_GT(showing, 20);
}

TEST(Textures, TheCrossSitsOnThePlayfieldColourAndTheWallIsSolid) {
    const TBitmap cross = TBitmap::LoadFromFile(texture("cross.bmp"));
    EXPECT_GT(countColour(cross, kPlayfield), 32 * 32 / 3);
    EXPECT_LT(countColour(cross, kPlayfield), 32 * 32);
    const TBitmap wall = TBitmap::LoadFromFile(texture("wall.bmp"));
    EXPECT_FALSE(hasColour(wall, kPlayfield));
    EXPECT_FALSE(hasColour(wall, kMagenta));
}

TEST(Textures, TheWorkerFramesStandOnMagentaAndDiffer) {
    const char* names[] = {"cwL.bmp", "cwU.bmp", "cwR.bmp", "cwD.bmp"};
    std::vector<TBitmap> frames;
    for (const char* name : names) {
        frames.push_back(TBitmap::LoadFromFile(texture(name)));
        const TBitmap& frame = frames.back();
        EXPECT_EQ(frame.Pixel(0, 0), kMagenta) << name;
        EXPECT_EQ(frame.Pixel(31, 31), kMagenta) << name;
        const int figure = 32 * 32 - countColour(frame, kMagenta);
        EXPECT_GT(figure, 200) << name;
    }
    for (size_t a = 0; a < frames.size(); ++a)
        for (size_t b = a + 1; b < frames.size(); ++b) {
            int differing = 0;
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x)
                    differing += frames[a].Pixel(x, y) != frames[b].Pixel(x, y);
            EXPECT_GT(differing, 20) << names[a] << " vs " << names[b];
        }
}

} // namespace
