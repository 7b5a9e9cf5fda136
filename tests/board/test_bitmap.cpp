// Tests of the BMP reader and writer: every pixel format, both row orders, padding, palettes and
// damaged or lying files.
#include "BmpBytes.h"
#include "board/Bitmap.h"
#include "shell/Exception.h"

#include <QFile>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

using namespace bmptest;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

// Writes the bytes to a file with this name in the temporary directory and returns the full path.
// A failure to open is recorded as a test failure.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// Runs the action and returns the message of the Exception it throws, as std::string for the gmock
// matchers. If nothing is thrown, a fixed sentence comes back instead, so the matchers fail on the
// expected text rather than ending the test. Exceptions of other types are not caught.
std::string messageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Exception& e) {
        return e.message().toStdString();
    }
    return "(nothing was thrown)";
}

// One file layout of the format table: the raw pixel values of a 2-row picture, what they must
// decode to, and the pixel format the reader must report.
struct FormatCase {
    const char* name;
    int bitCount;
    // 0 writes plain pixels and 3 writes bit fields, following the BMP compression codes. The
    // broken cases below also use 1 and 5.
    uint32_t compression;
    // The cases use 12, 40, 108 and 124. In the BMP format these select the core, plain, V4 and V5
    // info headers.
    uint32_t headerSize;
    // These are the red, green, blue and, optionally, alpha masks, used by the cases with
    // compression 3. The mask decides where each channel's bits sit, so a single 16-bit value
    // decodes differently under the 565 and 444 masks.
    std::vector<uint32_t> masks;
    QList<QRgb> palette;
    // The colour count written into the header. nullopt is passed on to the layout unchanged.
    std::optional<uint32_t> colorsUsed;
    std::vector<std::vector<uint32_t>> values; // top-down rows
    std::vector<std::vector<QRgb>> colours;    // expected decoded colours, top-down
    PixelFormat format;
};

// Two entries are enough for a 1-bit picture. validSpec and the monochrome test reuse them as the
// palette for every indexed depth.
const QList<QRgb> kTwoColours = {qRgb(10, 20, 30), qRgb(200, 100, 50)};

// Entry i is (16i, 255 - 16i, 3i), so all 16 entries differ. For example, index 0xA decodes to
// (160, 95, 30), and an index misread by the reader lands on a different colour.
QList<QRgb> sixteenColours() {
    QList<QRgb> p;
    for (int i = 0; i < 16; ++i)
        p.append(qRgb(i * 16, 255 - i * 16, i * 3));
    return p;
}

// With five entries, any index from 5 upward lies beyond the palette. The short-palette case uses
// index 7 for this.
const QList<QRgb> kFiveColours = {qRgb(1, 2, 3), qRgb(40, 50, 60), qRgb(255, 0, 0), qRgb(0, 255, 0),
                                  qRgb(0, 0, 255)};

