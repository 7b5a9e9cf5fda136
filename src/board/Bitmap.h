// Bitmap: an in-memory bitmap read from a .bmp file that keeps the file's own pixel format and rows.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QList>
#include <QRgb>
#include <QString>
#include <cstdint>

// The pixel formats a bitmap can have. A 16-bit file without bit fields is 5-5-5 (Rgb555);
// 16-bit bit fields with 5-6-5 masks are Rgb565; any other mask layout is Custom.
enum class PixelFormat { Device, Indexed1, Indexed4, Indexed8, Rgb555, Rgb565, Rgb24, Rgb32, Custom };

// A bitmap whose pixel bytes are kept exactly as the file holds them, rows ordered top-down.
// Rows are stored with the file's 4-byte padding; rowBytes() is the unpadded length of a row.
class Bitmap {
  public:
    // The largest width or height we accept; anything larger is a damaged or hostile file.
    static constexpr int kMaxSide = 16384;

    // An empty bitmap: no pixels, device pixel format.
    Bitmap() = default;
    // A bitmap of the given format and size with every byte zero. Indexed formats start with an
    // empty palette (every index reads as black until SetPalette is called). Throws Exception for
    // Device, Custom or a size outside 0..kMaxSide.
    Bitmap(PixelFormat format, int width, int height);

    // Reads a bitmap file. Throws Exception naming the path and the reason.
    static Bitmap loadFromFile(const QString& path);
    // Reads a bitmap from the bytes of a .bmp file. Throws Exception with the reason.
    static Bitmap loadFromBytes(QByteArrayView data);

    // Writes the bitmap as a bottom-up .bmp file with a 40-byte header (bit fields for Rgb565).
    // Throws Exception when the file cannot be written or the format has no file form.
    void saveToFile(const QString& path) const;
    // The bytes SaveToFile writes.
    QByteArray saveToBytes() const;

    PixelFormat pixelFormat() const noexcept { return m_pixelFormat; }
    int width() const noexcept { return m_width; }
    int height() const noexcept { return m_height; }
    bool empty() const noexcept { return m_width == 0 || m_height == 0; }
    int bitCount() const noexcept { return m_bitCount; }

    // Bytes of pixel data in one row, without padding: width * bits per pixel / 8, rounded up.
    int rowBytes() const noexcept { return (m_width * m_bitCount + 7) / 8; }
    // Bytes from one row to the next in memory (RowBytes rounded up to a multiple of 4).
    int stride() const noexcept { return m_stride; }

    // Row `row` counted from the top. Throws Exception when the row does not exist.
    uint8_t* scanLine(int row);
    const uint8_t* scanLine(int row) const;

    // Colour table of 1-, 4- and 8-bit bitmaps; empty for the other formats.
    const QList<QRgb>& palette() const noexcept { return m_palette; }
    void setPalette(const QList<QRgb>& palette);

    // Masks of the red, green and blue bits of a 16- or 32-bit pixel (read little-endian).
    uint32_t RedMask() const noexcept { return m_redMask; }
    uint32_t GreenMask() const noexcept { return m_greenMask; }
    uint32_t BlueMask() const noexcept { return m_blueMask; }

    // The colour of pixel (x, y) for any format, always opaque. An index beyond the palette
    // reads as black. Throws Exception when (x, y) lies outside the bitmap.
    QRgb pixel(int x, int y) const;

    // A copy for showing on screen only (RGB32); the game's drawing works on the raw rows.
    QImage toImage() const;

  private:
    // Reads the bytes of a .bmp file; throws Exception with the bare reason it was refused.
    static Bitmap decode(QByteArrayView data);
    void allocate(int width, int height, int bitCount);
    void setMasks(uint32_t red, uint32_t green, uint32_t blue);
    QRgb pixelUnchecked(int x, int y) const;

    PixelFormat m_pixelFormat = PixelFormat::Device;
    int m_width = 0;
    int m_height = 0;
    int m_bitCount = 0;
    int m_stride = 0;
    QByteArray m_bits;
    QList<QRgb> m_palette;
    uint32_t m_redMask = 0;
    uint32_t m_greenMask = 0;
    uint32_t m_blueMask = 0;
};
