// Tests of the playfield surface and its drawing helpers: the cream fill, texture copies with
// clipping, the refusal of unknown pixel formats and transparent drawing.
#include "board/Bitmap.h"
#include "board/PlayfieldSurface.h"
#include "shell/Exception.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The cream playfield colour (254, 239, 182), split into bytes in memory order: blue, then green,
// then red.
constexpr uint8_t kCreamBlue = 182, kCreamGreen = 239, kCreamRed = 254;

// A playfield surface with guard zones on both sides, so a write outside the 1024 x 640 x 3
// bytes shows up as a changed guard byte.
class GuardedSurface {
  public:
    // Each guard is 8192 bytes, enough to catch a stray write of a whole 3072-byte row on either
    // side.
    static constexpr qsizetype kGuard = 8192;
    static constexpr uint8_t kGuardByte = 0xA5;

    // Only the middle part is filled with cream, so the guards keep 0xA5 unless a write lands
    // outside the surface.
    GuardedSurface() : m_buffer(size_t(kSurfaceBytes + 2 * kGuard), kGuardByte) { fillPlayfield(pixels()); }

    // The surface starts just after the front guard.
    uint8_t* pixels() { return m_buffer.data() + kGuard; }
    // Returns only the surface bytes, without the guards.
    std::vector<uint8_t> copy() const {
        return {m_buffer.begin() + kGuard, m_buffer.begin() + kGuard + kSurfaceBytes};
    }
    // Checks the front and back guards in one loop.
    bool guardsIntact() const {
        for (qsizetype i = 0; i < kGuard; ++i)
            if (m_buffer[size_t(i)] != kGuardByte ||
                m_buffer[size_t(kGuard + kSurfaceBytes + i)] != kGuardByte)
                return false;
        return true;
    }

  private:
    std::vector<uint8_t> m_buffer;
};

// A bitmap whose every row byte differs from the cream bytes and from its neighbours.
Bitmap patterned(PixelFormat format, int width, int height) {
    // The byte (7i + 13y) % 97 never exceeds 96, so it can never equal a cream byte of 182, 239 or
    // 254.
    Bitmap bitmap(format, width, height);
    for (int y = 0; y < height; ++y)
        for (int i = 0; i < bitmap.rowBytes(); ++i)
            bitmap.scanLine(y)[i] = uint8_t((i * 7 + y * 13) % 97);
    return bitmap;
}

// What a surface must hold after copying `bitmap` at (x, y) onto a fresh one: the bitmap's raw row
// bytes where they fall inside a surface row, the cream everywhere else.
std::vector<uint8_t> expectedCopy(const Bitmap& bitmap, int x, int y) {
    // A fresh surface supplies the cream bytes for every place the bitmap does not cover.
    GuardedSurface fresh;
    std::vector<uint8_t> out = fresh.copy();
    // The row length comes from bytesPerPixel and is kept in qint64, so offsets such as INT_MAX
    // cannot overflow the arithmetic.
    const qint64 rowLength = qint64(bitmap.width()) * bytesPerPixel(bitmap.pixelFormat());
    for (qint64 sy = 0; sy < kSurfaceHeight; ++sy) {
        // r is the bitmap row that lands on surface row sy. Surface rows outside the bitmap keep
        // their cream.
        const qint64 r = sy - y;
        if (r < 0 || r >= bitmap.height()) continue;
        for (qint64 b = 0; b < kSurfaceRowBytes; ++b) {
            // The bitmap starts at byte 3 * x, since surface pixels are 3 bytes wide. Its raw
            // bytes follow in its own row length and stop at the end of the surface row. For
            // example, with x = -5 and an 8-bit row, surface byte 0 takes source byte 15.
            const qint64 source = b - 3 * qint64(x);
            if (source >= 0 && source < rowLength)
                out[size_t(sy * kSurfaceRowBytes + b)] = bitmap.scanLine(int(r))[source];
        }
    }
    return out;
}

TEST(Colours, MakeRgbPutsRedInTheLowestByte) {
    // The static_assert shows that makeRgb works at compile time. 11988990 is 0xB6EFFE, with red
    // (0xFE) in the lowest byte.
    static_assert(makeRgb(254, 239, 182) == 11988990);
    EXPECT_EQ(makeRgb(254, 239, 182), 11988990u);
    EXPECT_EQ(makeRgb(254, 239, 182), 0xB6EFFEu);
    EXPECT_EQ(makeRgb(255, 0, 0), 0x0000FFu);
    EXPECT_EQ(makeRgb(0, 0, 255), 0xFF0000u);
    EXPECT_EQ(kPlayfieldColour, makeRgb(254, 239, 182));
    EXPECT_EQ(toQRgb(kPlayfieldColour), qRgb(254, 239, 182));
}

