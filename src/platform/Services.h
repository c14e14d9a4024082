#pragma once

#include "platform/IDesktop.h"
#include "platform/IHotKeys.h"
#include "platform/IPowerControl.h"
#include "platform/IRegistry.h"
#include "platform/IShellOpen.h"

#include <functional>

class QObject;

namespace zarpine {

class ISoundPlayer;

// The platform services in use. The program runs on the Linux ones; a test
// installs its doubles for its own duration with the setters.
class Services {
public:
    static IRegistry& Registry();
    static IShellOpen& ShellOpen();
    // The window manager: EWMH on X11, a desktop without foreign windows elsewhere.
    static IDesktop& Desktop();
    // Each returns the previous service; nullptr restores the default.
    static IRegistry* SetRegistry(IRegistry* registry);
    static IShellOpen* SetShellOpen(IShellOpen* shellOpen);
    static IDesktop* SetDesktop(IDesktop* desktop);
    // Global hot keys: key grabs on X11, none elsewhere (made with the
    // application, which owns them).
    static IHotKeys& HotKeys();
    static IHotKeys* SetHotKeys(IHotKeys* hotKeys);

    // Switching the computer off: logind on the system bus.
    static IPowerControl& Power();
    static IPowerControl* SetPower(IPowerControl* power);
    // A new sound player for one owner (each alarm stops only its own sound).
    using SoundFactory = std::function<ISoundPlayer*(QObject* parent)>;
    static ISoundPlayer* NewSoundPlayer(QObject* parent);
    // An empty factory restores the default; returns the previous one.
    static SoundFactory SetSoundFactory(SoundFactory factory);
};

} // namespace zarpine
