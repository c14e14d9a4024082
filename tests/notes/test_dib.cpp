// The picture object: BMP and JPEG in and out, fallback by content, bad files.
#include "notes/CBody.h"
#include "richtext/CDib.h"
#include "support/TempFolder.h"
#include "support/UnusualFile.h"

#include <QFileInfo>
#include <QPainter>

#include <gtest/gtest.h>

using zarpine::CBody;
using zarpine::CDib;
using zarpine::test::TempFolder;

namespace {

// Red follows x, green follows y and blue follows both, so swapped rows, columns or channels
// change the pixels. At the default 13 by 7 no channel wraps: the maxima are 228, 222 and 198. The
// odd width also forces row padding in a 24-bit bitmap.
QImage TestPicture(int width = 13, int height = 7) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 19 % 256, y * 37 % 256, (x + y) * 11 % 256));
    return image;
}

// Reads four bytes, lowest first. Each goes through uint8_t because a plain char may be signed and
// would smear its sign over the higher bits; the top byte is widened to 32 bits so that the shift
// by 24 cannot reach an int's sign bit. The caller must make sure at + 3 is inside the array.
std::uint32_t Le32(const QByteArray& d, int at) {
    return static_cast<std::uint8_t>(d[at]) | (static_cast<std::uint8_t>(d[at + 1]) << 8) |
           (static_cast<std::uint8_t>(d[at + 2]) << 16) |
           (static_cast<std::uint32_t>(static_cast<std::uint8_t>(d[at + 3])) << 24);
}

TEST(Dib, BmpIsWrittenInItsFileLayoutAndReadBack) {
    const QImage image = TestPicture();
    const QByteArray bmp = CDib::EncodeBmp(image);
    // Rows are padded to a multiple of four bytes: 13 pixels take 39 bytes, so each row ends in
    // one padding byte.
    const int stride = ((13 * 24 + 31) / 32) * 4; // 40
    // 14 + 40 + 280 = 334 bytes. This is an ASSERT because the checks below index fixed offsets.
    ASSERT_EQ(14 + 40 + stride * 7, bmp.size());
    EXPECT_EQ("BM", bmp.left(2));
    EXPECT_EQ(static_cast<std::uint32_t>(bmp.size()), Le32(bmp, 2));
    EXPECT_EQ(0u, Le32(bmp, 6));
    EXPECT_EQ(54u, Le32(bmp, 10));
    EXPECT_EQ(40u, Le32(bmp, 14));
    EXPECT_EQ(7u, Le32(bmp, 22)); // positive height: rows bottom-up
    // Pixels per metre, across and then down: 96 dots per inch / 0.0254 is about 3779.5, rounded
    // up.
    EXPECT_EQ(3780u, Le32(bmp, 38));
    EXPECT_EQ(3780u, Le32(bmp, 42));
    // The first row in the file is the picture's last row, blue first.
    EXPECT_EQ(static_cast<char>(qBlue(image.pixel(0, 6))), bmp[54]);
    EXPECT_EQ(image, CDib::DecodeBmp(bmp));
}

TEST(Dib, PalettePicturesKeepTheirColourTable) {
    QImage grey(5, 3, QImage::Format_Grayscale8);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            grey.setPixel(x, y, qRgb(x * 50, x * 50, x * 50));
    const QByteArray bmp = CDib::EncodeBmp(grey);
    EXPECT_EQ(8, bmp[28]);
    // The number of colours used; the table holds a full 256 entries although the picture shows
    // only five greys.
    EXPECT_EQ(256u, Le32(bmp, 46));
    // QImage equality also compares the format, so the grey source is converted to the RGB32 that
    // decoding returns.
    EXPECT_EQ(grey.convertToFormat(QImage::Format_RGB32), CDib::DecodeBmp(bmp));
}

