/*
 * Settles which display Qt will use by looking at the environment, the arguments and a trial X
 * connection. Prepare has to run before the application object is constructed, because Qt reads
 * QT_QPA_PLATFORM at that point.
 */
#include "platform/SessionDisplay.h"

#include <QByteArray>

#ifdef ZARPINE_WITH_X11
#include <xcb/xcb.h>
#endif

namespace zarpine {

SessionDisplay::Choice SessionDisplay::Prepare(int argc, char** argv) {
    // An explicit choice wins without any probing, even if no X server answers.
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return Choice::AsConfigured;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "-platform" || arg == "-display" || arg == "--platform" || arg == "--display")
            return Choice::AsConfigured;
    }
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    // Tested before the session type, so a Wayland session without XWayland ends as None.
    if (!XServerReachable())
        return Choice::None;
    if (!wayland)
        return Choice::AsConfigured;
    qputenv("QT_QPA_PLATFORM", "xcb");
    return Choice::XWayland;
}

// Reads the environment again when called; an unset DISPLAY is shown as empty quotes.
QString SessionDisplay::NoDisplayText() {
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return QStringLiteral(
            "Zarpine needs X11: notes place themselves and stay above or below other windows, which "
            "Wayland does not let programs do. This Wayland session has no XWayland (no reachable X "
            "display). Install and enable XWayland, or log in to an X11 session.");
    return QStringLiteral(
               "Zarpine needs a graphical display, and no X display can be reached (DISPLAY is \"%1\"). "
               "Start it in a desktop session, or on a virtual display with: xvfb-run -a zarpine")
        .arg(QString::fromLocal8Bit(qgetenv("DISPLAY")));
}

bool SessionDisplay::XServerReachable() {
#ifdef ZARPINE_WITH_X11
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    // With a null name xcb takes the display from DISPLAY. A failed attempt still returns a
    // connection object that carries the error, so it too must be disconnected to free it.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool reachable = connection && xcb_connection_has_error(connection) == 0;
    if (connection)
        xcb_disconnect(connection);
    return reachable;
#else
    // Without xcb only the variable can be checked, not whether a server answers.
    return !qEnvironmentVariableIsEmpty("DISPLAY");
#endif
}

} // namespace zarpine
