#include "platform/Services.h"

#include "platform/DesktopShellOpen.h"
#include "platform/IniRegistry.h"
#include "platform/LogindPowerControl.h"
#include "platform/NullDesktop.h"
#include "platform/WaveSound.h"
#include "platform/X11Desktop.h"

#include <mutex>

#include <atomic>

namespace zarpine {

namespace {
std::atomic<IRegistry*> registryOverride{nullptr};
std::atomic<IShellOpen*> shellOpenOverride{nullptr};
std::atomic<IDesktop*> desktopOverride{nullptr};
std::atomic<IPowerControl*> powerOverride{nullptr};
std::mutex soundMutex;
Services::SoundFactory soundFactory;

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

IPowerControl& Services::Power() {
    return Current<IPowerControl, LogindPowerControl>(powerOverride);
}

IPowerControl* Services::SetPower(IPowerControl* power) {
    return powerOverride.exchange(power);
}

ISoundPlayer* Services::NewSoundPlayer(QObject* parent) {
    SoundFactory factory;
    {
        const std::lock_guard lock(soundMutex);
        factory = soundFactory;
    }
    return factory ? factory(parent) : new WaveSound(parent);
}

Services::SoundFactory Services::SetSoundFactory(SoundFactory factory) {
    const std::lock_guard lock(soundMutex);
    std::swap(soundFactory, factory);
    return factory;
}

} // namespace zarpine