// The expected colours scale each channel to 0..255. A 555 value of 16 out of 31 becomes 132, a
// 565 green of 32 out of 63 (0x0400) becomes 130, and a 444 value of 8 out of 15 becomes 136. The
// rgba_custom masks put red in the lowest byte, so its values are the byte-swapped colours of the
// plain 32-bit case. Masks outside the standard layouts give PixelFormat::Custom.
std::vector<FormatCase> formatCases() {
    // The palette is built once, so the raw values and the expected colours index the same list.
    const QList<QRgb> p16 = sixteenColours();
    return {
        {"1bit",
         1,
         0,
         40,
         {},
         kTwoColours,
         std::nullopt,
         {{1, 0, 1, 1, 0}, {0, 1, 0, 0, 1}},
         {{kTwoColours[1], kTwoColours[0], kTwoColours[1], kTwoColours[1], kTwoColours[0]},
          {kTwoColours[0], kTwoColours[1], kTwoColours[0], kTwoColours[0], kTwoColours[1]}},
         PixelFormat::Indexed1},
        {"4bit",
         4,
         0,
         40,
         {},
         p16,
         16u,
         {{0xA, 3, 0xF}, {1, 2, 0}},
         {{p16[0xA], p16[3], p16[0xF]}, {p16[1], p16[2], p16[0]}},
         PixelFormat::Indexed4},
        // A short palette: index 7 lies beyond it and reads as black.
        {"8bit_short_palette",
         8,
         0,
         40,
         {},
         kFiveColours,
         5u,
         {{4, 0, 7}, {2, 3, 1}},
         {{kFiveColours[4], kFiveColours[0], qRgb(0, 0, 0)},
          {kFiveColours[2], kFiveColours[3], kFiveColours[1]}},
         PixelFormat::Indexed8},
        {"8bit_core_header",
         8,
         0,
         12,
         {},
         kFiveColours,
         std::nullopt,
         {{4, 0, 1}, {2, 3, 1}},
         {{kFiveColours[4], kFiveColours[0], kFiveColours[1]},
          {kFiveColours[2], kFiveColours[3], kFiveColours[1]}},
         PixelFormat::Indexed8},
        {"15bit_plain_16",
         16,
         0,
         40,
         {},
         {},
         std::nullopt,
         {{0x7C00, 0x03E0, 0x001F}, {0x4210, 0x7FFF, 0x0000}},
         {{qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)},
          {qRgb(132, 132, 132), qRgb(255, 255, 255), qRgb(0, 0, 0)}},
         PixelFormat::Rgb555},
        {"16bit_565_bitfields",
         16,
         3,
         40,
         {0xF800, 0x07E0, 0x001F},
         {},
         std::nullopt,
         {{0xF800, 0x07E0, 0x001F}, {0x0400, 0xFFFF, 0x0000}},
         {{qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)},
          {qRgb(0, 130, 0), qRgb(255, 255, 255), qRgb(0, 0, 0)}},
         PixelFormat::Rgb565},
        {"16bit_444_custom",
         16,
         3,
         40,
         {0x0F00, 0x00F0, 0x000F},
         {},
         std::nullopt,
         {{0x0F00, 0x00F0, 0x000F}, {0x0888, 0x0FFF, 0x0000}},
         {{qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)},
          {qRgb(136, 136, 136), qRgb(255, 255, 255), qRgb(0, 0, 0)}},
         PixelFormat::Custom},
        {"24bit",
         24,
         0,
         40,
         {},
         {},
         std::nullopt,
         {{0xFEEFB6, 0x010203, 0xFF00FF}, {0x000000, 0xFFFFFF, 0x123456}},
         {{qRgb(254, 239, 182), qRgb(1, 2, 3), qRgb(255, 0, 255)},
          {qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(0x12, 0x34, 0x56)}},
         PixelFormat::Rgb24},
        {"24bit_v4_header",
         24,
         0,
         108,
         {},
         {},
         std::nullopt,
         {{0xFEEFB6, 0x010203, 0xFF00FF}, {0x000000, 0xFFFFFF, 0x123456}},
         {{qRgb(254, 239, 182), qRgb(1, 2, 3), qRgb(255, 0, 255)},
          {qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(0x12, 0x34, 0x56)}},
         PixelFormat::Rgb24},
        // The fourth byte of a plain 32-bit pixel is unused and must not leak into the colour.
        {"32bit",
         32,
         0,
         40,
         {},
         {},
         std::nullopt,
         {{0xAAFEEFB6, 0x00010203, 0xFFFF00FF}, {0, 0x00FFFFFF, 0x7F123456}},
         {{qRgb(254, 239, 182), qRgb(1, 2, 3), qRgb(255, 0, 255)},
          {qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(0x12, 0x34, 0x56)}},
         PixelFormat::Rgb32},
        {"32bit_v5_bitfields",
         32,
         3,
         124,
         {0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000},
         {},
         std::nullopt,
         {{0xFFFEEFB6, 0x00010203, 0xFFFF00FF}, {0, 0x00FFFFFF, 0x7F123456}},
         {{qRgb(254, 239, 182), qRgb(1, 2, 3), qRgb(255, 0, 255)},
          {qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(0x12, 0x34, 0x56)}},
         PixelFormat::Rgb32},
        {"32bit_rgba_custom",
         32,
         3,
         40,
         {0x000000FF, 0x0000FF00, 0x00FF0000},
         {},
         std::nullopt,
         {{0x00B6EFFE, 0x00030201, 0x00FF00FF}, {0, 0x00FFFFFF, 0x00563412}},
         {{qRgb(254, 239, 182), qRgb(1, 2, 3), qRgb(255, 0, 255)},
          {qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(0x12, 0x34, 0x56)}},
         PixelFormat::Custom},
    };
}

