#pragma once

#include <QString>

namespace zarpine {

// Chooses the display before the application object exists. Notes place
// themselves and stay above or below other windows, which only X11 lets a
// program do: on a Wayland session the program runs through XWayland.
class SessionDisplay {
public:
    enum class Choice {
        AsConfigured, // the platform or display is named, or an X display is there
        XWayland,     // a Wayland session with a reachable X server: X11 is used
        None,         // no display the program can use
    };

    // Decides and, for XWayland, sets QT_QPA_PLATFORM to xcb. The program's
    // arguments may name the platform or the display themselves.
    static Choice Prepare(int argc, char** argv);
    // Why None: one message for the user.
    static QString NoDisplayText();

private:
    static bool XServerReachable();
};

} // namespace zarpine
