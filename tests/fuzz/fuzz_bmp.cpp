// Fuzz target of the BMP reader: any bytes are either refused with an error or give a bitmap whose
// every pixel can be read, copied into a real playfield surface, drawn and saved again.
#include "board/Bitmap.h"
#include "board/background_Unit.h"
#include "shell/Errors.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TBitmap bitmap;
    try {
        bitmap = TBitmap::LoadFromBytes(QByteArrayView(data, qsizetype(size)));
    } catch (const Exception&) {
        return 0;
    }

    volatile QRgb sink = 0;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            sink = sink ^ bitmap.Pixel(x, y);

    // Places that take the copy and the drawing over every edge of the surface and beyond it.
    const int w = bitmap.Width(), h = bitmap.Height();
    const int places[][2] = {{0, 0},
                             {kSurfaceWidth - w / 2, kSurfaceHeight - h / 2},
                             {-w / 2, -h / 2},
                             {kSurfaceWidth - 1, 0},
                             {int(size % 2048) - 1024, int(size % 1280) - 640}};
    static QImage surface = newPlayfieldSurface();
    static QImage canvas(64, 64, QImage::Format_ARGB32);
    for (const auto& place : places) {
        try {
            CopyBitmapToSurface(bitmap, surface.bits(), place[0], place[1]);
        } catch (const Exception&) {
            // Formats the surface does not take are refused; that is not a fault.
        }
        DrawTransparent(surface, place[0], place[1], bitmap, kPlayfieldColour);
        DrawTransparent(canvas, place[0] % 64, place[1] % 64, bitmap, kPlayfieldColour);
    }
    (void)bitmap.ToImage();

    // What the reader accepted, the writer must write so that it reads back the same.
    const TBitmap again = TBitmap::LoadFromBytes(bitmap.SaveToBytes());
    if (again.PixelFormat() != bitmap.PixelFormat() || again.Width() != w || again.Height() != h)
        std::abort();
    for (int y = 0; y < h; ++y) {
        if (std::memcmp(again.ScanLine(y), bitmap.ScanLine(y), size_t(bitmap.RowBytes())) != 0) std::abort();
        for (int x = 0; x < w; ++x)
            if (again.Pixel(x, y) != bitmap.Pixel(x, y)) std::abort();
    }
    return 0;
}