// gtest calls this to print a parameter. Only the name is printed, not the vectors of values and
// colours.
void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.name;
}

// The parameter pairs a format case with the row order: true writes the file top-down.
class BitmapFormats : public ::testing::TestWithParam<std::tuple<FormatCase, bool>> {};

TEST_P(BitmapFormats, ReadsPixelsRowsAndPaletteFromAFile) {
    const auto& [c, topDown] = GetParam();
    const int width = int(c.values[0].size());
    BmpLayout layout;
    layout.width = width;
    // A negative height marks a top-down file in BMP. The reader must still report a height of 2
    // for it.
    layout.height = topDown ? -2 : 2;
    layout.bitCount = c.bitCount;
    layout.compression = c.compression;
    layout.headerSize = c.headerSize;
    layout.masks = c.masks;
    layout.palette = c.palette;
    layout.colorsUsed = c.colorsUsed;
    // Each row is packed at the case's bit depth. layout.rows stays in top-down order, which the
    // scanLine comparison below relies on.
    for (const auto& row : c.values)
        layout.rows.push_back(packRow(c.bitCount, row));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The bytes go through a real file, so this covers the file-loading path as well as decoding.
    const Bitmap bitmap = Bitmap::loadFromFile(writeFile(dir, "picture.bmp", writeBmp(layout)));

    EXPECT_EQ(bitmap.pixelFormat(), c.format);
    EXPECT_EQ(bitmap.width(), width);
    EXPECT_EQ(bitmap.height(), 2);
    EXPECT_FALSE(bitmap.empty());
    // rowBytes is the unpadded row length, rounded up to whole bytes. Five 1-bit pixels give (5 +
    // 7) / 8 = 1 byte, and three 24-bit pixels give 9.
    EXPECT_EQ(bitmap.rowBytes(), (width * c.bitCount + 7) / 8);
    EXPECT_EQ(bitmap.stride() % 4, 0);
    // Cases without a palette expect the loaded bitmap to report an empty one.
    EXPECT_EQ(bitmap.palette(), c.palette);
    for (int y = 0; y < 2; ++y) {
        // Row bytes are exactly the file's, whatever the row order in the file.
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(bitmap.scanLine(y)), bitmap.rowBytes()),
                  layout.rows[y])
            << "row " << y;
        for (int x = 0; x < width; ++x)
            EXPECT_EQ(bitmap.pixel(x, y), c.colours[y][x]) << "pixel " << x << "," << y;
    }
    // The conversion to QImage is checked for size and for the bottom-right pixel, which is the
    // last of both a row and a column.
    const QImage shown = bitmap.toImage();
    ASSERT_EQ(shown.size(), QSize(width, 2));
    EXPECT_EQ(shown.pixel(width - 1, 1), c.colours[1][width - 1]);
}

