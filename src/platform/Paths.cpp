/*
 * Works out folder locations from the environment on each call, with nothing cached. The data and
 * configuration folders fall back to fixed places when a variable is unset or relative. The
 * runtime folder falls back to a per-user name in the temporary folder, which is returned only
 * after MakePrivateFolder has accepted it. The remaining functions split and join path text
 * without touching the disk.
 */
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace zarpine {

namespace {

QString EnvOr(const char* name, const QString& fallback) {
    const QString value = qEnvironmentVariable(name);
    // XDG: relative paths are invalid and must be ignored.
    return (!value.isEmpty() && QDir::isAbsolutePath(value)) ? value : fallback;
}

} // namespace

QString Paths::DataHome() {
    return EnvOr("XDG_DATA_HOME", QDir::homePath() + QStringLiteral("/.local/share"));
}

QString Paths::ConfigHome() {
    return EnvOr("XDG_CONFIG_HOME", QDir::homePath() + QStringLiteral("/.config"));
}

QStringList Paths::ConfigDirs() {
    QStringList dirs;
    const QString value = qEnvironmentVariable("XDG_CONFIG_DIRS");
    for (const QString& dir : value.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        // Relative entries are dropped one by one; the default is used only when none is left.
        if (QDir::isAbsolutePath(dir))
            dirs << dir;
    }
    if (dirs.isEmpty())
        dirs << QStringLiteral("/etc/xdg");
    return dirs;
}

QString Paths::ProgramFolder() {
    // Qt knows the program's folder only once the application object exists, so an earlier call
    // gets the current folder.
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
}

QString Paths::RuntimeFolder(QString* why) {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && QDir(runtime).exists())
        return runtime;
    // The temporary folder is shared: another user may have made this name first.
    const QString fallback = QDir::tempPath() + QStringLiteral("/zarpine-") + QString::number(::getuid());
    QString reason;
    if (MakePrivateFolder(fallback, reason))
        return fallback;
    if (why)
        *why = reason;
    return {};
}

bool Paths::MakePrivateFolder(const QString& path, QString& why) {
    const QByteArray name = QFile::encodeName(path);
    // An existing entry is no error yet: it goes on to the same checks as a new folder. The mode
    // is given to mkdir itself, so the folder is at no moment open to others.
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) {
        why = QStringLiteral("The folder %1 cannot be created: %2.")
                  .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    // lstat: a link is refused, never followed.
    struct stat info {};
    const char* fault = nullptr;
    // The first failing check names the fault. For the last one, mode 0750 & 077 leaves 050, so
    // the folder is refused, while 0700 leaves 0.
    if (::lstat(name.constData(), &info) != 0)
        fault = "cannot be examined";
    else if (S_ISLNK(info.st_mode))
        fault = "is a symbolic link";
    else if (!S_ISDIR(info.st_mode))
        fault = "is not a folder";
    else if (info.st_uid != ::getuid())
        fault = "belongs to another user";
    else if ((info.st_mode & 077) != 0)
        fault = "is open to other users";
    if (!fault)
        return true;
    why = QStringLiteral("The folder %1 %2, so it cannot hold the program's lock. Remove it, or set "
                         "XDG_RUNTIME_DIR to a folder of your own.")
              .arg(path, QString::fromLatin1(fault));
    return false;
}

QString Paths::Join(const QString& folder, const QString& name) {
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

QString Paths::FileNameOf(const QString& path) {
    // Without a separator both searches give -1, and mid(0) returns the whole path. For
    // "a\b/c.txt" the cut is 3, giving "c.txt".
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

QString Paths::FolderOf(const QString& path) {
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    // The separator itself is left out, so "/a" gives an empty folder, just as "a" does.
    return cut < 0 ? QString() : path.left(cut);
}

} // namespace zarpine
