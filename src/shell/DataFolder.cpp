#include "shell/DataFolder.h"

#include "platform/DurableFile.h"
#include "platform/FileReader.h"
#include "platform/IRegistry.h"
#include "platform/Paths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zarpine {

namespace {

const QString kUnknownVersion = QStringLiteral("unknown");
const QString kUnknownFlag = QStringLiteral("-");
const QString kMarks = QStringLiteral("###");
// The version line is short; a larger file is not a version file.
constexpr qint64 kMaxVersionFile = 4096;

// Creates a folder unless one of that name exists; owner-only when new.
bool EnsureFolder(const QString& path) {
    if (QFileInfo(path).isDir())
        return true;
    return QDir().mkdir(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) ||
           QFileInfo(path).isDir();
}

// Copies over an existing file, then removes the source.
bool MoveAside(const QString& from, const QString& to) {
    return DurableFile::Copy(from, to) && QFile::remove(from);
}

// A piece of a file name may not lead out of the folder.
bool IsNamePart(const QString& piece) {
    return !piece.contains(QLatin1Char('/')) && !piece.contains(QLatin1Char('\\')) &&
           !piece.contains(QChar());
}

} // namespace

DataFolder::DataFolder(IRegistry& reg) : registry(reg) {}

void DataFolder::PlaceFiles() {
    addressBookPath = Paths::Join(dataFolder, QStringLiteral("addrbook.dat"));
    versionFilePath = Paths::Join(dataFolder, QStringLiteral("version.dat"));
}

void DataFolder::UseDatabase(const QString& path) {
    notesDbPath = path;
    dataFolder = Paths::FolderOf(path);
    PlaceFiles();
}

DataFolder::Result DataFolder::PrepareDataFolder() {
    // Step 1: the per-user folder below the roaming application data.
    const QString kestrane = Paths::Join(Paths::ApplicationData(), QStringLiteral("Kestrane"));
    const QString zrp = Paths::Join(kestrane, QStringLiteral("Zrp"));
    if (!QDir().mkpath(Paths::ApplicationData()) || !EnsureFolder(kestrane) || !EnsureFolder(zrp))
        return Result::Failure;
    perUserDataFolder = dataFolder = zrp;
    perUserNotesDbPath = notesDbPath = Paths::Join(dataFolder, QStringLiteral("sticker.dat"));

    // Step 2: the shared database, when the installation chose it.
    const auto database = registry.ReadString(RegistryScope::Machine, kZarpineVersionKey, kDatabaseValue);
    const auto datPath = registry.ReadString(RegistryScope::Machine, kZarpineKey, kDatPathValue);
    if (database && *database == QStringLiteral("0") && datPath && !datPath->isEmpty()) {
        notesDbPath = *datPath;
        dataFolder = Paths::FolderOf(*datPath);
        if (dataFolder.isEmpty())
            return Result::Failure;
    }

    // Step 3.
    PlaceFiles();
    programVersion = QStringLiteral("%1.%2").arg(kVersionMajor).arg(kVersionMinor);

    // Steps 4 and 5.
    bool ok = true;
    ReadVersionFile(ok);
    if (!ok)
        return Result::Failure;
    if (recordedVersion == programVersion)
        return Result::VersionUnchanged;

    // Step 6: set the old databases aside.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd--HH-mm-ss"));
    if (!SetAside(notesDbPath, QStringLiteral("zarpine"), stamp) ||
        !SetAside(addressBookPath, QStringLiteral("addrbook"), stamp))
        return Result::Failure;
    return Result::VersionChanged;
}

void DataFolder::ReadVersionFile(bool& ok) {
    recordedVersion = kUnknownVersion;
    recordedFlag = kUnknownFlag;
    // A link there (even a dangling one) is no file of ours: it counts as present and unusable.
    if (!DurableFile::Exists(versionFilePath))
        return;
    // Opened for writing too, as the version file always was; a pipe, a device,
    // a link or an overlong file fails the start and nothing is set aside.
    FileReader file(versionFilePath, FileReader::Links::Refuse, FileReader::Access::ReadWrite);
    QByteArray bytes;
    if (file.ReadAll(kMaxVersionFile, bytes) != FileReader::Whole::Read) {
        ok = false;
        return;
    }
    const qsizetype end = bytes.indexOf('\n');
    const QString line = QString::fromUtf8(end < 0 ? bytes : bytes.left(end)).trimmed();
    if (line.size() < 13 || !line.startsWith(kMarks) || !line.endsWith(kMarks))
        return;
    const QString inner = line.mid(3, line.size() - 6);
    const QString version = inner.left(inner.indexOf(QLatin1Char('#')));
    // The names built from these must stay inside the data folder.
    const QChar flag = inner.back();
    if (!IsNamePart(version) || !IsNamePart(flag))
        return;
    recordedVersion = version;
    recordedFlag = flag;
}

bool DataFolder::SetAside(const QString& path, const QString& kind, const QString& stamp) const {
    if (!QFileInfo::exists(path))
        return true;
    const QString name =
        QStringLiteral("old_v_%1_%2_%3_%4.dat").arg(recordedVersion, kind, recordedFlag, stamp);
    return MoveAside(path, Paths::Join(dataFolder, name));
}

bool DataFolder::WriteVersionFile() const {
    // Replaced whole, never truncated in place: an empty version file would set
    // the whole database aside at the next start.
    const QByteArray line = (kMarks + programVersion + kMarks + QLatin1Char('1') + kMarks).toUtf8();
    return DurableFile::WriteWhole(versionFilePath, line);
}

} // namespace zarpine