// Every case bottom-up and top-down, except the 12-byte header, whose height cannot be negative.
std::vector<std::tuple<FormatCase, bool>> formatFiles() {
    // The 12 cases give 23 parameters: every case bottom-up, and all but the core-header case
    // top-down as well.
    std::vector<std::tuple<FormatCase, bool>> files;
    for (const FormatCase& c : formatCases()) {
        files.emplace_back(c, false);
        if (c.headerSize != 12) files.emplace_back(c, true);
    }
    return files;
}

// The suffix keeps the two instances of a case apart, for example 1bit_bottomup and 1bit_topdown.
// gtest requires unique names made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(AllFormats, BitmapFormats, ::testing::ValuesIn(formatFiles()), [](const auto& info) {
    return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "_topdown" : "_bottomup");
});

TEST(Bitmap, OddWidthsSkipTheRowPadding) {
    // 24-bit rows of 1, 2, 3 and 5 pixels need 3, 2, 3 and 1 padding bytes. Padding bytes are
    // filled with a marker so that a reader using the unpadded length lands on it.
    for (int width : {1, 2, 3, 5}) {
        // The default layout settings are used here, since only the width, height and rows are
        // set.
        BmpLayout layout;
        layout.width = width;
        layout.height = 3;
        for (int y = 0; y < 3; ++y) {
            std::vector<uint32_t> row;
            for (int x = 0; x < width; ++x)
                row.push_back(uint32_t((y * 16 + x) * 0x010101));
            layout.rows.push_back(packRow(24, row));
        }
        QByteArray bytes = writeBmp(layout);
        // The padded length rounds 3 * width up to a multiple of 4. Width 5 gives 15 bytes, which
        // pads to 16.
        const int stride = paddedRowLength(width, 24);
        for (int r = 0; r < 3; ++r)
            for (int p = width * 3; p < stride; ++p)
                bytes[54 + r * stride + p] = char(0xEE);
        // The bytes are loaded from memory, since they were changed after writeBmp.
        const Bitmap bitmap = Bitmap::loadFromBytes(bytes);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < width; ++x) {
                // y counts image rows from the top, the same order in which the rows were packed.
                const int v = y * 16 + x;
                EXPECT_EQ(bitmap.pixel(x, y), qRgb(v, v, v))
                    << "width " << width << " pixel " << x << "," << y;
            }
    }
}

// A damaged or lying file: how to make it, and a piece of the message it must give.
struct BrokenCase {
    // The case's id, used for printing and for the instance name.
    const char* name;
    std::function<QByteArray()> make;
    // A piece of the message, not all of it, so the text around the detail may change.
    const char* expected;
};

// A valid 3 x 2 picture with pixel values 1,0,1 over 0,1,0. At 24 bits these are near-black
// colours. At 8 bits or fewer they index kTwoColours. Each broken case changes a single thing in
// this file or its bytes.
BmpLayout validSpec(int bitCount = 24) {
    BmpLayout layout;
    layout.width = 3;
    layout.height = 2;
    layout.bitCount = bitCount;
    if (bitCount <= 8) layout.palette = kTwoColours;
    if (bitCount <= 8) layout.colorsUsed = 2;
    layout.rows = {packRow(bitCount, {1, 0, 1}), packRow(bitCount, {0, 1, 0})};
    return layout;
}

// Overwrites four bytes at the offset in little-endian order, as BMP header fields are stored. For
// example, 16 at offset 46 writes 10 00 00 00. The array is taken by value, so the caller's copy
// stays unchanged.
QByteArray withU32(QByteArray bytes, int at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xFF);
    return bytes;
}

