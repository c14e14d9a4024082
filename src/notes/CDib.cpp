/*
 * Reads BMP and JPEG files into a QImage, draws it, takes a picture of a widget and writes either
 * format back. A read picks the decoder by extension, then tries the other one on the same bytes,
 * and image is replaced only when one succeeds. JPEG goes through libjpeg, whose errors jump back
 * into DecodeJpegInto or EncodeJpegInto; BMP headers, masks and rows are handled here byte by
 * byte. The decoders report failure as a null image and the encoders as an empty array, which the
 * callers test.
 */
#include "notes/CDib.h"

#include "platform/FileReader.h"

#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" {
#include <jpeglib.h>
}

namespace zarpine::notes {

namespace {

constexpr int kDotsPerInch = 96;
constexpr std::uint32_t kPixelsPerMetre = 3780; // 96 dots per inch, rounded
constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;

// ---- JPEG through libjpeg: errors jump back to the caller instead of exiting.

struct JpegError {
    // Must stay the first member: info->err points to it, and the handlers cast that pointer back
    // to the whole JpegError.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg does not expect error_exit to return, so this jumps to the setjmp of the running decode
// or encode, which then returns false.
void OnJpegError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// Replaces the libjpeg default that prints messages to stderr.
void OnJpegMessage(j_common_ptr) {}

// Only pointers live in the frames that setjmp returns to, so nothing is clobbered.
bool DecodeJpegInto(jpeg_decompress_struct* info, const QByteArray* data, QImage* out,
                    std::vector<unsigned char>* row) {
    // Passed first with 0, then again with 1 if libjpeg reports an error further down. It has to
    // come before jpeg_create_decompress, as that call can already fail.
    if (setjmp(reinterpret_cast<JpegError*>(info->err)->jump) != 0)
        return false;
    jpeg_create_decompress(info);
    jpeg_mem_src(info, reinterpret_cast<const unsigned char*>(data->constData()),
                 static_cast<unsigned long>(data->size()));
    if (jpeg_read_header(info, TRUE) != JPEG_HEADER_OK)
        return false;
    const qint64 width = info->image_width;
    const qint64 height = info->image_height;
    // The size comes from the file, so it is checked before the image is allocated from it.
    if (width <= 0 || height <= 0 || width > CDib::kMaxSide || height > CDib::kMaxSide ||
        width * height > CDib::kMaxPixels)
        return false;
    // libjpeg turns YCCK into CMYK but not into RGB, so both are read as CMYK and mixed to RGB
    // below. The rest, grey included, is requested as RGB.
    const bool cmyk = info->jpeg_color_space == JCS_CMYK || info->jpeg_color_space == JCS_YCCK;
    info->out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(info);
    const int components = info->output_components;
    // The loop reads p[0] to p[2], and p[3] for CMYK, so another count would misread the row.
    if ((cmyk && components != 4) || (!cmyk && components != 3))
        return false;
    *out = QImage(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
    if (out->isNull())
        return false;
    row->resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(components));
    while (info->output_scanline < info->output_height) {
        JSAMPROW rows[1] = {row->data()};
        // Taken before the read, because jpeg_read_scanlines advances output_scanline.
        const int y = static_cast<int>(info->output_scanline);
        if (jpeg_read_scanlines(info, rows, 1) != 1)
            return false;
        auto* line = reinterpret_cast<QRgb*>(out->scanLine(y));
        const unsigned char* p = row->data();
        for (qint64 x = 0; x < width; ++x, p += components) {
            if (cmyk) {
                // Adobe writes CMYK inverted: the values are already 255 - ink.
                const int k = p[3];
                // Each colour is scaled by the black channel: p[0] = 200 with k = 128 gives 200 *
                // 128 / 255 = 100, while k = 255 leaves it at 200.
                line[x] = qRgb(p[0] * k / 255, p[1] * k / 255, p[2] * k / 255);
            } else {
                line[x] = qRgb(p[0], p[1], p[2]);
            }
        }
    }
    jpeg_finish_decompress(info);
    return true;
}

bool EncodeJpegInto(jpeg_compress_struct* info, const QImage* image, bool grey, unsigned char** buffer,
                    unsigned long* size, std::vector<unsigned char>* row) {
    // As in decoding, the jump point is set before the first call that can fail; the caller
    // destroys info on both outcomes.
    if (setjmp(reinterpret_cast<JpegError*>(info->err)->jump) != 0)
        return false;
    jpeg_create_compress(info);
    jpeg_mem_dest(info, buffer, size);
    info->image_width = static_cast<JDIMENSION>(image->width());
    info->image_height = static_cast<JDIMENSION>(image->height());
    info->input_components = grey ? 1 : 3;
    info->in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on in_color_space, so that is set before this call. Quality and density
    // come after it, or they would be overwritten.
    jpeg_set_defaults(info);
    jpeg_set_quality(info, 100, TRUE);
    info->write_JFIF_header = TRUE;
    info->density_unit = 1; // dots per inch
    info->X_density = kDotsPerInch;
    info->Y_density = kDotsPerInch;
    jpeg_start_compress(info, TRUE);
    row->resize(static_cast<std::size_t>(image->width()) * (grey ? 1u : 3u));
    while (info->next_scanline < info->image_height) {
        const int y = static_cast<int>(info->next_scanline);
        if (grey) {
            // Copies just width bytes: QImage pads its rows to a multiple of 4, while libjpeg
            // takes them packed.
            std::memcpy(row->data(), image->constScanLine(y), row->size());
        } else {
            const auto* line = reinterpret_cast<const QRgb*>(image->constScanLine(y));
            unsigned char* p = row->data();
            for (int x = 0; x < image->width(); ++x) {
                *p++ = static_cast<unsigned char>(qRed(line[x]));
                *p++ = static_cast<unsigned char>(qGreen(line[x]));
                *p++ = static_cast<unsigned char>(qBlue(line[x]));
            }
        }
        JSAMPROW rows[1] = {row->data()};
        jpeg_write_scanlines(info, rows, 1);
    }
    jpeg_finish_compress(info);
    return true;
}

// Tells whether a pixel's byte is itself the grey level. An Indexed8 table qualifies when entry i
// is (i, i, i), whatever its length; a reversed ramp does not, although its colours are grey too.
bool IsGreyRamp(const QImage& image) {
    if (image.format() == QImage::Format_Grayscale8)
        return true;
    if (image.format() != QImage::Format_Indexed8)
        return false;
    const QList<QRgb> table = image.colorTable();
    for (qsizetype i = 0; i < table.size(); ++i) {
        if (qRed(table[i]) != i || qGreen(table[i]) != i || qBlue(table[i]) != i)
            return false;
    }
    return true;
}

// ---- BMP: little-endian fields read with bounds checks.

std::uint32_t U16(const QByteArray& d, qint64 at) {
    // char may be signed, so each byte passes through unsigned char; otherwise 0xFF would fill the
    // upper bits with ones. The caller must have checked that at + 1 lies inside the array, or at
    // + 3 for U32.
    return static_cast<std::uint32_t>(static_cast<unsigned char>(d[at])) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(d[at + 1])) << 8);
}

std::uint32_t U32(const QByteArray& d, qint64 at) {
    return U16(d, at) | (U16(d, at + 2) << 16);
}

// One colour channel of a 16- or 32-bit pixel. The mask 0x7C00 gives shift 10 and bits 5.
struct Mask {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    explicit Mask(std::uint32_t m = 0) : mask(m) {
        // Zero has no set bit to stop the shift loop; bits stays 0 and Value then returns 0.
        if (m == 0)
            return;
        while (((m >> shift) & 1u) == 0)
            ++shift;
        while (shift + bits < 32 && ((m >> (shift + bits)) & 1u) != 0)
            ++bits;
    }

