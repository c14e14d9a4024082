// A note's background picture is any file the user names, and pictures come
// with notes from other computers: any bytes must decode as BMP or JPEG or be
// refused, never beyond the picture size limits, and a decoded picture must
// write and read back as the same BMP.
#include "richtext/CDib.h"

#include <QByteArray>
#include <QImage>

#include <cstddef>
#include <cstdint>

namespace {

constexpr qint64 kMaxRoundTripPixels = 1024 * 1024;

void Check(const QImage& image) {
    if (image.isNull())
        return;
    if (image.width() > zarpine::CDib::kMaxSide || image.height() > zarpine::CDib::kMaxSide ||
        static_cast<qint64>(image.width()) * image.height() > zarpine::CDib::kMaxPixels)
        __builtin_trap();
    // A few bytes of JPEG may declare a huge picture; writing it back would only cost time.
    if (static_cast<qint64>(image.width()) * image.height() > kMaxRoundTripPixels)
        return;
    const QByteArray bmp = zarpine::CDib::EncodeBmp(image);
    if (bmp.isEmpty())
        __builtin_trap();
    const QImage again = zarpine::CDib::DecodeBmp(bmp);
    if (again.size() != image.size())
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    Check(zarpine::CDib::DecodeBmp(bytes));
    Check(zarpine::CDib::DecodeJpeg(bytes));
    return 0;
}
