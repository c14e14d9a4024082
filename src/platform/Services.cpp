#include "platform/Services.h"

#include "platform/DesktopShellOpen.h"
#include "platform/IniRegistry.h"

#include <atomic>

namespace zarpine {

namespace {
std::atomic<IRegistry*> registryOverride{nullptr};
std::atomic<IShellOpen*> shellOpenOverride{nullptr};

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

IRegistry* Services::SetRegistry(IRegistry* registry) {
    return registryOverride.exchange(registry);
}

IShellOpen* Services::SetShellOpen(IShellOpen* shellOpen) {
    return shellOpenOverride.exchange(shellOpen);
}

} // namespace zarpine
