/*
 * Copies database files to a new place and tells the user about failures. CopyToNewPath reads the
 * source into memory, writes it out and compares the result with what it read; CopyForSwitch
 * copies file to file and first sets an existing target aside. Both treat a target that already is
 * the source as done, and both ask before replacing another file. Neither removes the source, so
 * the caller decides what happens to it from the returned path or flag.
 */
#include "users/DatabasePlace.h"

#include "platform/DurableFile.h"
#include "platform/FileReader.h"
#include "platform/PictureIds.h"
#include "platform/UserMessages.h"
#include "storage/DatabaseBackup.h"
#include "storage/FileCipher.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

namespace zarpine {

namespace {

const QString kWrongPath = QStringLiteral("Wrong Dat path.");
const QString kIncorrectName = QStringLiteral("Incorrect filename.");
const QString kCannotOverwrite = QStringLiteral("Can't overwrite file.");
const QString kFileExists = QStringLiteral("File already exists");

// Writes bytes whole to target; the errno of a failure, 0 on success.
int WriteWhole(const QString& target, const QByteArray& bytes, DurableFile::Existing existing) {
    DurableFile file(target);
    // The chain stops at the first failure, so Commit is reached only when all bytes were written.
    if (file.Open() && file.Write(bytes.constData(), static_cast<std::size_t>(bytes.size())) &&
        file.Commit(existing))
        return 0;
    // Translated into an errno so that callers have one scale to test; CopyToNewPath shows it as
    // "Incorrect filename.".
    if (file.LastFailure() == DurableFile::Failure::NotRegularFile)
        return EISDIR;
    // A failure without an errno becomes EIO, because returning 0 would be taken for success.
    return file.Error() != 0 ? file.Error() : EIO;
}

// Whether target now holds exactly these bytes.
bool ReadsBack(const QString& target, const QByteArray& bytes) {
    QByteArray written;
    return FileReader::ReadWholeFile(target, FileCipher::kMaxDataFileBytes, written) ==
               FileReader::Whole::Read &&
           written == bytes;
}

} // namespace

std::optional<QString> DatabasePlace::CopyToNewPath(const QString& from, const QString& fieldText) const {
    if (fieldText.trimmed().isEmpty()) {
        ShowError(kWrongPath);
        return std::nullopt;
    }
    // Relative input is resolved against the working directory and dot segments are folded:
    // "/data/x/../notes.dat" becomes "/data/notes.dat".
    const QString full = QDir::cleanPath(QFileInfo(fieldText).absoluteFilePath());
    const QFileInfo target(full);
    const QString name = target.fileName();
    // The trailing slash is looked for in the typed text because cleanPath has removed it from the
    // full path: "/data/new/" would otherwise pass as a file called "new".
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        fieldText.endsWith(QLatin1Char('/')) || target.isDir()) {
        ShowError(kIncorrectName);
        return std::nullopt;
    }
    // The folder has to exist already; it is not created here.
    if (!QFileInfo(target.absolutePath()).isDir()) {
        ShowError(kWrongPath);
        return std::nullopt;
    }
    // The same file under another name: nothing moves, and nothing may be removed.
    if (SameFile(from, full))
        return full;

    // The whole source is in memory before the target is touched, so an unreadable source changes
    // nothing there.
    QByteArray bytes;
    FileReader source(from);
    const FileReader::Whole read = source.ReadAll(FileCipher::kMaxDataFileBytes, bytes);
    if (read != FileReader::Whole::Read) {
        // Only a Failed read carries an errno. The other unsuccessful outcomes have none and are
        // reported as EINVAL.
        if (read == FileReader::Whole::Failed && source.Error() == ENOENT)
            ShowError(kWrongPath);
        else
            ShowSystemError(read == FileReader::Whole::Failed ? source.Error() : EINVAL);
        return std::nullopt;
    }

