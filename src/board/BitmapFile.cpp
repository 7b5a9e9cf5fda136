// Bitmap's file format: reading, checking and writing .bmp files, keeping their pixel format and
// row bytes.
#include "board/Bitmap.h"
#include "board/LittleEndian.h"

#include "shell/Exception.h"

#include <QFile>
#include <QSaveFile>
#include <bit>
#include <cstring>

namespace {

// These are the compression codes of the info header. Only kBiRgb and the two bit-field codes are
// read. The RLE codes are named so they can be refused with their own message.
constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiRle8 = 1;
constexpr uint32_t kBiRle4 = 2;
constexpr uint32_t kBiBitfields = 3;
constexpr uint32_t kBiAlphaBitfields = 6;

// The 14-byte file header comes first, then the bitmap header, whose size is given by its own
// first field.
constexpr int kFileHeaderSize = 14;
constexpr int kCoreHeaderSize = 12;
constexpr int kInfoHeaderSize = 40;

// A mask is usable when its set bits form one run; anything else cannot be a colour channel.
bool contiguous(uint32_t mask) {
    // The mask is shifted down to its lowest set bit. A single run then has the form 0...01...1,
    // and adding 1 to it clears all its bits. For 0x07E0 this gives 0x3F, and 0x3F & 0x40 = 0, so
    // it is accepted. For 0x0500 it gives 5, and 5 & 6 = 4, so it is refused. A zero mask passes.
    if (mask == 0) return true;
    const uint32_t shifted = mask >> std::countr_zero(mask);
    return (shifted & (shifted + 1)) == 0;
}

} // namespace