// Only formats with whole-byte pixels have a size. Rgb555 gets -1 despite being 16 bits wide.
TEST(Colours, BytesPerPixelKnowsOnlyWholeBytePixels) {
    const std::vector<std::pair<PixelFormat, int>> table = {
        {PixelFormat::Device, -1},  {PixelFormat::Indexed1, -1}, {PixelFormat::Indexed4, -1},
        {PixelFormat::Indexed8, 1}, {PixelFormat::Rgb555, -1},   {PixelFormat::Rgb565, 2},
        {PixelFormat::Rgb24, 3},    {PixelFormat::Rgb32, 4},     {PixelFormat::Custom, -1},
    };
    for (const auto& [format, bytes] : table)
        EXPECT_EQ(bytesPerPixel(format), bytes) << int(format);
}

TEST(Surface, FreshSurfaceIsCreamEverywhereInBlueGreenRedOrder) {
    const QImage surface = newPlayfieldSurface();
    // BGR888 stores blue first, the same byte order as a 24-bit BMP row.
    ASSERT_EQ(surface.format(), QImage::Format_BGR888);
    ASSERT_EQ(surface.width(), kSurfaceWidth);
    ASSERT_EQ(surface.height(), kSurfaceHeight);
    // 1024 pixels of 3 bytes make 3072 bytes with no padding, so byte 3 * (1024y + x) is pixel (x,
    // y).
    ASSERT_EQ(surface.bytesPerLine(), 3072);
    const uint8_t* bits = surface.constBits();
    for (int y = 0; y < kSurfaceHeight; ++y)
        for (int x = 0; x < kSurfaceWidth; ++x) {
            const uint8_t* p = bits + 3 * (1024 * y + x);
            // FAIL stops at the first wrong pixel instead of reporting every one of 655360.
            if (p[0] != kCreamBlue || p[1] != kCreamGreen || p[2] != kCreamRed)
                FAIL() << "pixel " << x << "," << y << " is " << int(p[2]) << "," << int(p[1]) << ","
                       << int(p[0]);
        }
    // Qt reads the same memory as the colour the player sees, also in the last row and column.
    EXPECT_EQ(surface.pixel(0, 0), qRgb(254, 239, 182));
    EXPECT_EQ(surface.pixel(1023, 639), qRgb(254, 239, 182));
    EXPECT_EQ(surface.pixel(1023, 0), qRgb(254, 239, 182));
    EXPECT_EQ(surface.pixel(0, 639), qRgb(254, 239, 182));
}

TEST(Surface, TwoFreshSurfacesAreIndependent) {
    QImage first = newPlayfieldSurface();
    uint8_t* firstBits = first.bits();
    // The texture at (64, 64) only changes the first surface.
    copyBitmapToSurface(patterned(PixelFormat::Rgb24, 32, 32), firstBits, 64, 64);
    QImage second = newPlayfieldSurface();
    EXPECT_NE(second.constBits(), first.constBits());
    EXPECT_EQ(second.pixel(64, 64), qRgb(254, 239, 182));
    // Pixel (65, 64) lies inside the copied texture, so it is no longer cream.
    EXPECT_NE(first.pixel(65, 64), qRgb(254, 239, 182));
    // Drawing on the second leaves the first's wall where it was.
    const std::vector<uint8_t> before(firstBits, firstBits + kSurfaceBytes);
    fillPlayfield(second.bits());
    copyBitmapToSurface(patterned(PixelFormat::Rgb24, 32, 32), second.bits(), 0, 0);
    EXPECT_EQ(std::memcmp(before.data(), first.constBits(), size_t(kSurfaceBytes)), 0);
}

TEST(Surface, FillWritesExactlyTheSurface) {
    GuardedSurface surface;
    EXPECT_TRUE(surface.guardsIntact());
    // The constructor has already filled the surface. Every 3-byte group must be cream, and the
    // guards must be untouched.
    const std::vector<uint8_t> bytes = surface.copy();
    for (qsizetype i = 0; i < kSurfaceBytes; i += 3)
        ASSERT_TRUE(bytes[size_t(i)] == kCreamBlue && bytes[size_t(i + 1)] == kCreamGreen &&
                    bytes[size_t(i + 2)] == kCreamRed)
            << "byte " << i;
}

