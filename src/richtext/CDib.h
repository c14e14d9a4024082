#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

class QPainter;
class QRect;

namespace zarpine {

// The picture object: a device-independent bitmap kept in memory. It reads BMP
// and JPEG files (trying the other format by content when the named one does
// not decode), draws itself stretched and writes BMP and JPEG (quality 100)
// files. Every header is checked against the data and the size limits before
// anything is allocated. A window's image is taken by the window's owner and
// handed in as a QImage, so pictures need no widgets.
class CDib {
public:
    // Pictures larger than this are refused (64 megapixels, 256 MB of pixels).
    static constexpr qint64 kMaxPixels = 64LL * 1024 * 1024;
    static constexpr int kMaxSide = 32768;
    static constexpr qint64 kMaxFileSize = 256LL * 1024 * 1024;

    CDib() = default;
    explicit CDib(QImage image);

    bool IsValid() const { return !image.isNull(); }
    const QImage& Image() const { return image; }

    // By the name: ".jpg" reads JPEG, ".bmp" reads BMP (any case); other names are not read.
    bool ReadFile(const QString& path);
    bool ReadJpegFile(const QString& path);
    bool ReadBmpFile(const QString& path);

    static QImage DecodeJpeg(const QByteArray& data);
    static QImage DecodeBmp(const QByteArray& data);

    // Stretched into the rectangle, pixels repeated or dropped (no smoothing).
    void Draw(QPainter& painter, const QRect& target) const;

    // Baseline JPEG, quality 100, JFIF at 96 dots per inch; RGB, or one grey
    // component for grey pictures. Empty when the picture cannot be written.
    static QByteArray EncodeJpeg(const QImage& image);
    // Uncompressed Windows bitmap: 24 bits, or 8 bits with a colour table for
    // palette pictures; rows bottom-up padded to 4 bytes; 3780 pixels per metre.
    static QByteArray EncodeBmp(const QImage& image);

    bool WriteJpegFile(const QString& path) const;
    bool WriteBmpFile(const QString& path) const;

private:
    enum class Kind { Jpeg, Bmp };
    bool ReadAs(const QString& path, Kind first);

    QImage image;
};

} // namespace zarpine