    if (DurableFile::Exists(full)) {
        if (!AskOverwrite(QStringLiteral("Do you want to overwrite it?")))
            return std::nullopt;
        // The read-back runs only after a successful write, and either failure gives the same
        // message.
        if (WriteWhole(full, bytes, DurableFile::Existing::Replace) != 0 || !ReadsBack(full, bytes)) {
            ShowError(kCannotOverwrite);
            return std::nullopt;
        }
        return full;
    }
    // Keep: a file that appeared meanwhile is not replaced unasked.
    const int error = WriteWhole(full, bytes, DurableFile::Existing::Keep);
    // Errors are grouped by what the user can correct: first the folder, then the file name.
    // Whatever remains is shown as a number.
    if (error == ENOENT || error == ENOTDIR)
        ShowError(kWrongPath);
    else if (error == EINVAL || error == ENAMETOOLONG || error == EISDIR)
        ShowError(kIncorrectName);
    else if (error != 0)
        ShowSystemError(error);
    else if (!ReadsBack(full, bytes)) {
        // A copy that does not read back is no database; the old one stays in use.
        QFile::remove(full);
        ShowSystemError(EIO);
    } else
        return full;
    return std::nullopt;
}

bool DatabasePlace::CopyForSwitch(const QString& from, const QString& to, Kind kind,
                                  const QString& programVersion, const QDateTime& localTime) const {
    if (!DurableFile::Exists(to)) {
        // A missing source leaves nothing to carry over; the program saves there later.
        DurableFile::Copy(from, to, DurableFile::Existing::Keep);
        // True here means that the user did not refuse, not that a file now exists at the target:
        // the result of the copy above is not looked at.
        return true;
    }
    if (SameFile(from, to))
        return true;
    if (!AskOverwrite(QStringLiteral("Do you want to overwrite %1 with your current DAT file?").arg(to)))
        return false;
    // The kept copy goes into the target's own folder. It is made with Keep, so an earlier copy of
    // the same name is not overwritten, and the replacement below starts only once it has
    // succeeded.
    const QString kept =
        QDir(QFileInfo(to).absolutePath()).filePath(KeptCopyName(kind, programVersion, localTime));
    // Without its kept copy the file is not replaced: it would be lost.
    if (!DurableFile::Copy(to, kept, DurableFile::Existing::Keep) ||
        !DurableFile::Copy(from, to, DurableFile::Existing::Replace)) {
        ShowError(kCannotOverwrite);
        return false;
    }
    return true;
}

QString DatabasePlace::KeptCopyName(Kind kind, const QString& programVersion, const QDateTime& localTime) {
    // The two prefixes differ in punctuation as well, "copy_" against "copy-", so code that
    // searches for kept copies has to allow for both.
    const QString prefix =
        kind == Kind::Notes ? QStringLiteral("copy_zarpine_") : QStringLiteral("copy-addrbook_");
    return prefix + programVersion + QLatin1Char('_') + DatabaseBackup::TimeStamp(localTime) +
           QStringLiteral(".dat");
}

bool DatabasePlace::SameFile(const QString& a, const QString& b) {
    // Symbolic links are resolved, so a link and its target count as one file. The result is empty
    // for a missing file, and the check below keeps two missing files from comparing equal.
    const QString first = QFileInfo(a).canonicalFilePath();
    return !first.isEmpty() && first == QFileInfo(b).canonicalFilePath();
}

void DatabasePlace::ShowError(const QString& text) const {
    UserMessages::ShowMessage(owner, QStringLiteral("Error"), QString(), text, picture::kExclamation);
}

void DatabasePlace::ShowSystemError(int error) const {
    // The number is shown in hexadecimal: EIO, which is 5, appears as 0x5 and EINVAL, 22, as 0x16.
    ShowError(QStringLiteral("Unknow error 0x%1").arg(QString::number(error, 16).toUpper()));
}

bool DatabasePlace::AskOverwrite(const QString& text) const {
    return UserMessages::AskYesNo(owner, QStringLiteral("Warning"), kFileExists, text, picture::kQuestion);
}

} // namespace zarpine
