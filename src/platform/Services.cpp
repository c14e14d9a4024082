#include "platform/Services.h"

#include "platform/DesktopShellOpen.h"
#include "platform/IniRegistry.h"
#include "platform/NullDesktop.h"
#include "platform/X11Desktop.h"

#include <atomic>

namespace zarpine {

namespace {
std::atomic<IRegistry*> registryOverride{nullptr};
std::atomic<IShellOpen*> shellOpenOverride{nullptr};
std::atomic<IDesktop*> desktopOverride{nullptr};

template <typename Service, typename Default> Service& Current(std::atomic<Service*>& override) {
    static Default fallback;
    Service* s = override.load();
    return s ? *s : fallback;
}
} // namespace

IRegistry& Services::Registry() {
    return Current<IRegistry, IniRegistry>(registryOverride);
}

IShellOpen& Services::ShellOpen() {
    return Current<IShellOpen, DesktopShellOpen>(shellOpenOverride);
}

IDesktop& Services::Desktop() {
    if (IDesktop* d = desktopOverride.load())
        return *d;
    // Chosen once the GUI exists: X11 only on the xcb platform.
    static X11Desktop x11;
    static NullDesktop none;
    static const bool useX11 = X11Desktop::Available();
    return useX11 ? static_cast<IDesktop&>(x11) : none;
}

IDesktop* Services::SetDesktop(IDesktop* desktop) {
    return desktopOverride.exchange(desktop);
}

IRegistry* Services::SetRegistry(IRegistry* registry) {
    return registryOverride.exchange(registry);
}

IShellOpen* Services::SetShellOpen(IShellOpen* shellOpen) {
    return shellOpenOverride.exchange(shellOpen);
}

} // namespace zarpine