TEST(Surface, TextureAtTheLastCellFillsItExactly) {
    GuardedSurface surface;
    const Bitmap texture = patterned(PixelFormat::Rgb24, 32, 32);
    // 992 = 1024 - 32 and 608 = 640 - 32, so the texture fills the bottom-right cell up to the
    // last byte.
    copyBitmapToSurface(texture, surface.pixels(), 992, 608);
    EXPECT_TRUE(surface.guardsIntact());
    const std::vector<uint8_t> bytes = surface.copy();
    for (int y = 0; y < kSurfaceHeight; ++y)
        for (int x = 0; x < kSurfaceWidth; ++x) {
            const uint8_t* p = bytes.data() + 3 * (1024 * y + x);
            const bool inCell = x >= 992 && y >= 608;
            // Outside the cell, want stays null and is then pointed at the cream bytes.
            const uint8_t* want = inCell ? texture.scanLine(y - 608) + 3 * (x - 992) : nullptr;
            const uint8_t cream[3] = {kCreamBlue, kCreamGreen, kCreamRed};
            if (!want) want = cream;
            ASSERT_EQ(std::memcmp(p, want, 3), 0) << "pixel " << x << "," << y;
        }
}

struct CopyCase {
    const char* name;
    PixelFormat format;
    // The bitmap size and the position on the surface, in pixels.
    int width, height, x, y;
};

void PrintTo(const CopyCase& c, std::ostream* os) {
    *os << c.name;
}

class SurfaceCopy : public ::testing::TestWithParam<CopyCase> {};

TEST_P(SurfaceCopy, CopiesRawRowsClippedToTheSurface) {
    const CopyCase& c = GetParam();
    const Bitmap bitmap = patterned(c.format, c.width, c.height);
    GuardedSurface surface;
    copyBitmapToSurface(bitmap, surface.pixels(), c.x, c.y);
    EXPECT_TRUE(surface.guardsIntact());
    // The whole surface must match the reconstruction, both the copied bytes and the cream around
    // them.
    EXPECT_TRUE(surface.copy() == expectedCopy(bitmap, c.x, c.y));
}

// The positions cover partial overlap, being wholly outside, INT_MAX and INT_MIN offsets that must
// not overflow, and a 1100 x 700 bitmap at (-20, -10) that covers the entire surface.
INSTANTIATE_TEST_SUITE_P(
    Positions, SurfaceCopy,
    ::testing::Values(CopyCase{"inside", PixelFormat::Rgb24, 32, 32, 320, 160},
                      CopyCase{"first_cell", PixelFormat::Rgb24, 32, 32, 0, 0},
                      CopyCase{"over_the_right_edge", PixelFormat::Rgb24, 32, 32, 1000, 100},
                      CopyCase{"over_the_bottom_edge", PixelFormat::Rgb24, 32, 32, 100, 620},
                      CopyCase{"over_the_corner", PixelFormat::Rgb24, 32, 32, 1010, 630},
                      CopyCase{"negative_offsets", PixelFormat::Rgb24, 32, 32, -10, -5},
                      CopyCase{"wholly_left_and_above", PixelFormat::Rgb24, 32, 32, -32, -32},
                      CopyCase{"wholly_right_and_below", PixelFormat::Rgb24, 32, 32, 1024, 640},
                      CopyCase{"far_away", PixelFormat::Rgb24, 32, 32, INT_MAX, INT_MAX},
                      CopyCase{"far_negative", PixelFormat::Rgb24, 32, 32, INT_MIN, INT_MIN},
                      CopyCase{"larger_than_the_surface", PixelFormat::Rgb24, 1100, 700, -20, -10},
                      // Raw bytes of other depths keep their own row length and are cut at the
                      // surface's row end instead of running into the next row.
                      CopyCase{"32bit_over_the_right_edge", PixelFormat::Rgb32, 32, 32, 992, 0},
                      CopyCase{"16bit_odd_width", PixelFormat::Rgb565, 33, 5, 1000, 638},
                      CopyCase{"8bit_negative_x", PixelFormat::Indexed8, 31, 3, -5, 10}),
    [](const auto& info) { return std::string(info.param.name); });

// These formats have no whole-byte pixel size, and the copy must refuse them.
class UnknownFormats : public ::testing::TestWithParam<PixelFormat> {};

TEST_P(UnknownFormats, AreRefusedBeforeAnythingIsWritten) {
    const Bitmap bitmap = patterned(GetParam(), 32, 32);
    GuardedSurface surface;
    const std::vector<uint8_t> before = surface.copy();
    // try/catch is used instead of EXPECT_THROW, so the exact message can be checked.
    try {
        copyBitmapToSurface(bitmap, surface.pixels(), 0, 0);
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Unknown pixel format"));
    }
    // The refusal must leave every surface byte as it was.
    EXPECT_TRUE(surface.copy() == before);
    EXPECT_TRUE(surface.guardsIntact());
}

