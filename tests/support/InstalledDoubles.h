#pragma once

#include "platform/NullDesktop.h"
#include "platform/RecordingShellOpen.h"
#include "platform/Services.h"

namespace zarpine::test {

// The desktop and shell doubles, in place of the program's services while
// the object lives.
class InstalledDoubles {
public:
    InstalledDoubles()
        : previousDesktop(Services::SetDesktop(&desktop)), previousShell(Services::SetShellOpen(&shell)) {}
    ~InstalledDoubles() {
        Services::SetDesktop(previousDesktop);
        Services::SetShellOpen(previousShell);
    }
    InstalledDoubles(const InstalledDoubles&) = delete;
    InstalledDoubles& operator=(const InstalledDoubles&) = delete;

    NullDesktop desktop;
    RecordingShellOpen shell;

private:
    IDesktop* previousDesktop;
    IShellOpen* previousShell;
};

} // namespace zarpine::test
