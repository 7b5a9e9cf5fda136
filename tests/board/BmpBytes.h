// A tiny .bmp writer for the tests: builds files field by field so a test can also make them lie.
#pragma once

#include <QByteArray>
#include <QList>
#include <QRgb>
#include <cstdint>
#include <optional>
#include <vector>

namespace bmptest {

// What goes into one test file. Rows are given top-down and unpadded; the writer pads them to
// four bytes and stores them bottom-up unless the height is negative. The stated height and the
// rows given need not agree, so a test can make a file claim more rows than it holds.
struct BmpLayout {
    int width = 0;
    int height = 0; // negative: top-down file
    int bitCount = 24;
    uint32_t compression = 0;
    uint32_t headerSize = 40;           // 12, 40, 52, 56, 108 or 124
    std::vector<uint32_t> masks;        // red, green, blue (and alpha) for bit fields
    QList<QRgb> palette;                // written as four-byte entries (three with a 12-byte header)
    std::optional<uint32_t> colorsUsed; // defaults to 0
    std::vector<QByteArray> rows;       // top-down, unpadded
    // Lies a test may tell.
    std::optional<uint32_t> fileSize;
    std::optional<uint32_t> pixelOffset;
    std::optional<uint32_t> imageSize;
};

inline void put16(QByteArray& out, uint32_t v) {
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}
inline void put32(QByteArray& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

inline int paddedRowLength(int width, int bitCount) {
    return ((width * bitCount + 31) / 32) * 4;
}

inline QByteArray writeBmp(const BmpLayout& s) {
    const int stride = paddedRowLength(s.width, s.bitCount);
    QByteArray pixels;
    for (int i = 0; i < int(s.rows.size()); ++i) {
        const int r = s.height < 0 ? i : int(s.rows.size()) - 1 - i;
        QByteArray row = s.rows[r];
        row.resize(stride, '\0');
        pixels.append(row);
    }

    QByteArray header;
    if (s.headerSize == 12) {
        put32(header, 12);
        put16(header, uint32_t(s.width));
        put16(header, uint32_t(s.height));
        put16(header, 1);
        put16(header, uint32_t(s.bitCount));
    } else {
        put32(header, s.headerSize);
        put32(header, uint32_t(s.width));
        put32(header, uint32_t(s.height));
        put16(header, 1);
        put16(header, uint32_t(s.bitCount));
        put32(header, s.compression);
        put32(header, s.imageSize.value_or(uint32_t(pixels.size())));
        put32(header, 2835);
        put32(header, 2835);
        put32(header, s.colorsUsed.value_or(0));
        put32(header, 0);
        // Larger headers hold the masks inside; a 40-byte header is followed by them.
        QByteArray masks;
        for (uint32_t m : s.masks)
            put32(masks, m);
        if (s.headerSize > 40) {
            masks.resize(s.headerSize - 40, '\0');
            header.append(masks);
        } else {
            header.append(masks);
        }
    }
    QByteArray palette;
    for (QRgb c : s.palette) {
        palette.append(char(qBlue(c)));
        palette.append(char(qGreen(c)));
        palette.append(char(qRed(c)));
        if (s.headerSize != 12) palette.append('\0');
    }

    const uint32_t offset = uint32_t(14 + header.size() + palette.size());
    QByteArray out("BM");
    put32(out, s.fileSize.value_or(offset + uint32_t(pixels.size())));
    put32(out, 0);
    put32(out, s.pixelOffset.value_or(offset));
    out.append(header);
    out.append(palette);
    out.append(pixels);
    return out;
}

// Packs pixel values into one unpadded row: palette indices for 1, 4 and 8 bits, little-endian
// words for 16 and 32 bits, 0xRRGGBB for 24 bits (stored blue, green, red).
inline QByteArray packRow(int bitCount, const std::vector<uint32_t>& values) {
    QByteArray row;
    if (bitCount < 8) {
        const int perByte = 8 / bitCount;
        row.resize((int(values.size()) * bitCount + 7) / 8, '\0');
        for (int i = 0; i < int(values.size()); ++i) {
            const int shift = 8 - bitCount * (i % perByte + 1);
            row[i / perByte] = char(uint8_t(row[i / perByte]) | (values[i] << shift));
        }
        return row;
    }
    for (uint32_t v : values) {
        switch (bitCount) {
        case 8:
            row.append(char(v));
            break;
        case 16:
            put16(row, v);
            break;
        case 24:
            row.append(char(v & 0xFF));
            row.append(char((v >> 8) & 0xFF));
            row.append(char((v >> 16) & 0xFF));
            break;
        default:
            put32(row, v);
            break;
        }
    }
    return row;
}

} // namespace bmptest
