// The playfield surface and its drawing helpers: colour values, the cream fill, texture copies and
// transparent drawing.
#pragma once

#include "board/Bitmap.h"

#include <QImage>
#include <QRgb>
#include <cstdint>

// A colour value: red in the lowest byte, green in the second, blue in the third.
using ColorValue = uint32_t;

constexpr ColorValue makeRgb(uint8_t Red, uint8_t Green, uint8_t Blue) {
    return ColorValue(Red) | (ColorValue(Green) << 8) | (ColorValue(Blue) << 16);
}

// The colour value as Qt's opaque QRgb (only the low 24 bits of the value count).
constexpr QRgb toQRgb(ColorValue colour) {
    return 0xFF000000u | ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
}

// The playfield: 32 x 20 cells of 32 x 32 pixels, three bytes per pixel (blue, green, red), rows
// top-down and unpadded.
inline constexpr int kSurfaceWidth = 1024;
inline constexpr int kSurfaceHeight = 640;
inline constexpr int kCellSize = 32;
inline constexpr int kSurfaceRowBytes = kSurfaceWidth * 3;
inline constexpr qsizetype kSurfaceBytes = qsizetype(kSurfaceRowBytes) * kSurfaceHeight;

// The cream of an empty playfield, which is also the crates' transparency key.
inline constexpr ColorValue kPlayfieldColour = makeRgb(254, 239, 182);

// Bytes one pixel takes in a bitmap of the given format: 1, 2, 3 or 4 for 8-, 16-, 24- and 32-bit
// bitmaps; -1 for every other format (device, 1-bit, 4-bit, 15-bit, custom).
int bytesPerPixel(PixelFormat PixelFormat);

// Writes the playfield colour into every pixel of a 1024 x 640 surface starting at Pixels.
void fillPlayfield(uint8_t* Pixels);

// A fresh playfield surface: a 1024 x 640 BGR888 image (rows of exactly 3072 bytes) filled with the
// playfield colour. Its bits() are the surface the scenery is written into. Throws Exception when
// the memory for it cannot be had.
QImage newPlayfieldSurface();

// Copies the bitmap's rows byte for byte into the surface at Pixels, with the bitmap's top-left
// corner at pixel (X, Y). Nothing is converted: each row lands as Width * BytesPerPixel raw bytes.
// Rows and row parts that would fall outside the 1024 x 640 surface are left out.
// Throws "Unknown pixel format" before writing anything when BytesPerPixel gives -1.
void copyBitmapToSurface(const Bitmap& Bitmap, uint8_t* Pixels, int X, int Y);

// Draws the bitmap onto the canvas with its top-left corner at (X, Y): every bitmap pixel whose
// colour equals KeyColour leaves the canvas pixel as it was, every other one is written. Works on
// any canvas format without a colour table; the drawing is clipped to the canvas.
void drawTransparent(QImage& Canvas, int X, int Y, const Bitmap& Bitmap, ColorValue KeyColour);

// The bitmap as an ARGB32 image whose KeyColour pixels are fully transparent and all others opaque,
// for painting a piece with QPainter; drawn over a picture it gives what DrawTransparent gives.
QImage transparentImage(const Bitmap& Bitmap, ColorValue KeyColour);
