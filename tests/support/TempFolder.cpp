/*
 * Points the process's XDG variables at subfolders of a temporary folder while an object lives,
 * and gives tests small helpers for files there and for the shared test data.
 */
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zarpine::test {

namespace {
const char* const kVariables[] = {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_RUNTIME_DIR"};
}

TempFolder::TempFolder() {
    for (const char* name : kVariables) {
        // The old value is saved before qputenv replaces it, since the destructor has no other
        // source for it.
        saved.append({name, qgetenv(name)});
        const QString sub = dir.filePath(QString::fromLatin1(name).toLower());
        QDir().mkpath(sub);
        // The XDG rules want the runtime folder open to its owner alone, mode 0700; the other
        // folders simply get the same.
        QFile::setPermissions(sub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv(name, sub.toUtf8());
    }
}

TempFolder::~TempFolder() {
    for (const auto& [name, value] : saved)
        qputenv(name.constData(), value);
}

QString TempFolder::Write(const QString& name, const QByteArray& bytes) const {
    const QString path = dir.filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
    return path;
}

QByteArray TempFolder::Read(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads the same as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString DataFile(const QString& name) {
    QString root = qEnvironmentVariable("ZARPINE_TEST_DATA");
    if (root.isEmpty())
        root = QStringLiteral(ZARPINE_SOURCE_DIR "/tests/data");
    return root + QLatin1Char('/') + name;
}

} // namespace zarpine::test
