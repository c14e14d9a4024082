#pragma once

#include <QString>
#include <QTemporaryDir>

namespace zarpine::test {

// A fresh folder for one test, with the XDG variables pointed into it so that
// the program's paths all lie inside; the old values come back afterwards.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    QString Path() const { return dir.path(); }
    QString File(const QString& name) const { return dir.filePath(name); }
    // Writes bytes to a file below the folder (creating its folders); returns its path.
    QString Write(const QString& name, const QByteArray& bytes) const;
    static QByteArray Read(const QString& path);

private:
    QTemporaryDir dir;
    QList<QPair<QByteArray, QByteArray>> saved;
};

// Path of a file below tests/data.
QString DataFile(const QString& name);

} // namespace zarpine::test
