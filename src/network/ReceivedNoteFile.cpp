#include "network/ReceivedNoteFile.h"

#include "network/WireFormat.h"
#include "platform/Paths.h"

#include <QFile>
#include <QFileInfo>

namespace zarpine {

std::int32_t ReceivedNoteFile::ReceiveNumber(const QDateTime& localTime) {
    const QString digits = localTime.toString(QStringLiteral("yyyyMMddHHmmss"));
    const quint64 wide = digits.toULongLong();
    // The 14 digits do not fit in 32 bits: they wrap, as they always have.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(wide & 0xFFFFFFFFu));
}

QString ReceivedNoteFile::FileName(std::int32_t number) {
    return QStringLiteral("temp%1.dat").arg(number);
}

QString ReceivedNoteFile::PathOf(const QString& folder, std::int32_t number) {
    return Paths::Join(folder, FileName(number));
}

bool ReceivedNoteFile::Write(const QString& folder, std::int32_t& number, std::string_view noteFile) {
    const std::size_t whole = noteFile.size() - noteFile.size() % WireFormat::kFilePiece;
    std::uint32_t candidate = static_cast<std::uint32_t>(number);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt, ++candidate) {
        const auto tried = static_cast<std::int32_t>(candidate);
        QFile file(PathOf(folder, tried));
        // NewOnly creates with O_EXCL: a file of that name, or a link planted
        // there, is never opened or followed.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                       QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            const QFileInfo taken(file.fileName());
            if (taken.exists() || taken.isSymLink())
                continue;
            return false;
        }
        bool ok = true;
        for (std::size_t at = 0; ok && at < whole; at += WireFormat::kFilePiece)
            ok = file.write(noteFile.data() + at, WireFormat::kFilePiece) ==
                 static_cast<qint64>(WireFormat::kFilePiece);
        ok = ok && file.flush();
        file.close();
        if (!ok) {
            file.remove();
            return false;
        }
        number = tried;
        return true;
    }
    return false;
}

} // namespace zarpine