    int Value(std::uint32_t pixel) const {
        if (bits == 0)
            return 0;
        const std::uint32_t v = (pixel & mask) >> shift;
        // Shifting a 32-bit value by 32 is undefined, hence the separate case for a full mask.
        const std::uint32_t max = bits >= 32 ? 0xFFFFFFFFu : ((1u << bits) - 1);
        // Scales to 0..255 with rounding: for 5 bits max is 31, and v = 16 gives (4080 + 15) / 31
        // = 132. The product needs 64 bits when the mask is wide.
        return static_cast<int>((static_cast<std::uint64_t>(v) * 255 + max / 2) / max);
    }
};

// Writes the low byte first whatever the host's byte order, as BMP fields require.
void PutU16(QByteArray& out, std::uint32_t v) {
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>((v >> 8) & 0xFF));
}

void PutU32(QByteArray& out, std::uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

QByteArray ReadWholeFile(const QString& path) {
    QByteArray bytes;
    FileReader::ReadWholeFile(path, CDib::kMaxFileSize, bytes);
    return bytes;
}

bool WriteWholeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // An empty array means that the encoder failed, so it counts as a failure here too.
    return file.write(bytes) == bytes.size() && !bytes.isEmpty();
}

bool EndsWith(const QString& path, const char* extension) {
    return path.endsWith(QLatin1String(extension), Qt::CaseInsensitive);
}

} // namespace