INSTANTIATE_TEST_SUITE_P(Formats, UnknownFormats,
                         ::testing::Values(PixelFormat::Indexed1, PixelFormat::Indexed4,
                                           PixelFormat::Rgb555));

TEST(Surface, EmptyBitmapHasAnUnknownPixelFormat) {
    GuardedSurface surface;
    // A default Bitmap has the Device format and is refused like the other unknown formats.
    EXPECT_THROW(copyBitmapToSurface(Bitmap(), surface.pixels(), 0, 0), Exception);
}

TEST(Surface, NoSurfaceIsAnErrorNotACrash) {
    EXPECT_THROW(copyBitmapToSurface(patterned(PixelFormat::Rgb24, 4, 4), nullptr, 0, 0), Exception);
    EXPECT_THROW(fillPlayfield(nullptr), Exception);
}

// Transparent drawing. The key is the playfield cream, as for the crates.
const QRgb kKey = qRgb(254, 239, 182);

enum class Picture { NoKey, AllKey, Mixed };

// A 32 x 32 24-bit picture: in the mixed one a ring of opaque colours around a key-coloured hole
// and a key-coloured border, with colours one step off the key that must stay opaque.
Bitmap picture(Picture kind) {
    Bitmap bitmap(PixelFormat::Rgb24, 32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // The blue channel is 100, never 182, so no gradient pixel equals the key.
            QRgb c = qRgb(x * 8, y * 8, 100);
            // d is the squared distance from (16, 16). Below 36 (radius 6) is the hole, and above
            // 200 (about radius 14) is the border.
            const int d = (x - 16) * (x - 16) + (y - 16) * (y - 16);
            if (kind == Picture::AllKey || (kind == Picture::Mixed && (d < 36 || d > 200))) c = kKey;
            // This pixel is one step off the key in blue and must be drawn like any other colour.
            if (kind == Picture::Mixed && x == 16 && y == 2) c = qRgb(254, 239, 183);
            if (kind == Picture::Mixed && x == 2 && y == 16) c = qRgb(255, 239, 182);
            // Bytes are written in blue, green, red order, as the Rgb24 rows store them.
            uint8_t* p = bitmap.scanLine(y) + 3 * x;
            p[0] = uint8_t(qBlue(c));
            p[1] = uint8_t(qGreen(c));
            p[2] = uint8_t(qRed(c));
        }
    return bitmap;
}

QImage canvasOf(QImage::Format format, int w, int h) {
    QImage canvas(w, h, format);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            canvas.setPixel(x, y, qRgb(x * 3 % 256, 50, y * 5 % 256));
    return canvas;
}

// What the canvas must show: the picture's colour where it is not the key, the old canvas elsewhere.
void expectDrawn(const QImage& before, const QImage& after, const Bitmap& bitmap, int x0, int y0) {
    ASSERT_EQ(after.format(), before.format());
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x) {
            // Offsets are kept in qint64 so that x0 = INT_MIN does not overflow when subtracted.
            const qint64 bx = qint64(x) - x0, by = qint64(y) - y0;
            QRgb want = before.pixel(x, y);
            if (bx >= 0 && by >= 0 && bx < bitmap.width() && by < bitmap.height() &&
                bitmap.pixel(int(bx), int(by)) != kKey)
                want = bitmap.pixel(int(bx), int(by));
            ASSERT_EQ(after.pixel(x, y), want) << "canvas pixel " << x << "," << y;
        }
}

struct DrawCase {
    QImage::Format format;
    int x, y;
};

void PrintTo(const DrawCase& c, std::ostream* os) {
    *os << "format " << int(c.format) << " at " << c.x << "," << c.y;
}

class Transparent : public ::testing::TestWithParam<DrawCase> {};

TEST_P(Transparent, KeyPixelsLeaveTheCanvasAndOthersAreWritten) {
    const DrawCase& c = GetParam();
    const QImage before = canvasOf(c.format, 48, 40);
    for (Picture kind : {Picture::NoKey, Picture::AllKey, Picture::Mixed}) {
        // Each picture kind starts from an unchanged copy of the canvas.
        QImage canvas = before;
        const Bitmap bitmap = picture(kind);
        drawTransparent(canvas, c.x, c.y, bitmap, makeRgb(254, 239, 182));
        SCOPED_TRACE(int(kind));
        expectDrawn(before, canvas, bitmap, c.x, c.y);
        if (kind == Picture::AllKey) {
            // A picture made only of key pixels must leave the canvas exactly as it was.
            EXPECT_EQ(canvas, before);
        }
    }
}

