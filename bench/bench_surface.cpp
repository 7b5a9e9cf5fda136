// Benchmarks of the playfield surface: a fresh cream surface, texture copies and transparent drawing.
#include "board/Bitmap.h"
#include "board/PlayfieldSurface.h"

#include <benchmark/benchmark.h>

namespace {

Bitmap texture24() {
    Bitmap bitmap(PixelFormat::Rgb24, kCellSize, kCellSize);
    for (int y = 0; y < kCellSize; ++y)
        for (int i = 0; i < bitmap.rowBytes(); ++i)
            bitmap.scanLine(y)[i] = uint8_t(i * 7 + y);
    return bitmap;
}

// A crate-like picture: a cream (key) border around an opaque body.
Bitmap cratePicture() {
    Bitmap bitmap = texture24();
    for (int y = 0; y < kCellSize; ++y)
        for (int x = 0; x < kCellSize; ++x) {
            // Pixels with x and y both in 4..27 keep the texture; everything outside that square
            // becomes border.
            if (x > 3 && x < 28 && y > 3 && y < 28) continue;
            // Rgb24 rows hold three bytes per pixel, so pixel x starts at byte 3 * x.
            uint8_t* p = bitmap.scanLine(y) + 3 * x;
            p[0] = 182, p[1] = 239, p[2] = 254;
        }
    return bitmap;
}

void BM_FreshSurface(benchmark::State& state) {
    for (auto _ : state) {
        QImage surface = newPlayfieldSurface();
        benchmark::DoNotOptimize(surface.constBits());
    }
    // Reporting the surface size per iteration lets the library show throughput in bytes per
    // second.
    state.SetBytesProcessed(state.iterations() * kSurfaceBytes);
}
BENCHMARK(BM_FreshSurface);

void BM_FillExistingSurface(benchmark::State& state) {
    // The surface is allocated once, outside the timed loop, so only the refill is measured,
    // unlike the allocation timed above.
    QImage surface = newPlayfieldSurface();
    uint8_t* pixels = surface.bits();
    for (auto _ : state) {
        fillPlayfield(pixels);
        // Makes the fill's writes count as observable, so the loop is not optimised away.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kSurfaceBytes);
}
BENCHMARK(BM_FillExistingSurface);

void BM_CopyTexture32(benchmark::State& state) {
    QImage surface = newPlayfieldSurface();
    uint8_t* pixels = surface.bits();
    const Bitmap texture = texture24();
    int cell = 0;
    for (auto _ : state) {
        // Walk over every cell, as a level's walls do.
        copyBitmapToSurface(texture, pixels, (cell % 32) * kCellSize, (cell / 32 % 20) * kCellSize);
        ++cell;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CopyTexture32);

void BM_DrawTransparent32(benchmark::State& state) {
    const auto format = static_cast<QImage::Format>(state.range(0));
    QImage canvas(kCellSize, kCellSize, format);
    canvas.fill(Qt::darkGreen);
    const Bitmap crate = cratePicture();
    for (auto _ : state) {
        drawTransparent(canvas, 0, 0, crate, kPlayfieldColour);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
// Runs once for each target format, passing the format's enum value as the argument read by
// state.range(0).
BENCHMARK(BM_DrawTransparent32)->Arg(QImage::Format_BGR888)->Arg(QImage::Format_ARGB32_Premultiplied);

void BM_TransparentImage32(benchmark::State& state) {
    const Bitmap crate = cratePicture();
    for (auto _ : state) {
        QImage image = transparentImage(crate, kPlayfieldColour);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_TransparentImage32);

} // namespace

BENCHMARK_MAIN();