// Every number the file states is checked against the real length of the data before it is used,
// so a truncated or lying file is refused instead of being read beyond its end.
Bitmap Bitmap::decode(QByteArrayView data) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.data());
    const qint64 length = data.size();
    if (length == 0) throw Exception{QStringLiteral("the data is empty")};
    if (length < 2 || bytes[0] != 'B' || bytes[1] != 'M')
        throw Exception{QStringLiteral("the data does not begin with \"BM\"")};
    // 18 bytes are needed: the 14-byte file header plus the 4-byte header-size field read at
    // offset 14.
    if (length < kFileHeaderSize + 4) throw Exception{QStringLiteral("the file header is truncated")};

    // The header values are read into qint64, so unsigned 32-bit values stay positive and the sums
    // below cannot overflow.
    const qint64 fileSize = readU32(bytes + 2);
    const qint64 pixelOffset = readU32(bytes + 10);
    const qint64 headerSize = readU32(bytes + 14);
    // Data longer than the stated size is accepted; only a file shorter than it says is refused.
    if (fileSize > length)
        throw Exception{QStringLiteral("the file is truncated: its header states %1 bytes, %2 are present")
                            .arg(fileSize)
                            .arg(length)};
    // Only 12 is read as the core layout. The other accepted sizes are read through the fields of
    // the 40-byte layout.
    if (headerSize != kCoreHeaderSize && headerSize != kInfoHeaderSize && headerSize != 52 &&
        headerSize != 56 && headerSize != 108 && headerSize != 124)
        throw Exception{QStringLiteral("the bitmap header size %1 is not supported").arg(headerSize)};
    if (kFileHeaderSize + headerSize > length)
        throw Exception{QStringLiteral("the bitmap header is truncated")};

    const uint8_t* info = bytes + kFileHeaderSize;
    const bool core = headerSize == kCoreHeaderSize;
    qint64 width, height;
    int bitCount;
    uint32_t compression = kBiRgb;
    qint64 colorsUsed = 0, imageSize = 0;
    // The core header has unsigned 16-bit sizes, so its height can never mean top-down. Its bit
    // count sits at offset 10 instead of 14.
    if (core) {
        width = readU16(info + 4);
        height = readU16(info + 6);
        bitCount = readU16(info + 10);
    } else {
        width = readI32(info + 4);
        height = readI32(info + 8);
        bitCount = readU16(info + 14);
        compression = readU32(info + 16);
        imageSize = readU32(info + 20);
        colorsUsed = readU32(info + 32);
    }
    // A negative height means the file stores its rows top-down. The value is made positive in
    // qint64, so even -2147483648 turns into a positive number, which the size check then refuses.
    const bool topDown = height < 0;
    if (topDown) height = -height;
    if (width < 0) throw Exception{QStringLiteral("the width %1 is negative").arg(width)};
    if (width > kMaxSide || height > kMaxSide)
        throw Exception{QStringLiteral("%1 x %2 pixels is larger than the %3 x %3 a bitmap may have")
                            .arg(width)
                            .arg(height)
                            .arg(kMaxSide)};
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        throw Exception{QStringLiteral("%1 bits per pixel are not supported").arg(bitCount)};
    // RLE is refused before the bit-field test, so it gets its own message rather than "not
    // supported".
    if (compression == kBiRle8 || compression == kBiRle4)
        throw Exception{QStringLiteral("RLE-compressed bitmaps are not supported")};
    const bool bitfields = compression == kBiBitfields || compression == kBiAlphaBitfields;
    if (compression != kBiRgb && !bitfields)
        throw Exception{QStringLiteral("compression method %1 is not supported").arg(compression)};
    if (bitfields && bitCount != 16 && bitCount != 32)
        throw Exception{QStringLiteral("bit fields are not allowed with %1 bits per pixel").arg(bitCount)};

    Bitmap bitmap;
    // Masks: the defaults of uncompressed files, or the ones the file gives. A 40-byte header
    // is followed by them; the larger headers hold them at the same place inside.
    qint64 headersEnd = kFileHeaderSize + headerSize;
    // These are the masks of files without bit fields. A bit-field header then overwrites them.
    if (bitCount == 16) bitmap.setMasks(0x7C00, 0x03E0, 0x001F);
    if (bitCount >= 24) bitmap.setMasks(0xFF0000, 0x00FF00, 0x0000FF);
    if (bitfields) {
        // A 40-byte header is followed by the masks: 12 bytes, or 16 with an alpha mask. The
        // larger headers already cover offsets 40 to 51, so their headersEnd stays as it is.
        if (headerSize == kInfoHeaderSize) {
            headersEnd += compression == kBiAlphaBitfields ? 16 : 12;
            if (headersEnd > length) throw Exception{QStringLiteral("the bit field masks are truncated")};
        }
        bitmap.m_redMask = readU32(info + 40);
        bitmap.m_greenMask = readU32(info + 44);
        bitmap.m_blueMask = readU32(info + 48);
        // A 16-bit pixel has only 16 bits, so a wider mask could select bits that are not there.
        const uint32_t limit = bitCount == 16 ? 0xFFFFu : 0xFFFFFFFFu;
        for (uint32_t mask : {bitmap.m_redMask, bitmap.m_greenMask, bitmap.m_blueMask})
            if (mask > limit || !contiguous(mask))
                throw Exception{
                    QStringLiteral("the bit field mask %1 is not valid").arg(mask, 8, 16, QChar('0'))};
    }

    switch (bitCount) {
    case 1:
        bitmap.m_pixelFormat = PixelFormat::Indexed1;
        break;
    case 4:
        bitmap.m_pixelFormat = PixelFormat::Indexed4;
        break;
    case 8:
        bitmap.m_pixelFormat = PixelFormat::Indexed8;
        break;
    case 16:
        // Any 16-bit mask set other than the standard 5-5-5 or 5-6-5 is kept as Custom, and its
        // pixels still read through the masks.
        if (bitmap.m_redMask == 0x7C00 && bitmap.m_greenMask == 0x03E0 && bitmap.m_blueMask == 0x001F)
            bitmap.m_pixelFormat = PixelFormat::Rgb555;
        else if (bitmap.m_redMask == 0xF800 && bitmap.m_greenMask == 0x07E0 && bitmap.m_blueMask == 0x001F)
            bitmap.m_pixelFormat = PixelFormat::Rgb565;
        else
            bitmap.m_pixelFormat = PixelFormat::Custom;
        break;
    case 24:
        bitmap.m_pixelFormat = PixelFormat::Rgb24;
        break;
    // Only 32 bits per pixel reach here, since the bit count was checked above.
    default:
        bitmap.m_pixelFormat =
            bitmap.m_redMask == 0xFF0000 && bitmap.m_greenMask == 0x00FF00 && bitmap.m_blueMask == 0x0000FF
                ? PixelFormat::Rgb32
                : PixelFormat::Custom;
        break;
    }

    if (pixelOffset > length)
        throw Exception{QStringLiteral("the pixel data offset %1 lies beyond the end of the file (%2 bytes)")
                            .arg(pixelOffset)
                            .arg(length)};
    // The pixel data may not start inside the headers or the masks that follow them.
    if (pixelOffset < headersEnd)
        throw Exception{QStringLiteral("the pixel data offset %1 lies inside the headers").arg(pixelOffset)};

    if (bitCount <= 8) {
        const qint64 maxColors = qint64(1) << bitCount;
        const int entrySize = core ? 3 : 4;
        // A colours-used value of 0 means the full table: 2, 16 or 256 entries.
        qint64 count = colorsUsed == 0 ? maxColors : colorsUsed;
        if (count > maxColors)
            throw Exception{
                QStringLiteral("the palette states %1 colours; %2 bits per pixel allow at most %3")
                    .arg(count)
                    .arg(bitCount)
                    .arg(maxColors)};
        // Old core-header files often carry only the colours they use; the pixel data offset
        // tells how many there are.
        if (core) count = qMin(count, (pixelOffset - headersEnd) / entrySize);
        // In a core file the table is cut to what fits before the pixels. For 8 bits, headersEnd
        // 26 and pixelOffset 74 this gives min(256, 48 / 3) = 16 entries.
        const qint64 paletteEnd = headersEnd + count * entrySize;
        if (paletteEnd > length) throw Exception{QStringLiteral("the palette runs past the end of the file")};
        if (paletteEnd > pixelOffset) throw Exception{QStringLiteral("the palette overlaps the pixel data")};
        bitmap.m_palette.reserve(count);
        for (qint64 i = 0; i < count; ++i) {
            const uint8_t* entry = bytes + headersEnd + i * entrySize;
            // Entries are stored blue, green, red. The fourth byte of an info-header entry is
            // skipped.
            bitmap.m_palette.append(qRgb(entry[2], entry[1], entry[0]));
        }
    }

    // The file's stride matches allocate(). For example, 8 bits at width 10 gives 12 bytes per
    // row, so 5 rows need 60 bytes after pixelOffset.
    const qint64 stride = ((width * bitCount + 31) / 32) * 4;
    const qint64 needed = stride * height;
    const qint64 present = length - pixelOffset;
    if (needed > present)
        throw Exception{QStringLiteral("the file is truncated: the pixel data needs %1 bytes, %2 are present")
                            .arg(needed)
                            .arg(present)};
    // An image size of 0 always passes, so a file that leaves the field at 0 is accepted.
    if (imageSize > present)
        throw Exception{QStringLiteral("the file is truncated: its image size is %1 bytes, %2 are present")
                            .arg(imageSize)
                            .arg(present)};

    // The int casts are safe here because both sides were checked against kMaxSide.
    bitmap.allocate(int(width), int(height), bitCount);
    // A width of 0 gives a stride of 0, and nothing is copied. A bottom-up file's last row becomes
    // memory row 0, so memory always holds the rows top-down.
    for (qint64 row = 0; stride > 0 && row < height; ++row) {
        const qint64 fileRow = topDown ? row : height - 1 - row;
        std::memcpy(bitmap.m_bits.data() + row * stride, bytes + pixelOffset + fileRow * stride,
                    size_t(stride));
    }
    return bitmap;
}