CDib::CDib(QImage picture) : image(std::move(picture)) {}

bool CDib::ReadFile(const QString& path) {
    // The extension decides which decoder goes first. A path with neither ending is refused before
    // the file is opened.
    if (EndsWith(path, ".jpg"))
        return ReadJpegFile(path);
    if (EndsWith(path, ".bmp"))
        return ReadBmpFile(path);
    return false;
}

bool CDib::ReadJpegFile(const QString& path) {
    return ReadAs(path, Kind::Jpeg);
}

bool CDib::ReadBmpFile(const QString& path) {
    return ReadAs(path, Kind::Bmp);
}

bool CDib::ReadAs(const QString& path, Kind first) {
    const QByteArray data = ReadWholeFile(path);
    if (data.isEmpty())
        return false;
    QImage decoded = first == Kind::Jpeg ? DecodeJpeg(data) : DecodeBmp(data);
    // A file with the wrong extension still loads: a JPEG named .bmp fails the "BM" test in
    // DecodeBmp and is then decoded as JPEG.
    if (decoded.isNull())
        decoded = first == Kind::Jpeg ? DecodeBmp(data) : DecodeJpeg(data);
    if (decoded.isNull())
        return false;
    image = std::move(decoded);
    return true;
}

QImage CDib::DecodeJpeg(const QByteArray& data) {
    // FF D8 opens a JPEG stream, so other data is turned away before libjpeg is set up.
    if (data.size() < 4 || static_cast<unsigned char>(data[0]) != 0xFF ||
        static_cast<unsigned char>(data[1]) != 0xD8 || data.size() > kMaxFileSize)
        return {};
    jpeg_decompress_struct info{};
    JpegError error{};
    // jpeg_std_error fills the handler table, so the two replacements must follow it. info.err
    // must be set before jpeg_create_decompress, which keeps it.
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = OnJpegError;
    error.manager.output_message = OnJpegMessage;
    // Kept in this frame and passed by pointer: a longjmp runs no destructors in the frames it
    // leaves, but these two are destroyed normally on return.
    QImage out;
    std::vector<unsigned char> row;
    const bool ok = DecodeJpegInto(&info, &data, &out, &row);
    // Runs after success and failure alike to release libjpeg's memory. When ok is false, a
    // half-filled out is dropped.
    jpeg_destroy_decompress(&info);
    return ok ? out : QImage();
}

