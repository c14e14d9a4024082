#pragma once

#include <QString>

namespace zarpine {

class IRegistry;

// Where the data files lie, and the version file that tells whether the
// databases were written by this version of the program.
class DataFolder {
public:
    enum class Result { Failure, VersionUnchanged, VersionChanged };

    static constexpr int kVersionMajor = 9;
    static constexpr int kVersionMinor = 3;

    explicit DataFolder(IRegistry& registry);

    // Resolves the folders, reads the version file and, after a version
    // change, sets the old databases aside.
    Result PrepareDataFolder();
    // Writes "###<version>###1###".
    bool WriteVersionFile() const;
    // The running program's notes database moved: the folder and its files follow.
    void UseDatabase(const QString& path);

    QString dataFolder;
    QString notesDbPath;
    QString perUserDataFolder;
    QString perUserNotesDbPath;
    QString addressBookPath;
    QString versionFilePath;
    QString programVersion;
    // What the version file said, for the set-aside names.
    QString recordedVersion;
    QString recordedFlag;

private:
    // The address book and version file of dataFolder.
    void PlaceFiles();
    void ReadVersionFile(bool& ok);
    bool SetAside(const QString& path, const QString& kind, const QString& stamp) const;

    IRegistry& registry;
};

} // namespace zarpine