Bitmap Bitmap::loadFromBytes(QByteArrayView data) {
    try {
        return decode(data);
    } catch (const Exception& e) {
        // The bare reason from decode is prefixed here. loadFromFile adds the path instead.
        throw Exception(QStringLiteral("Bitmap image is not valid: ") + e.message());
    }
}

Bitmap Bitmap::loadFromFile(const QString& path) {
    QFile file(path);
    // Open and read failures carry the system's error text. A decoding failure carries decode's
    // reason, wrapped with the path.
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Exception(QStringLiteral("Cannot read file \"%1\". %2").arg(path, file.errorString()));
    try {
        return decode(data);
    } catch (const Exception& e) {
        throw Exception(QStringLiteral("Bitmap image \"%1\" is not valid: %2").arg(path, e.message()));
    }
}

QByteArray Bitmap::saveToBytes() const {
    // Only a bitmap with no bit count, such as the default empty one, is refused here.
    if (m_bitCount == 0) throw Exception(QStringLiteral("A bitmap without a pixel format cannot be saved"));
    const bool indexed = m_bitCount <= 8;
    // Indexed and 24-bit bitmaps, and 16- or 32-bit ones with the standard masks, are written
    // without bit fields. Any other masks are written out after the header.
    const bool defaultMasks =
        m_bitCount == 24 || indexed ||
        (m_bitCount == 16 && m_redMask == 0x7C00 && m_greenMask == 0x03E0 && m_blueMask == 0x001F) ||
        (m_bitCount == 32 && m_redMask == 0xFF0000 && m_greenMask == 0x00FF00 && m_blueMask == 0x0000FF);
    // The full table of 2^bits entries is always written. Entries missing from the palette are
    // written as black.
    const int paletteBytes = indexed ? (1 << m_bitCount) * 4 : 0;
    const int maskBytes = defaultMasks ? 0 : 12;
    // For example, an 8-bit bitmap has its pixels at 14 + 40 + 0 + 1024 = 1078, and Rgb565 at 14 +
    // 40 + 12 + 0 = 66.
    const uint32_t offset = kFileHeaderSize + kInfoHeaderSize + maskBytes + paletteBytes;
    const uint32_t imageSize = uint32_t(m_stride) * uint32_t(m_height);

    QByteArray out;
    out.reserve(qsizetype(offset) + imageSize);
    out.append("BM", 2);
    putU32(out, offset + imageSize);
    putU32(out, 0);
    putU32(out, offset);
    putU32(out, kInfoHeaderSize);
    putU32(out, uint32_t(m_width));
    // A positive height marks the rows as bottom-up, matching the reverse loop below.
    putU32(out, uint32_t(m_height));
    putU16(out, 1);
    putU16(out, uint16_t(m_bitCount));
    putU32(out, defaultMasks ? kBiRgb : kBiBitfields);
    putU32(out, imageSize);
    putU32(out, 2835); // 72 dots per inch, in dots per metre
    putU32(out, 2835);
    // Colours used and colours important are 0, which means the full table that is written.
    putU32(out, 0);
    putU32(out, 0);
    if (!defaultMasks) {
        putU32(out, m_redMask);
        putU32(out, m_greenMask);
        putU32(out, m_blueMask);
    }
    for (int i = 0; indexed && i < (1 << m_bitCount); ++i) {
        const QRgb c = i < m_palette.size() ? m_palette[i] : qRgb(0, 0, 0);
        out.append(char(qBlue(c)));
        out.append(char(qGreen(c)));
        out.append(char(qRed(c)));
        out.append('\0');
    }
    // Rows go out last first, since the height field above states bottom-up order.
    for (int row = m_height - 1; row >= 0; --row)
        out.append(m_bits.constData() + qsizetype(row) * m_stride, m_stride);
    return out;
}

void Bitmap::saveToFile(const QString& path) const {
    const QByteArray bytes = saveToBytes();
    // QSaveFile writes to a temporary file and replaces the target only on commit. A failure
    // before that leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Exception(QStringLiteral("Cannot write file \"%1\". %2").arg(path, file.errorString()));
}
