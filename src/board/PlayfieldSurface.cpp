// The playfield surface and its drawing helpers.
#include "board/PlayfieldSurface.h"

#include "shell/Exception.h"

#include <algorithm>
#include <cstring>

int bytesPerPixel(PixelFormat PixelFormat) {
    switch (PixelFormat) {
    case PixelFormat::Indexed8:
        return 1;
    case PixelFormat::Rgb565:
        return 2;
    case PixelFormat::Rgb24:
        return 3;
    case PixelFormat::Rgb32:
        return 4;
    default:
        return -1;
    }
}

void fillPlayfield(uint8_t* Pixels) {
    if (Pixels == nullptr) throw Exception(QStringLiteral("There is no playfield surface to draw on"));
    // The first row is written pixel by pixel, the other 639 are copies of it: plain memory writes,
    // no drawing call per pixel.
    const uint8_t blue = uint8_t(kPlayfieldColour >> 16);
    const uint8_t green = uint8_t(kPlayfieldColour >> 8);
    const uint8_t red = uint8_t(kPlayfieldColour);
    for (int x = 0; x < kSurfaceWidth; ++x) {
        Pixels[3 * x] = blue;
        Pixels[3 * x + 1] = green;
        Pixels[3 * x + 2] = red;
    }
    for (int y = 1; y < kSurfaceHeight; ++y)
        std::memcpy(Pixels + qsizetype(y) * kSurfaceRowBytes, Pixels, kSurfaceRowBytes);
}

QImage newPlayfieldSurface() {
    QImage surface(kSurfaceWidth, kSurfaceHeight, QImage::Format_BGR888);
    if (surface.isNull())
        throw Exception(QStringLiteral("The playfield cannot be created: there is not enough memory"));
    // The scenery is written at 3 * (1024 * y + x), which needs rows without padding.
    if (surface.bytesPerLine() != kSurfaceRowBytes)
        throw Exception(QStringLiteral("The playfield cannot be created: unexpected row length %1")
                            .arg(surface.bytesPerLine()));
    fillPlayfield(surface.bits());
    return surface;
}

void copyBitmapToSurface(const Bitmap& Bitmap, uint8_t* Pixels, int X, int Y) {
    const int n = bytesPerPixel(Bitmap.pixelFormat());
    if (n < 1) throw Exception(QStringLiteral("Unknown pixel format"));
    if (Pixels == nullptr) throw Exception(QStringLiteral("There is no playfield surface to draw on"));

    // Work in 64 bits: X, Y and the bitmap's size may be anything, and the byte range of a row is
    // cut to the surface row so that nothing lands before, after or between the surface's rows.
    const qint64 rowStart = 3 * qint64(X);
    const qint64 rowEnd = rowStart + qint64(Bitmap.width()) * n;
    const qint64 first = std::max<qint64>(rowStart, 0);
    const qint64 last = std::min<qint64>(rowEnd, kSurfaceRowBytes);
    if (first >= last) return;
    const qint64 rowFrom = std::max<qint64>(0, -qint64(Y));
    const qint64 rowTo = std::min<qint64>(Bitmap.height(), qint64(kSurfaceHeight) - Y);
    for (qint64 r = rowFrom; r < rowTo; ++r) {
        uint8_t* target = Pixels + (Y + r) * kSurfaceRowBytes + first;
        std::memcpy(target, Bitmap.scanLine(int(r)) + (first - rowStart), size_t(last - first));
    }
}

void drawTransparent(QImage& Canvas, int X, int Y, const Bitmap& Bitmap, ColorValue KeyColour) {
    if (Canvas.isNull() || Bitmap.empty()) return;
    const QImage::Format format = Canvas.format();
    if (format == QImage::Format_Indexed8 || format == QImage::Format_Mono ||
        format == QImage::Format_MonoLSB)
        throw Exception(QStringLiteral("A picture with a colour table cannot be drawn on"));

    const QRgb key = toQRgb(KeyColour) & 0xFFFFFFu;
    // The visible part of the bitmap, worked out in 64 bits so that no position can overflow.
    const int xFrom = int(std::clamp<qint64>(-qint64(X), 0, Bitmap.width()));
    const int yFrom = int(std::clamp<qint64>(-qint64(Y), 0, Bitmap.height()));
    const int xTo = int(std::clamp<qint64>(qint64(Canvas.width()) - X, 0, Bitmap.width()));
    const int yTo = int(std::clamp<qint64>(qint64(Canvas.height()) - Y, 0, Bitmap.height()));
    for (int by = yFrom; by < yTo; ++by) {
        uint8_t* line = Canvas.scanLine(Y + by);
        for (int bx = xFrom; bx < xTo; ++bx) {
            const QRgb colour = Bitmap.pixel(bx, by);
            if ((colour & 0xFFFFFFu) == key) continue;
            const int cx = X + bx;
            switch (format) {
            case QImage::Format_BGR888:
                line[3 * cx] = uint8_t(qBlue(colour));
                line[3 * cx + 1] = uint8_t(qGreen(colour));
                line[3 * cx + 2] = uint8_t(qRed(colour));
                break;
            case QImage::Format_RGB888:
                line[3 * cx] = uint8_t(qRed(colour));
                line[3 * cx + 1] = uint8_t(qGreen(colour));
                line[3 * cx + 2] = uint8_t(qBlue(colour));
                break;
            case QImage::Format_RGB32:
            case QImage::Format_ARGB32:
            case QImage::Format_ARGB32_Premultiplied:
                // Opaque pixels are the same premultiplied or not.
                reinterpret_cast<QRgb*>(line)[cx] = colour | 0xFF000000u;
                break;
            default:
                Canvas.setPixelColor(cx, Y + by, QColor::fromRgb(colour));
                break;
            }
        }
    }
}

QImage transparentImage(const Bitmap& Bitmap, ColorValue KeyColour) {
    if (Bitmap.empty()) return {};
    QImage image(Bitmap.width(), Bitmap.height(), QImage::Format_ARGB32);
    if (image.isNull()) throw Exception(QStringLiteral("There is not enough memory for the picture"));
    const QRgb key = toQRgb(KeyColour) & 0xFFFFFFu;
    for (int y = 0; y < Bitmap.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < Bitmap.width(); ++x) {
            const QRgb colour = Bitmap.pixel(x, y);
            line[x] = (colour & 0xFFFFFFu) == key ? 0u : (colour | 0xFF000000u);
        }
    }
    return image;
}