// The canvas formats include 3-byte and 4-byte layouts. The places are inside, partly off the top
// left, partly off the bottom right, wholly off, and at extreme offsets.
INSTANTIATE_TEST_SUITE_P(
    FormatsAndPlaces, Transparent,
    ::testing::Values(DrawCase{QImage::Format_BGR888, 4, 3}, DrawCase{QImage::Format_RGB32, 4, 3},
                      DrawCase{QImage::Format_ARGB32, 4, 3},
                      DrawCase{QImage::Format_ARGB32_Premultiplied, 4, 3},
                      DrawCase{QImage::Format_RGB888, 4, 3}, DrawCase{QImage::Format_BGR888, -7, -9},
                      DrawCase{QImage::Format_RGB32, 30, 25}, DrawCase{QImage::Format_ARGB32, 60, 60},
                      DrawCase{QImage::Format_BGR888, INT_MIN, INT_MAX}));

TEST(TransparentDrawing, WithoutKeyPixelsItIsAPlainCopy) {
    // The reference is Qt's own opaque copy of the same picture.
    const Bitmap bitmap = picture(Picture::NoKey);
    QImage drawn = canvasOf(QImage::Format_RGB32, 40, 40);
    QImage copied = drawn;
    drawTransparent(drawn, 5, 6, bitmap, kPlayfieldColour);
    // QPainter's opaque drawing of the same bitmap is the reference result.
    QPainter(&copied).drawImage(5, 6, bitmap.toImage());
    EXPECT_EQ(drawn, copied);
}

TEST(TransparentDrawing, OnTheSurfaceTheCreamShowsThroughTheKey) {
    // A crate drawn over a target cross shows the cross through every key pixel.
    QImage surface = newPlayfieldSurface();
    const Bitmap cross = patterned(PixelFormat::Rgb24, 32, 32);
    // A pattern is copied first, so the key pixels have something other than cream beneath them.
    copyBitmapToSurface(cross, surface.bits(), 64, 32);
    const QImage before = surface.copy();
    const Bitmap crate = picture(Picture::Mixed);
    drawTransparent(surface, 64, 32, crate, kPlayfieldColour);
    expectDrawn(before, surface, crate, 64, 32);
}

TEST(TransparentDrawing, MaskedImageGivesTheSameResultWithQPainter) {
    const Bitmap crate = picture(Picture::Mixed);
    const QImage masked = transparentImage(crate, kPlayfieldColour);
    ASSERT_EQ(masked.size(), QSize(32, 32));
    // Key pixels get alpha 0, while the one-step-off pixel stays fully opaque with its own colour.
    EXPECT_EQ(qAlpha(masked.pixel(16, 16)), 0);
    EXPECT_EQ(masked.pixel(16, 2), qRgb(254, 239, 183));

    QImage drawn = canvasOf(QImage::Format_ARGB32_Premultiplied, 40, 40);
    QImage painted = drawn;
    drawTransparent(drawn, 3, 4, crate, kPlayfieldColour);
    // Drawing the masked image with QPainter must give the same pixels as drawTransparent.
    QPainter(&painted).drawImage(3, 4, masked);
    EXPECT_EQ(drawn, painted);
}

TEST(TransparentDrawing, IndexedCanvasIsRefused) {
    QImage canvas(8, 8, QImage::Format_Indexed8);
    canvas.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    canvas.fill(0);
    const QImage before = canvas;
    // The refusal must leave the indexed canvas untouched.
    EXPECT_THROW(drawTransparent(canvas, 0, 0, picture(Picture::NoKey), kPlayfieldColour), Exception);
    EXPECT_EQ(canvas, before);
}

TEST(TransparentDrawing, OtherBitmapFormatsAreDecodedBeforeComparing) {
    // An 8-bit picture whose palette holds the key: index 1 is transparent, index 2 is drawn.
    Bitmap bitmap(PixelFormat::Indexed8, 2, 1);
    bitmap.setPalette({qRgb(0, 0, 0), kKey, qRgb(10, 20, 30)});
    // Index 1 decodes to the key and must stay transparent. Index 2 decodes to (10, 20, 30) and
    // must be drawn.
    bitmap.scanLine(0)[0] = 1;
    bitmap.scanLine(0)[1] = 2;
    QImage canvas = canvasOf(QImage::Format_BGR888, 2, 1);
    const QRgb under = canvas.pixel(0, 0);
    drawTransparent(canvas, 0, 0, bitmap, kPlayfieldColour);
    EXPECT_EQ(canvas.pixel(0, 0), under);
    EXPECT_EQ(canvas.pixel(1, 0), qRgb(10, 20, 30));
}

} // namespace
