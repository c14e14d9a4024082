#pragma once

#include "platform/IShellOpen.h"

namespace zarpine {

// Test double: remembers what would have been opened and started.
class RecordingShellOpen final : public IShellOpen {
public:
    bool OpenUrl(const QString& url) override;
    bool OpenDocument(const QString& path) override;
    bool RunExecutable(const QString& program, const QStringList& arguments) override;

    QStringList opened;  // URLs and documents, in order
    QStringList started; // programs, each followed by its arguments joined with '\n'
    bool result = true;
};

} // namespace zarpine
