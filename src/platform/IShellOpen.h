#pragma once

#include <QString>
#include <QStringList>

namespace zarpine {

// The shell's "open" verb: web addresses and documents go to the desktop's
// handler; executables are started directly with an argument list, never
// through a shell, so no part of a name or argument is interpreted.
class IShellOpen {
public:
    IShellOpen() = default;
    IShellOpen(const IShellOpen&) = delete;
    IShellOpen& operator=(const IShellOpen&) = delete;
    virtual ~IShellOpen() = default;

    virtual bool OpenUrl(const QString& url) = 0;
    // A local file: an executable file is started, anything else opened by the desktop.
    virtual bool OpenDocument(const QString& path) = 0;
    // Whether OpenDocument starts the path as a program: an existing file, or
    // a link to one, that its owner may execute.
    static bool IsProgram(const QString& path);
    virtual bool RunExecutable(const QString& program, const QStringList& arguments) = 0;
};

} // namespace zarpine
