#include "network/ReceivedNoteFile.h"

#include "network/WireFormat.h"
#include "platform/DurableFile.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace zarpine {

namespace {

// A name in use, even by a link that points nowhere.
bool Taken(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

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

QString ReceivedNoteFile::UnfinishedPathOf(const QString& folder, std::int32_t number) {
    return PathOf(folder, number) + QString::fromLatin1(kUnfinishedSuffix);
}

bool ReceivedNoteFile::Write(const QString& folder, std::int32_t& number, std::string_view noteFile) {
    const std::size_t whole = noteFile.size() - noteFile.size() % WireFormat::kFilePiece;
    std::uint32_t candidate = static_cast<std::uint32_t>(number);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt, ++candidate) {
        const auto tried = static_cast<std::int32_t>(candidate);
        const QString target = PathOf(folder, tried);
        if (Taken(target))
            continue;
        // A new owner-only file beside the name, never through a link, given the
        // name only when complete and only while the name is still free.
        DurableFile file(target);
        bool ok = file.Open();
        for (std::size_t at = 0; ok && at < whole; at += WireFormat::kFilePiece)
            ok = file.Write(noteFile.data() + at, WireFormat::kFilePiece);
        if (ok && file.Commit(DurableFile::Existing::Keep)) {
            number = tried;
            return true;
        }
        // Only a name taken in the meantime is worth another number.
        if (!Taken(target))
            return false;
    }
    return false;
}

std::vector<std::int32_t> ReceivedNoteFile::CollectWaiting(const QString& folder) {
    const QDir dir(folder);
    const QString unfinished = QString::fromLatin1(kUnfinishedSuffix);
    for (const QString& name : dir.entryList({QStringLiteral("temp*.dat") + unfinished + QLatin1Char('*')},
                                             QDir::Files | QDir::System))
        QFile::remove(dir.filePath(name));
    static const QRegularExpression pattern(QStringLiteral("^temp(-?[0-9]{1,10})\\.dat$"));
    std::vector<std::int32_t> numbers;
    // Oldest first, the order in which they arrived.
    for (const QFileInfo& info :
         dir.entryInfoList({QStringLiteral("temp*.dat")}, QDir::Files, QDir::Time | QDir::Reversed)) {
        const QRegularExpressionMatch match = pattern.match(info.fileName());
        if (!match.hasMatch() || info.isSymLink())
            continue;
        bool ok = false;
        const int number = match.captured(1).toInt(&ok);
        if (ok && FileName(number) == info.fileName())
            numbers.push_back(number);
    }
    return numbers;
}

} // namespace zarpine
