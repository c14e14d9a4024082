#include "platform/RecordingShellOpen.h"

namespace zarpine {

bool RecordingShellOpen::OpenUrl(const QString& url) {
    opened << url;
    return result;
}

bool RecordingShellOpen::OpenDocument(const QString& path) {
    // As the desktop's: a program is started, anything else opened.
    if (IsProgram(path))
        return RunExecutable(path, {});
    opened << path;
    return result;
}

bool RecordingShellOpen::RunExecutable(const QString& program, const QStringList& arguments) {
    started << program + QLatin1Char('\n') + arguments.join(QLatin1Char('\n'));
    return result;
}

} // namespace zarpine
