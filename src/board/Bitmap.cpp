// Bitmap: pixel formats, rows, palettes and pixels of a bitmap as its file gave them.
#include "board/Bitmap.h"
#include "board/LittleEndian.h"

#include "shell/Exception.h"

#include <bit>
#include <cstring>

namespace {
// Gives the bits per pixel of a format. Device and Custom give 0, which the constructor takes as a
// format it cannot create.
int bitCountOf(PixelFormat format) {
    switch (format) {
    case PixelFormat::Indexed1:
        return 1;
    case PixelFormat::Indexed4:
        return 4;
    case PixelFormat::Indexed8:
        return 8;
    case PixelFormat::Rgb555:
    case PixelFormat::Rgb565:
        return 16;
    case PixelFormat::Rgb24:
        return 24;
    case PixelFormat::Rgb32:
        return 32;
    case PixelFormat::Device:
    case PixelFormat::Custom:
        break;
    }
    return 0;
}

// Scales the channel selected by `mask` to 0..255, so 5-bit 31 and 6-bit 63 both become 255.
int channel(uint32_t value, uint32_t mask) {
    // A channel with no mask bits reads as 0.
    if (mask == 0) return 0;
    // The channel is cut out by its mask and shifted down to bit 0. A channel of 8 bits or more
    // keeps its top 8 bits: a 10-bit raw 1023 becomes 1023 >> 2 = 255. A narrower channel is
    // scaled and rounded: a 5-bit raw 16 gives (16 * 255 + 15) / 31 = 132.
    const int bits = std::popcount(mask);
    const uint32_t raw = (value & mask) >> std::countr_zero(mask);
    if (bits >= 8) return int(raw >> (bits - 8));
    const uint32_t max = (1u << bits) - 1;
    return int((raw * 255 + max / 2) / max);
}

} // namespace

Bitmap::Bitmap(PixelFormat format, int width, int height) {
    const int bitCount = bitCountOf(format);
    // Every check comes before any member is set, so a refused format or size throws before
    // anything is stored.
    if (bitCount == 0)
        throw Exception(QStringLiteral("A bitmap cannot be created in an unknown pixel format"));
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide)
        throw Exception(
            QStringLiteral("A bitmap of %1 x %2 pixels cannot be created").arg(width).arg(height));
    m_pixelFormat = format;
    // Indexed formats keep their masks at 0, so pixelUnchecked reads their colours through the
    // palette.
    switch (format) {
    case PixelFormat::Rgb555:
        setMasks(0x7C00, 0x03E0, 0x001F);
        break;
    case PixelFormat::Rgb565:
        setMasks(0xF800, 0x07E0, 0x001F);
        break;
    case PixelFormat::Rgb24:
    case PixelFormat::Rgb32:
        setMasks(0xFF0000, 0x00FF00, 0x0000FF);
        break;
    default:
        break;
    }
    allocate(width, height, bitCount);
}

void Bitmap::setMasks(uint32_t red, uint32_t green, uint32_t blue) {
    m_redMask = red;
    m_greenMask = green;
    m_blueMask = blue;
}

void Bitmap::allocate(int width, int height, int bitCount) {
    m_width = width;
    m_height = height;
    m_bitCount = bitCount;
    // Each row is padded to whole 32-bit words. A 24-bit row of width 3 holds 72 bits, so (72 +
    // 31) / 32 = 3 words, which is 12 bytes: 9 of pixels and 3 of padding.
    m_stride = ((width * bitCount + 31) / 32) * 4;
    m_bits = QByteArray(qsizetype(m_stride) * height, '\0');
}

uint8_t* Bitmap::scanLine(int row) {
    if (row < 0 || row >= m_height) throw Exception(QStringLiteral("Scan line index out of range"));
    return reinterpret_cast<uint8_t*>(m_bits.data()) + qsizetype(row) * m_stride;
}

const uint8_t* Bitmap::scanLine(int row) const {
    if (row < 0 || row >= m_height) throw Exception(QStringLiteral("Scan line index out of range"));
    return reinterpret_cast<const uint8_t*>(m_bits.constData()) + qsizetype(row) * m_stride;
}

void Bitmap::setPalette(const QList<QRgb>& palette) {
    // A bit count of 0 belongs to the default empty bitmap. That bitmap, like the 16-, 24- and
    // 32-bit ones, takes no palette.
    if (m_bitCount == 0 || m_bitCount > 8)
        throw Exception(QStringLiteral("Only 1-, 4- and 8-bit bitmaps have a palette"));
    // A 4-bit bitmap allows up to 16 entries. A shorter palette is kept as given, and indexes past
    // its end read as black.
    if (palette.size() > (qsizetype(1) << m_bitCount))
        throw Exception(QStringLiteral("A %1-bit bitmap has at most %2 palette colours")
                            .arg(m_bitCount)
                            .arg(1 << m_bitCount));
    m_palette = palette;
}

QRgb Bitmap::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        throw Exception(QStringLiteral("Pixel position out of range"));
    return pixelUnchecked(x, y);
}

// Skips the range checks. Callers must pass a position inside the bitmap, as pixel() and toImage()
// do.
QRgb Bitmap::pixelUnchecked(int x, int y) const {
    const uint8_t* row = reinterpret_cast<const uint8_t*>(m_bits.constData()) + qsizetype(y) * m_stride;
    auto fromPalette = [this](int index) {
        // The alpha byte is forced to 0xFF, so a palette entry with any alpha still reads as
        // opaque.
        return index < m_palette.size() ? (m_palette[index] | 0xFF000000u) : qRgb(0, 0, 0);
    };
    switch (m_bitCount) {
    case 1:
        // The leftmost pixel sits in the high bit. For x = 10 this reads byte 1 and shifts by 7 -
        // 2 = 5.
        return fromPalette((row[x >> 3] >> (7 - (x & 7))) & 1);
    case 4:
        // An even x is the high nibble and an odd x the low nibble.
        return fromPalette((row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F);
    case 8:
        return fromPalette(row[x]);
    case 16: {
        const uint32_t v = readU16(row + 2 * x);
        return qRgb(channel(v, m_redMask), channel(v, m_greenMask), channel(v, m_blueMask));
    }
    case 24:
        // The file stores 24-bit pixels as blue, green, red.
        return qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    case 32: {
        const uint32_t v = readU32(row + 4 * x);
        return qRgb(channel(v, m_redMask), channel(v, m_greenMask), channel(v, m_blueMask));
    }
    default:
        return qRgb(0, 0, 0);
    }
}

QImage Bitmap::toImage() const {
    // An empty bitmap, or a QImage that could not be allocated, gives a null image.
    if (empty()) return {};
    QImage image(m_width, m_height, QImage::Format_RGB32);
    if (image.isNull()) return {};
    for (int y = 0; y < m_height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < m_width; ++x)
            line[x] = pixelUnchecked(x, y);
    }
    return image;
}