QImage CDib::DecodeBmp(const QByteArray& d) {
    const qint64 size = d.size();
    // 14 + 12 = 26 bytes are the least that a file with the shortest header can have, and they
    // cover the two fields read next.
    if (size < kFileHeaderSize + 12 || d[0] != 'B' || d[1] != 'M')
        return {};
    const qint64 offBits = U32(d, 10);
    const qint64 headerSize = U32(d, 14);
    // The header size selects the layout: 12 has 16-bit sides and 3-byte palette entries, the
    // others share the field positions of the 40-byte header.
    if (headerSize != 12 && headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 64 &&
        headerSize != 108 && headerSize != 124)
        return {};
    if (kFileHeaderSize + headerSize > size)
        return {};
    qint64 width = 0;
    qint64 height = 0;
    std::uint32_t planes = 0;
    std::uint32_t bpp = 0;
    std::uint32_t compression = kBiRgb;
    qint64 colorsUsed = 0;
    int paletteEntrySize = 4;
    if (headerSize == 12) {
        width = U16(d, 18);
        height = U16(d, 20);
        planes = U16(d, 22);
        bpp = U16(d, 24);
        paletteEntrySize = 3;
    } else {
        // The cast to a signed 32-bit value comes before widening, so a stored 0xFFFFFFFE is read
        // as -2 and not as 4294967294.
        width = static_cast<std::int32_t>(U32(d, 18));
        height = static_cast<std::int32_t>(U32(d, 22));
        planes = U16(d, 26);
        bpp = U16(d, 28);
        compression = U32(d, 30);
        colorsUsed = U32(d, 46);
    }
    // Remembered before the sign is dropped: a negative height means that the top row is stored
    // first.
    const bool topDown = height < 0;
    height = height < 0 ? -height : height;
    if (planes != 1 || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        width * height > kMaxPixels)
        return {};
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return {};
    if (!(compression == kBiRgb || (compression == kBiBitfields && (bpp == 16 || bpp == 32))))
        return {}; // run-length and embedded pictures are not read

    Mask red, green, blue;
    if (bpp == 16 || bpp == 32) {
        if (compression == kBiBitfields) {
            const qint64 maskAt = kFileHeaderSize + kInfoHeaderSize; // after the 40-byte part of any header
            // With a 40-byte header the masks lie behind it, so the earlier header check does not
            // cover them.
            if (maskAt + 12 > size)
                return {};
            red = Mask(U32(d, maskAt));
            green = Mask(U32(d, maskAt + 4));
            blue = Mask(U32(d, maskAt + 8));
        } else if (bpp == 16) {
            // Without masks, a 16-bit pixel holds 5 bits per colour and its top bit is ignored.
            red = Mask(0x7C00);
            green = Mask(0x03E0);
            blue = Mask(0x001F);
        } else {
            red = Mask(0x00FF0000);
            green = Mask(0x0000FF00);
            blue = Mask(0x000000FF);
        }
    }

    QList<QRgb> palette;
    if (bpp <= 8) {
        const qint64 maxColors = qint64{1} << bpp;
        // A count of 0 stands for the full table, and a larger one is cut to what bpp can address,
        // such as 16 entries for 4 bits.
        const qint64 count = colorsUsed > 0 ? std::min(colorsUsed, maxColors) : maxColors;
        qint64 at = kFileHeaderSize + headerSize + (compression == kBiBitfields && headerSize == 40 ? 12 : 0);
        // Stops at the end of the file and at the start of the pixels, so a cut-off table yields a
        // shorter palette instead of an error. Indexes beyond it are painted black below.
        for (qint64 i = 0; i < count && at + paletteEntrySize <= size && at + paletteEntrySize <= offBits;
             ++i, at += paletteEntrySize) {
            palette.append(qRgb(static_cast<unsigned char>(d[at + 2]), static_cast<unsigned char>(d[at + 1]),
                                static_cast<unsigned char>(d[at])));
        }
        if (palette.isEmpty())
            return {};
    }

    // Rows are padded to 4 bytes: 5 pixels of 24 bits make 120 bits, and (120 + 31) / 32 * 4 = 16
    // bytes for 15 in use.
    const qint64 stride = ((width * bpp + 31) / 32) * 4;
    // Keeps the row loop inside the data. offBits is compared with size first, so size - offBits
    // is not negative when it is used.
    if (offBits < kFileHeaderSize + headerSize || offBits > size || stride * height > size - offBits)
        return {};

    QImage out(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
    if (out.isNull())
        return {};
    const auto* bytes = reinterpret_cast<const unsigned char*>(d.constData());
    for (qint64 row = 0; row < height; ++row) {
        const unsigned char* src = bytes + offBits + row * stride;
        // In a bottom-up picture of 10 rows, stored row 0 goes to y = 9.
        const int y = static_cast<int>(topDown ? row : height - 1 - row);
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (qint64 x = 0; x < width; ++x) {
            switch (bpp) {
            case 1:
            case 4:
            case 8: {
                const qint64 bit = x * bpp;
                const unsigned byte = src[bit / 8];
                // The leftmost pixel sits in the highest bits. For bpp 4 and x = 3, bit is 12, so
                // byte 1 is shifted by 8 - 4 - 4 = 0 and its low half is taken.
                const unsigned shift = static_cast<unsigned>(8 - bpp - bit % 8);
                const unsigned index = (byte >> shift) & ((1u << bpp) - 1);
                line[x] = index < static_cast<unsigned>(palette.size()) ? palette[index] : qRgb(0, 0, 0);
                break;
            }
            case 16: {
                const std::uint32_t v = src[x * 2] | (std::uint32_t{src[x * 2 + 1]} << 8);
                line[x] = qRgb(red.Value(v), green.Value(v), blue.Value(v));
                break;
            }
            case 24:
                line[x] = qRgb(src[x * 3 + 2], src[x * 3 + 1], src[x * 3]);
                break;
            // Only 32 bits remain here, as bpp was checked above. qRgb makes the pixel opaque, so
            // a stored alpha has no effect.
            default: {
                const unsigned char* p = src + x * 4;
                const std::uint32_t v = p[0] | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
                                        (std::uint32_t{p[3]} << 24);
                line[x] = qRgb(red.Value(v), green.Value(v), blue.Value(v));
                break;
            }
            }
        }
    }
    return out;
}

// Stretches the whole image over target without keeping its proportions. Smoothing is off, so
// pixels stay hard-edged, and save and restore give the caller its own hint back.
void CDib::Draw(QPainter& painter, const QRect& target) const {
    if (image.isNull() || target.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(target, image);
    painter.restore();
}

CDib CDib::FromWindow(QWidget* window) {
    if (window == nullptr)
        return {};
    // grab() renders the widget with its children; RGB32 then drops any transparency.
    return CDib(window->grab().toImage().convertToFormat(QImage::Format_RGB32));
}

QByteArray CDib::EncodeJpeg(const QImage& source) {
    if (source.isNull())
        return {};
    // Asked of source, because the conversion below discards the colour table.
    const bool grey = IsGreyRamp(source);
    if (!grey && source.format() == QImage::Format_Indexed8)
        return {}; // a palette picture that is not a grey ramp cannot be written as JPEG
    const QImage image = source.convertToFormat(grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    jpeg_compress_struct info{};
    JpegError error{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = OnJpegError;
    error.manager.output_message = OnJpegMessage;
    // A null buffer and a zero size make jpeg_mem_dest allocate the output with malloc, which is
    // why it is released with free and not delete.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    std::vector<unsigned char> row;
    const bool ok = EncodeJpegInto(&info, &image, grey, &buffer, &size, &row);
    jpeg_destroy_compress(&info);
    QByteArray out;
    // QByteArray copies the bytes, so out does not depend on buffer once that is released.
    if (ok && buffer != nullptr)
        out = QByteArray(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
    std::free(buffer);
    return out;
}

// Indexed and grey pictures are written with 8 bits and a palette, others with 24 bits and no
// alpha. The result is empty for a null image or for a file too large for its header.
QByteArray CDib::EncodeBmp(const QImage& source) {
    if (source.isNull())
        return {};
    const bool palette =
        source.format() == QImage::Format_Indexed8 || source.format() == QImage::Format_Grayscale8;
    const QImage image = palette ? source.convertToFormat(QImage::Format_Indexed8,
                                                          source.format() == QImage::Format_Indexed8
                                                              ? source.colorTable()
                                                              : [] {
                                                                    // Entry i is (i, i, i), so a grey level serves
                                                                    // unchanged as its own index.
                                                                    QList<QRgb> ramp;
                                                                    for (int i = 0; i < 256; ++i)
                                                                        ramp.append(qRgb(i, i, i));
                                                                    return ramp;
                                                                }())
                                 : source.convertToFormat(QImage::Format_RGB32);
    const std::uint32_t bpp = palette ? 8 : 24;
    const QList<QRgb> table = palette ? image.colorTable() : QList<QRgb>();
    const qint64 width = image.width();
    const qint64 height = image.height();
    const qint64 stride = ((width * bpp + 31) / 32) * 4;
    // The pixels follow the palette directly: offset is 54 for 24 bits and 54 + 256 * 4 = 1078 for
    // a full palette.
    const qint64 offset = kFileHeaderSize + kInfoHeaderSize + table.size() * 4;
    const qint64 fileSize = offset + stride * height;
    // The header stores the size in 32 bits, where a larger one would wrap around.
    if (fileSize > 0xFFFFFFFFLL)
        return {};
    QByteArray out;
    out.reserve(static_cast<qsizetype>(fileSize));
    out.append("BM", 2);
    // The order and width of these calls are the file layout: 14 bytes up to the offset, then 40
    // for the info header. Adding or dropping one shifts what follows and makes offset wrong.
    PutU32(out, static_cast<std::uint32_t>(fileSize));
    PutU16(out, 0);
    PutU16(out, 0);
    PutU32(out, static_cast<std::uint32_t>(offset));
    PutU32(out, kInfoHeaderSize);
    PutU32(out, static_cast<std::uint32_t>(width));
    PutU32(out, static_cast<std::uint32_t>(height)); // positive: rows bottom-up
    PutU16(out, 1);
    PutU16(out, bpp);
    PutU32(out, kBiRgb);
    PutU32(out, static_cast<std::uint32_t>(stride * height));
    PutU32(out, kPixelsPerMetre);
    PutU32(out, kPixelsPerMetre);
    PutU32(out, static_cast<std::uint32_t>(table.size()));
    PutU32(out, 0);
    for (const QRgb c : table) {
        out.append(static_cast<char>(qBlue(c)));
        out.append(static_cast<char>(qGreen(c)));
        out.append(static_cast<char>(qRed(c)));
        // Palette entries behind a 40-byte header take 4 bytes, the last of them reserved.
        out.append('\0');
    }
    // One buffer serves each row in turn. The loop overwrites only pixel bytes, so the padding at
    // its end stays zero.
    QByteArray row(static_cast<qsizetype>(stride), '\0');
    for (qint64 y = height - 1; y >= 0; --y) {
        const uchar* line = image.constScanLine(static_cast<int>(y));
        if (palette) {
            std::memcpy(row.data(), line, static_cast<std::size_t>(width));
        } else {
            const auto* pixels = reinterpret_cast<const QRgb*>(line);
            for (qint64 x = 0; x < width; ++x) {
                row[x * 3] = static_cast<char>(qBlue(pixels[x]));
                row[x * 3 + 1] = static_cast<char>(qGreen(pixels[x]));
                row[x * 3 + 2] = static_cast<char>(qRed(pixels[x]));
            }
        }
        out.append(row);
    }
    return out;
}

bool CDib::WriteJpegFile(const QString& path) const {
    // A null image or a failed encoding arrives as an empty array, which WriteWholeFile answers
    // with false.
    return WriteWholeFile(path, EncodeJpeg(image));
}

bool CDib::WriteBmpFile(const QString& path) const {
    return WriteWholeFile(path, EncodeBmp(image));
}

} // namespace zarpine::notes