// Raw patches use the standard BMP header offsets: 2 is the file size, 14 the header size, 18 the
// width, 22 the height, 28 the bits per pixel and 46 the colour count. The absurd_height value
// 0x80000000 is reported unsigned, as 2147483648.
std::vector<BrokenCase> brokenCases() {
    return {
        {"zero_size", [] { return QByteArray(); }, "the data is empty"},
        {"not_a_bmp", [] { return QByteArray("GIF89a this is no bitmap at all, not a single byte of one"); },
         "does not begin with \"BM\""},
        {"only_the_magic", [] { return QByteArray("BM"); }, "file header is truncated"},
        {"pixel_offset_beyond_file",
         [] {
             BmpLayout s = validSpec();
             // The stated offset points far past the end of the small file.
             s.pixelOffset = 100000;
             return writeBmp(s);
         },
         "pixel data offset 100000 lies beyond the end of the file"},
        {"pixel_offset_inside_header",
         [] {
             BmpLayout s = validSpec();
             // An offset of 20 falls inside the 14 + 40 header bytes.
             s.pixelOffset = 20;
             return writeBmp(s);
         },
         "lies inside the headers"},
        {"height_too_big_for_data",
         [] {
             BmpLayout s = validSpec();
             // A row of 3 pixels at 3 bytes each is 9 bytes, padded to 12. So 100 rows need 1200
             // bytes, while the two written rows supply 24.
             s.height = 100;
             return writeBmp(s);
         },
         "the pixel data needs 1200 bytes, 24 are present"},
        {"top_down_height_too_big_for_data",
         [] {
             BmpLayout s = validSpec();
             // A top-down height of -3 means three rows of 12 bytes, that is 36 bytes, but only 24
             // are present.
             s.height = -3;
             return writeBmp(s);
         },
         "the pixel data needs 36 bytes, 24 are present"},
        {"palette_count_above_bit_depth",
         [] {
             BmpLayout s = validSpec(8);
             // 8 bits allow 2^8 = 256 entries, so a count of 300 is refused before the palette is
             // read.
             s.colorsUsed = 300;
             return writeBmp(s);
         },
         "the palette states 300 colours; 8 bits per pixel allow at most 256"},
        {"palette_runs_past_file_end",
         [] {
             BmpLayout s = validSpec(8);
             // A count of 200 is within the 256 limit, but 200 entries of 4 bytes run past the end
             // of this short file.
             s.colorsUsed = 200;
             return writeBmp(s);
         },
         "the palette runs past the end of the file"},
        {"palette_larger_than_space_before_pixels",
         [] {
             BmpLayout s = validSpec(4);
             // 40 rows of 4-bit pixels, 4 bytes each, make the file long enough that 16 entries
             // (64 bytes) still end inside it. Only 2 entries are written before the pixels, so
             // the stated palette overlaps them.
             s.rows.resize(40, packRow(4, {1, 1, 1}));
             s.height = 40;
             return withU32(writeBmp(s), 46, 16); // 16 entries stated, 2 written before the pixels
         },
         "the palette overlaps the pixel data"},
        {"file_size_lies",
         [] {
             BmpLayout s = validSpec();
             // The header states a file size of 5000, which the data does not match.
             s.fileSize = 5000;
             return writeBmp(s);
         },
         "its header states 5000 bytes"},
        {"image_size_lies",
         [] {
             BmpLayout s = validSpec();
             // The header states an image size of 4096, but 24 bytes of pixels are present.
             s.imageSize = 4096;
             return writeBmp(s);
         },
         "its image size is 4096 bytes, 24 are present"},
        {"header_size_unknown", [] { return withU32(writeBmp(validSpec()), 14, 5000); },
         "the bitmap header size 5000 is not supported"},
        {"header_cut_short", [] { return withU32(writeBmp(validSpec()), 2, 0).left(30); },
         "the bitmap header is truncated"},
        {"negative_width",
         [] {
             BmpLayout s = validSpec();
             // The width is written negative, and only the height may carry a sign.
             s.width = -3;
             return writeBmp(s);
         },
         "the width -3 is negative"},
        {"absurd_width", [] { return withU32(writeBmp(validSpec()), 18, 1000000); },
         "1000000 x 2 pixels is larger than"},
        {"absurd_height", [] { return withU32(writeBmp(validSpec()), 22, 0x80000000u); },
         "3 x 2147483648 pixels is larger than"},
        {"two_bits_per_pixel",
         [] {
             QByteArray b = writeBmp(validSpec());
             // Byte 28 is the low byte of the bit count, so 24 becomes 2.
             b[28] = 2;
             return b;
         },
         "2 bits per pixel are not supported"},
        {"rle8",
         [] {
             BmpLayout s = validSpec(8);
             // Compression 1 with 8 bits per pixel is RLE8 in BMP, which gets its own message.
             s.compression = 1;
             return writeBmp(s);
         },
         "RLE-compressed bitmaps are not supported"},
        {"png_inside",
         [] {
             BmpLayout s = validSpec();
             // Method 5 must get the general message about unsupported compression methods.
             s.compression = 5;
             return writeBmp(s);
         },
         "compression method 5 is not supported"},
        {"bitfields_on_24bit",
         [] {
             BmpLayout s = validSpec();
             // Bit fields are combined with 24 bits per pixel, which the reader refuses.
             s.compression = 3;
             return writeBmp(s);
         },
         "bit fields are not allowed with 24 bits per pixel"},
        {"bitfield_masks_cut_off",
         [] {
             BmpLayout s = validSpec(16);
             s.compression = 3;
             // The file size is set to 0 so that the size check does not fail first. Keeping 58
             // bytes leaves the 54 header bytes plus one 4-byte mask.
             s.fileSize = 0;
             return writeBmp(s).left(58);
         },
         "the bit field masks are truncated"},
        {"bitfield_mask_too_wide_for_16bit",
         [] {
             BmpLayout s = validSpec(16);
             s.compression = 3;
             // The red mask sets bits above the 16 that a pixel holds.
             s.masks = {0xF80000, 0x07E0, 0x001F};
             return writeBmp(s);
         },
         "the bit field mask 00f80000 is not valid"},
        {"bitfield_mask_with_holes",
         [] {
             BmpLayout s = validSpec(32);
             s.compression = 3;
             // The red mask has a gap between its two groups of set bits.
             s.masks = {0xF0F000, 0x00FF00, 0x0000FF};
             return writeBmp(s);
         },
         "the bit field mask 00f0f000 is not valid"},
    };
}