TEST(Dib, JpegAtQualityHundredWithJfif96Dpi) {
    // Smooth ramps, up to 248 in red and 240 in green, keep the loss from JPEG compression small
    // enough for a tight limit.
    QImage image(32, 16, QImage::Format_RGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            image.setPixel(x, y, qRgb(x * 8, y * 16, 128));
    const QByteArray jpeg = CDib::EncodeJpeg(image);
    ASSERT_GT(jpeg.size(), 20);
    EXPECT_EQ(QByteArray("\xFF\xD8\xFF\xE0", 4), jpeg.left(4));
    // The identifier follows the two-byte start marker, the two-byte APP0 marker and a two-byte
    // length. The explicit size of 5 keeps the terminating zero in the comparison.
    EXPECT_EQ(QByteArray("JFIF\0", 5), jpeg.mid(6, 5));
    EXPECT_EQ(1, jpeg[13]);                                    // dots per inch
    EXPECT_EQ(QByteArray("\0\x60\0\x60", 4), jpeg.mid(14, 4)); // 96 × 96
    const QImage back = CDib::DecodeJpeg(jpeg);
    // Must hold before the loop, which reads both pictures at the same coordinates.
    ASSERT_EQ(image.size(), back.size());
    int worst = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            worst = std::max({worst, std::abs(qRed(image.pixel(x, y)) - qRed(back.pixel(x, y))),
                              std::abs(qGreen(image.pixel(x, y)) - qGreen(back.pixel(x, y)))});
    EXPECT_LE(worst, 8);
}

TEST(Dib, GreyPicturesAreOneComponentAndOtherPalettesAreRefused) {
    QImage grey(8, 8, QImage::Format_Grayscale8);
    grey.fill(128);
    const QByteArray jpeg = CDib::EncodeJpeg(grey);
    ASSERT_FALSE(jpeg.isEmpty());
    // FF C0 opens the baseline frame header. The component count is nine bytes on, after the
    // marker (2), length (2), precision (1), height (2) and width (2).
    const int sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    ASSERT_GT(sof, 0);
    EXPECT_EQ(1, jpeg[sof + 9]); // one component
    QImage palette(4, 4, QImage::Format_Indexed8);
    palette.setColorTable({qRgb(255, 0, 0), qRgb(0, 255, 0)});
    // For an indexed image the fill value is a table index, so this is solid green.
    palette.fill(1);
    EXPECT_TRUE(CDib::EncodeJpeg(palette).isEmpty());
    TempFolder folder;
    const QString path = folder.File(QStringLiteral("p.jpg"));
    // A refused encoding makes the write fail, yet the file is still created and left empty; the
    // next two checks pin that down.
    EXPECT_FALSE(CDib(palette).WriteJpegFile(path));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(0, QFileInfo(path).size());
}

TEST(Dib, FilesAreReadByNameAndThenByContent) {
    TempFolder folder;
    const QByteArray bmp = CDib::EncodeBmp(TestPicture());
    const QByteArray jpeg = CDib::EncodeJpeg(TestPicture());
    struct Case {
        const char* name;
        QByteArray bytes;
        bool reads;
    };
    // The extension has to be .bmp or .jpg in either case, but the content decides the format:
    // e.jpg holds a bitmap and f.bmp a JPEG, and both load. Good bytes under .png or .jpeg are
    // refused.
    const Case cases[] = {
        {"a.bmp", bmp, true},           {"b.BMP", bmp, true},    {"c.jpg", jpeg, true},
        {"d.JPG", jpeg, true},          {"e.jpg", bmp, true},    {"f.bmp", jpeg, true},
        {"g.png", bmp, false},          {"h.jpeg", jpeg, false}, {"i.jpg", "not a picture", false},
        {"j.bmp", QByteArray(), false},
    };
    for (const Case& c : cases) {
        const QString path = folder.Write(QString::fromLatin1(c.name), c.bytes);
        CDib dib;
        EXPECT_EQ(c.reads, dib.ReadFile(path)) << c.name;
        EXPECT_EQ(c.reads, dib.IsValid()) << c.name;
    }
    CDib dib;
    EXPECT_FALSE(dib.ReadFile(folder.File(QStringLiteral("missing.bmp"))));
}

// A background picture is any file the user names: a link to a picture is
// read; a pipe, a device, a folder or an oversized file is refused at once.
TEST(Dib, PicturesThatAreNotRegularFilesOrTooLargeAreRefusedAtOnce) {
    using zarpine::test::Unusual;
    TempFolder folder;
    const QString good = folder.Write(QStringLiteral("good.bmp"), CDib::EncodeBmp(TestPicture()));
    // Only the link loads, since it leads to the good bitmap written above.
    const std::pair<Unusual, bool> cases[] = {
        {Unusual::Pipe, false}, {Unusual::Device, false},   {Unusual::Folder, false},
        {Unusual::Link, true},  {Unusual::Oversize, false},
    };
    int n = 0;
    for (const auto& [kind, reads] : cases) {
        // Every name ends in .bmp, so a refusal cannot come from the extension; the counter keeps
        // the paths distinct.
        const QString path = folder.File(QStringLiteral("case%1.bmp").arg(++n));
        // The size passed is one byte over the limit, the smallest that counts as too large.
        ASSERT_TRUE(zarpine::test::MakeUnusual(kind, path, good, CDib::kMaxFileSize + 1));
        CDib dib;
        EXPECT_EQ(dib.ReadFile(path), reads) << zarpine::test::NameOf(kind);
        EXPECT_EQ(dib.IsValid(), reads) << zarpine::test::NameOf(kind);
    }
}

// Overwrites four bytes in little-endian order, the counterpart of Le32. The array is taken by
// value, so the caller's good bitmap stays intact for the next case.
QByteArray Patched(QByteArray bytes, int at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

TEST(Dib, BadBitmapsAreRefused) {
    const QByteArray good = CDib::EncodeBmp(TestPicture());
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // Each entry damages the same valid 334-byte bitmap. The extreme numbers probe the arithmetic:
    // width 0x7FFFFFFF overflows 32 bits once multiplied by the bytes per pixel, height 0x80000001
    // is a huge negative number when read as signed, and offset 0xFFFFFFF0 would wrap if a size
    // were added to it in 32 bits.
    const Case cases[] = {
        {"truncated pixels", good.left(good.size() - 1)},
        {"truncated header", good.left(20)},
        {"huge width", Patched(good, 18, 0x7FFFFFFF)},
        {"huge height", Patched(good, 22, 0x80000001)},
        {"zero width", Patched(good, 18, 0)},
        {"data offset past the end", Patched(good, 10, 0xFFFFFFF0)},
        {"data offset inside the header", Patched(good, 10, 4)},
        {"unknown header size", Patched(good, 14, 77)},
        {"run-length compression", Patched(good, 30, 1)},
        {"bits per pixel 7", Patched(good, 28, (1u << 16) | 7u)},
        {"not a bitmap", QByteArray("XX") + good.mid(2)},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(CDib::DecodeBmp(c.bytes).isNull()) << c.what;
    // A valid JPEG opening followed by nonsense, so the refusal has to come from the decoding and
    // not from the first bytes.
    EXPECT_TRUE(CDib::DecodeJpeg(QByteArray("\xFF\xD8\xFF\xE0garbage", 11)).isNull());
    // A cut-off JPEG shows what was decoded, or nothing; it never reads past the data.
    const QByteArray jpeg = CDib::EncodeJpeg(TestPicture());
    // Both outcomes are accepted, but a picture that does come back must have the full 13 by 7
    // size.
    const QImage half = CDib::DecodeJpeg(jpeg.left(jpeg.size() / 2));
    EXPECT_TRUE(half.isNull() || half.size() == QSize(13, 7));
}

TEST(Dib, BackgroundIsTheColourWithThePictureStretchedIntoTheBody) {
    // A single colour, so that stretching cannot blend in other shades at the checked pixels.
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(qRgb(0, 0, 255));
    QImage window(40, 30, QImage::Format_RGB32);
    // Black is neither the body colour nor the picture's, so a pixel left unpainted fails the
    // checks.
    window.fill(Qt::black);
    QPainter painter(&window);
    // The last argument puts the top of the body at row 10, so the 2 by 2 picture has to grow to
    // 40 by 30 - 10 = 20 pixels.
    CBody::PaintBackground(painter, window.rect(), window.size(), 0x0000FF00, CDib(picture), 10);
    // Painting is finished before the pixels are read back.
    painter.end();
    EXPECT_EQ(qRgb(0, 255, 0), window.pixel(5, 5));   // title area: the body colour
    EXPECT_EQ(qRgb(0, 0, 255), window.pixel(0, 10));  // picture from the top of the body
    EXPECT_EQ(qRgb(0, 0, 255), window.pixel(39, 29)); // to the bottom right corner
}

} // namespace
