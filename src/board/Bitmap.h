// TBitmap: an in-memory bitmap read from a .bmp file that keeps the file's own pixel format and rows.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QList>
#include <QRgb>
#include <QString>
#include <cstdint>

// The pixel formats a bitmap can have. A 16-bit file without bit fields is 5-5-5 (pf15bit);
// 16-bit bit fields with 5-6-5 masks are pf16bit; any other mask layout is pfCustom.
enum class TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };

// A bitmap whose pixel bytes are kept exactly as the file holds them, rows ordered top-down.
// Rows are stored with the file's 4-byte padding; RowBytes() is the unpadded length of a row.
class TBitmap {
  public:
    // The largest width or height we accept; anything larger is a damaged or hostile file.
    static constexpr int kMaxSide = 16384;

    // An empty bitmap: no pixels, device pixel format.
    TBitmap() = default;
    // A bitmap of the given format and size with every byte zero. Indexed formats start with an
    // empty palette (every index reads as black until SetPalette is called). Throws Exception for
    // pfDevice, pfCustom or a size outside 0..kMaxSide.
    TBitmap(TPixelFormat format, int width, int height);

    // Reads a bitmap file. Throws Exception naming the path and the reason.
    static TBitmap LoadFromFile(const QString& path);
    // Reads a bitmap from the bytes of a .bmp file. Throws Exception with the reason.
    static TBitmap LoadFromBytes(QByteArrayView data);

    // Writes the bitmap as a bottom-up .bmp file with a 40-byte header (bit fields for pf16bit).
    // Throws Exception when the file cannot be written or the format has no file form.
    void SaveToFile(const QString& path) const;
    // The bytes SaveToFile writes.
    QByteArray SaveToBytes() const;

    TPixelFormat PixelFormat() const noexcept { return FPixelFormat; }
    int Width() const noexcept { return FWidth; }
    int Height() const noexcept { return FHeight; }
    bool Empty() const noexcept { return FWidth == 0 || FHeight == 0; }
    int BitCount() const noexcept { return FBitCount; }

    // Bytes of pixel data in one row, without padding: width * bits per pixel / 8, rounded up.
    int RowBytes() const noexcept { return (FWidth * FBitCount + 7) / 8; }
    // Bytes from one row to the next in memory (RowBytes rounded up to a multiple of 4).
    int Stride() const noexcept { return FStride; }

    // Row `row` counted from the top. Throws Exception when the row does not exist.
    uint8_t* ScanLine(int row);
    const uint8_t* ScanLine(int row) const;

    // Colour table of 1-, 4- and 8-bit bitmaps; empty for the other formats.
    const QList<QRgb>& Palette() const noexcept { return FPalette; }
    void SetPalette(const QList<QRgb>& palette);

    // Masks of the red, green and blue bits of a 16- or 32-bit pixel (read little-endian).
    uint32_t RedMask() const noexcept { return FRedMask; }
    uint32_t GreenMask() const noexcept { return FGreenMask; }
    uint32_t BlueMask() const noexcept { return FBlueMask; }

    // The colour of pixel (x, y) for any format, always opaque. An index beyond the palette
    // reads as black. Throws Exception when (x, y) lies outside the bitmap.
    QRgb Pixel(int x, int y) const;

    // A copy for showing on screen only (RGB32); the game's drawing works on the raw rows.
    QImage ToImage() const;

  private:
    // Reads the bytes of a .bmp file; throws Exception with the bare reason it was refused.
    static TBitmap decode(QByteArrayView data);
    void allocate(int width, int height, int bitCount);
    void setMasks(uint32_t red, uint32_t green, uint32_t blue);
    QRgb pixelUnchecked(int x, int y) const;

    TPixelFormat FPixelFormat = TPixelFormat::pfDevice;
    int FWidth = 0;
    int FHeight = 0;
    int FBitCount = 0;
    int FStride = 0;
    QByteArray FBits;
    QList<QRgb> FPalette;
    uint32_t FRedMask = 0;
    uint32_t FGreenMask = 0;
    uint32_t FBlueMask = 0;
};
