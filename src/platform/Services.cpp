/*
 * Holds the platform services shared by the whole process. A getter looks at its override first
 * and otherwise returns a default built on first use, while a setter swaps the override and hands
 * back the old pointer so that the caller can restore it. Installed services are not owned here,
 * so they must outlive their installation. Sound players are made anew for each request, through a
 * replaceable factory guarded by a mutex.
 */
#include "platform/Services.h"

#include "platform/DesktopShellOpen.h"
#include "platform/IniRegistry.h"
#include "platform/LogindPowerControl.h"
#include "platform/NullDesktop.h"
#include "platform/NullHotKeys.h"
#include "platform/PortalHotKeys.h"
#include "platform/WaveSound.h"
#include "platform/X11Desktop.h"
#include "platform/X11HotKeys.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>

#include <atomic>
#include <mutex>

namespace zarpine {

namespace {
std::atomic<IRegistry*> registryOverride{nullptr};
std::atomic<IShellOpen*> shellOpenOverride{nullptr};
std::atomic<IDesktop*> desktopOverride{nullptr};
std::atomic<IHotKeys*> hotKeysOverride{nullptr};
std::atomic<IPowerControl*> powerOverride{nullptr};
std::mutex soundMutex;
Services::SoundFactory soundFactory;

// The static is one object per pair of types and is built on the first call, even while an
// override is installed, because its declaration runs before the load.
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
    // Checked before the statics below, so an installed desktop keeps the X11 one from being
    // constructed.
    if (IDesktop* d = desktopOverride.load())
        return *d;
    // Chosen once the GUI exists: X11 only on the xcb platform.
    static X11Desktop x11;
    static NullDesktop none;
    // Evaluated once; later calls keep the first answer.
    static const bool useX11 = X11Desktop::Available();
    return useX11 ? static_cast<IDesktop&>(x11) : none;
}

IDesktop* Services::SetDesktop(IDesktop* desktop) {
    return desktopOverride.exchange(desktop);
}

IHotKeys& Services::HotKeys() {
    if (IHotKeys* h = hotKeysOverride.load())
        return *h;
    // Made once the GUI exists and owned by the application, so the grabs go
    // while the connection to the display is still there.
    static QPointer<IHotKeys> chosen;
    // The QPointer turns null when the application deletes its child, so a call under a new
    // application object chooses again instead of using a dangling pointer.
    if (!chosen) {
        // A Wayland session runs the program through XWayland, whose key
        // grabs see only keys meant for X windows: there the portal decides.
        const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
                             QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
        // Must come before the X11 test: with WAYLAND_DISPLAY set and Qt on xcb, X11 may be
        // available as well.
        if (wayland)
            chosen = PortalHotKeys::PortalPresent() ? static_cast<IHotKeys*>(new PortalHotKeys)
                                                    : new NullHotKeys(false);
        else if (X11Desktop::Available())
            chosen = new X11HotKeys;
        else
            chosen = new NullHotKeys(false);
        chosen->setParent(QCoreApplication::instance());
    }
    return *chosen;
}

IHotKeys* Services::SetHotKeys(IHotKeys* hotKeys) {
    return hotKeysOverride.exchange(hotKeys);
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
        // Only the copy is made under the lock. The factory runs after it is released, so it may
        // itself call SetSoundFactory without a deadlock.
        const std::lock_guard lock(soundMutex);
        factory = soundFactory;
    }
    return factory ? factory(parent) : new WaveSound(parent);
}

Services::SoundFactory Services::SetSoundFactory(SoundFactory factory) {
    const std::lock_guard lock(soundMutex);
    // After the swap the parameter holds the previous factory, which is empty if the default was
    // in use.
    std::swap(soundFactory, factory);
    return factory;
}

} // namespace zarpine
