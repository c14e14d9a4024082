/*
 * Implements IShellOpen through the desktop's handlers and detached processes; each call returns
 * false on failure.
 */
#pragma once

#include "platform/IShellOpen.h"

namespace zarpine {

class DesktopShellOpen final : public IShellOpen {
public:
    bool OpenUrl(const QString& url) override;
    bool OpenDocument(const QString& path) override;
    bool RunExecutable(const QString& program, const QStringList& arguments) override;
};

} // namespace zarpine
