#pragma once

#include <QString>

namespace zarpine {

// Where the program finds its folders. Every location comes from the XDG
// variables, so tests point them at a temporary folder.
class Paths {
public:
    // $XDG_DATA_HOME, or ~/.local/share.
    static QString DataHome();
    // $XDG_CONFIG_HOME, or ~/.config.
    static QString ConfigHome();
    // $XDG_CONFIG_DIRS split at ':', or /etc/xdg.
    static QStringList ConfigDirs();
    // The roaming application-data folder: DataHome().
    static QString ApplicationData() { return DataHome(); }
    // Folder of the running program file.
    static QString ProgramFolder();
    // $XDG_RUNTIME_DIR, or the private folder "zarpine-<uid>" below the
    // temporary folder. Empty, with the reason in why, when that folder
    // cannot be trusted.
    static QString RuntimeFolder(QString* why = nullptr);
    // Creates a folder that only its owner can open, or checks the one that is
    // there: a real folder (no link) of this user, closed to everyone else.
    // False, with the reason in why, otherwise.
    static bool MakePrivateFolder(const QString& path, QString& why);
    // Joins two path pieces with the platform separator.
    static QString Join(const QString& folder, const QString& name);
    // The name after the last '/' or '\', so names from a Windows copy show well.
    static QString FileNameOf(const QString& path);
    // The folder part before the last '/' or '\'; empty when there is none.
    static QString FolderOf(const QString& path);
};

} // namespace zarpine