void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

class BrokenBitmaps : public ::testing::TestWithParam<BrokenCase> {};

// Each case is loaded two ways. From memory, the message must start with the fixed prefix. From a
// file, it must name the quoted path. Both must contain the case's expected text.
TEST_P(BrokenBitmaps, AreRefusedWithAClearMessage) {
    const BrokenCase& c = GetParam();
    const QByteArray bytes = c.make();
    // The result is discarded, because only the thrown message matters.
    const std::string fromBytes = messageOf([&] { Bitmap::loadFromBytes(bytes); });
    EXPECT_THAT(fromBytes, StartsWith("Bitmap image is not valid: "));
    EXPECT_THAT(fromBytes, HasSubstr(c.expected));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = writeFile(dir, "broken.bmp", bytes);
    const std::string fromFile = messageOf([&] { Bitmap::loadFromFile(path); });
    EXPECT_THAT(fromFile, HasSubstr("\"" + path.toStdString() + "\""));
    EXPECT_THAT(fromFile, HasSubstr(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Damaged, BrokenBitmaps, ::testing::ValuesIn(brokenCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Bitmap, EveryTruncationOfAValidFileIsRefused) {
    // The file and image sizes are left at 0 ("unknown"), as many writers do, so that the reader
    // has to notice the missing bytes from the headers, palette and rows themselves.
    BmpLayout core = validSpec(8);
    // An 8-bit picture with the 12-byte core header, which has no colour-count field.
    core.headerSize = 12;
    // A 16-bit picture with 565 masks, so the mask bytes can be cut off too.
    BmpLayout fields = validSpec(16);
    fields.compression = 3;
    fields.masks = {0xF800, 0x07E0, 0x001F};
    for (BmpLayout layout : {validSpec(1), validSpec(8), validSpec(24), validSpec(32), core, fields}) {
        layout.fileSize = 0;
        layout.imageSize = 0;
        const QByteArray whole = writeBmp(layout);
        // The whole file must load, or the failures for the cut-off files would prove nothing.
        ASSERT_NO_THROW(Bitmap::loadFromBytes(whole)) << layout.bitCount << " bits";
        // Every prefix, from 0 bytes up to one byte short of the whole file, must be refused with
        // an Exception.
        for (int length = 0; length < whole.size(); ++length) {
            // A copy on the heap of exactly `length` bytes, so a sanitizer sees any read past it.
            std::vector<char> cut(whole.constData(), whole.constData() + length);
            // The view covers only the vector's bytes, with no terminating zero after them.
            EXPECT_THROW(Bitmap::loadFromBytes(QByteArrayView(cut.data(), qsizetype(cut.size()))), Exception)
                << layout.bitCount << " bits, cut at " << length;
        }
    }
}

TEST(Bitmap, AMissingFileNamesThePath) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The directory exists but the file does not.
    const QString path = dir.filePath("no-such-texture.bmp");
    const std::string message = messageOf([&] { Bitmap::loadFromFile(path); });
    EXPECT_THAT(message, StartsWith("Cannot open file \"" + path.toStdString() + "\"."));
}

TEST(Bitmap, EmptyBitmapHasNoFormatAndNoPixels) {
    // A default-constructed bitmap has the Device format and no pixels. Its pixel accessors throw
    // instead of returning data.
    const Bitmap empty;
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(empty.pixelFormat(), PixelFormat::Device);
    EXPECT_THROW(empty.scanLine(0), Exception);
    EXPECT_THROW(empty.pixel(0, 0), Exception);
    EXPECT_TRUE(empty.toImage().isNull());
}

TEST(Bitmap, InMemoryBitmapsCheckTheirArguments) {
    // Device and Custom bitmaps cannot be created in memory, and neither can a negative size or a
    // side above kMaxSide.
    EXPECT_THROW(Bitmap(PixelFormat::Device, 4, 4), Exception);
    EXPECT_THROW(Bitmap(PixelFormat::Custom, 4, 4), Exception);
    EXPECT_THROW(Bitmap(PixelFormat::Rgb24, -1, 4), Exception);
    EXPECT_THROW(Bitmap(PixelFormat::Rgb24, 4, Bitmap::kMaxSide + 1), Exception);

    Bitmap bitmap(PixelFormat::Rgb24, 3, 2);
    // 3 pixels of 3 bytes make 9 bytes, which pad to a stride of 12.
    EXPECT_EQ(bitmap.stride(), 12);
    EXPECT_THROW(bitmap.scanLine(-1), Exception);
    EXPECT_THROW(bitmap.scanLine(2), Exception);
    EXPECT_THROW(bitmap.pixel(3, 0), Exception);
    EXPECT_THROW(bitmap.pixel(0, -1), Exception);
    // A 24-bit bitmap accepts no palette at all.
    EXPECT_THROW(bitmap.setPalette({qRgb(1, 2, 3)}), Exception);

    Bitmap mono(PixelFormat::Indexed1, 9, 1);
    // At 1 bit, only 2 entries are allowed, so 3 are refused.
    EXPECT_THROW(mono.setPalette({1, 2, 3}), Exception);
    mono.setPalette(kTwoColours);
    // 9 one-bit pixels take 2 bytes. 0x80 sets the top bit of byte 1, which is pixel 8. Pixel 7
    // sits in byte 0, which stays zero, so it reads index 0.
    mono.scanLine(0)[1] = char(0x80); // pixel 8
    EXPECT_EQ(mono.pixel(8, 0), kTwoColours[1]);
    EXPECT_EQ(mono.pixel(7, 0), kTwoColours[0]);
}

// Formats the writer must round-trip through the reader unchanged.
class BitmapSaving : public ::testing::TestWithParam<PixelFormat> {};

TEST_P(BitmapSaving, SavedFilesReadBackUnchanged) {
    const PixelFormat format = GetParam();
    Bitmap original(format, 5, 3);
    for (int y = 0; y < 3; ++y)
        for (int i = 0; i < original.rowBytes(); ++i)
            original.scanLine(y)[i] = uint8_t(37 * y + 11 * i + 1);
    // 1-bit bitmaps take two entries, and 4-bit and 8-bit bitmaps take five.
    if (original.bitCount() <= 8) original.setPalette(kFiveColours.mid(0, original.bitCount() == 1 ? 2 : 5));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("saved.bmp");
    original.saveToFile(path);
    const Bitmap loaded = Bitmap::loadFromFile(path);

    EXPECT_EQ(loaded.pixelFormat(), format);
    ASSERT_EQ(loaded.width(), 5);
    ASSERT_EQ(loaded.height(), 3);
    for (int y = 0; y < 3; ++y) {
        // Only rowBytes are compared, so padding after the pixels does not count.
        EXPECT_EQ(std::memcmp(loaded.scanLine(y), original.scanLine(y), size_t(original.rowBytes())), 0)
            << "row " << y;
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(loaded.pixel(x, y), original.pixel(x, y)) << x << "," << y;
    }
}

// Device and Custom are left out, since in-memory bitmaps of those formats are refused.
INSTANTIATE_TEST_SUITE_P(Formats, BitmapSaving,
                         ::testing::Values(PixelFormat::Indexed1, PixelFormat::Indexed4,
                                           PixelFormat::Indexed8, PixelFormat::Rgb555, PixelFormat::Rgb565,
                                           PixelFormat::Rgb24, PixelFormat::Rgb32));

TEST(Bitmap, SavedTwentyFourBitFileIsAPlainBottomUpBmp) {
    Bitmap bitmap(PixelFormat::Rgb24, 3, 2);
    bitmap.scanLine(0)[0] = 0x11; // top row, first byte
    bitmap.scanLine(1)[0] = 0x22; // bottom row, first byte
    const QByteArray bytes = bitmap.saveToBytes();
    // 14 + 40 header bytes are followed by two rows of 9 pixel bytes, each padded to 12.
    ASSERT_EQ(bytes.size(), 14 + 40 + 2 * 12);
    EXPECT_EQ(bytes.left(2), QByteArray("BM"));
    // Reads a little-endian 32-bit field, shifting in bytes from the highest address down.
    const auto u32 = [&](int at) {
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | uint8_t(bytes[at + i]);
        return v;
    };
    EXPECT_EQ(u32(2), uint32_t(bytes.size())); // file size
    EXPECT_EQ(u32(10), 54u);                   // pixel data offset
    EXPECT_EQ(u32(14), 40u);                   // header size
    EXPECT_EQ(int32_t(u32(22)), 2);            // positive height: bottom-up
    EXPECT_EQ(u32(30), 0u);                    // no compression
    // The file stores the bottom row first, so image row 1 comes first at offset 54, and row 0
    // follows 12 bytes later.
    EXPECT_EQ(uint8_t(bytes[54]), 0x22);       // the bottom row comes first
    EXPECT_EQ(uint8_t(bytes[54 + 12]), 0x11);
}

TEST(Bitmap, SavingToAnUnwritablePlaceFailsWithTheFileName) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The parent folder does not exist, so the file cannot be created.
    const QString path = dir.filePath("missing-folder/texture.bmp");
    const std::string message = messageOf([&] { Bitmap(PixelFormat::Rgb24, 2, 2).saveToFile(path); });
    EXPECT_THAT(message, StartsWith("Cannot write file \"" + path.toStdString() + "\"."));
}

} // namespace
