// Fuzz target of the BMP reader: any bytes are either refused with an error or give a bitmap whose
// every pixel can be read, copied into a real playfield surface, drawn and saved again.
#include "board/Bitmap.h"
#include "board/PlayfieldSurface.h"
#include "shell/Exception.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Bitmap bitmap;
    try {
        bitmap = Bitmap::loadFromBytes(QByteArrayView(data, qsizetype(size)));
    } catch (const Exception&) {
        return 0;
    }

    volatile QRgb sink = 0;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            sink = sink ^ bitmap.pixel(x, y);

    // Places that take the copy and the drawing over every edge of the surface and beyond it.
    const int w = bitmap.width(), h = bitmap.height();
    const int places[][2] = {{0, 0},
                             {kSurfaceWidth - w / 2, kSurfaceHeight - h / 2},
                             {-w / 2, -h / 2},
                             {kSurfaceWidth - 1, 0},
                             {int(size % 2048) - 1024, int(size % 1280) - 640}};
    static QImage surface = newPlayfieldSurface();
    static QImage canvas(64, 64, QImage::Format_ARGB32);
    for (const auto& place : places) {
        try {
            copyBitmapToSurface(bitmap, surface.bits(), place[0], place[1]);
        } catch (const Exception&) {
            // Formats the surface does not take are refused; that is not a fault.
        }
        drawTransparent(surface, place[0], place[1], bitmap, kPlayfieldColour);
        drawTransparent(canvas, place[0] % 64, place[1] % 64, bitmap, kPlayfieldColour);
    }
    (void)bitmap.toImage();

    // What the reader accepted, the writer must write so that it reads back the same.
    const Bitmap again = Bitmap::loadFromBytes(bitmap.saveToBytes());
    if (again.pixelFormat() != bitmap.pixelFormat() || again.width() != w || again.height() != h)
        std::abort();
    for (int y = 0; y < h; ++y) {
        if (std::memcmp(again.scanLine(y), bitmap.scanLine(y), size_t(bitmap.rowBytes())) != 0) std::abort();
        for (int x = 0; x < w; ++x)
            if (again.pixel(x, y) != bitmap.pixel(x, y)) std::abort();
    }
    return 0;
}
