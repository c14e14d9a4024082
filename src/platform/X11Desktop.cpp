/*
 * Talks to the X server and the window manager over Qt's own connection: it reads window titles,
 * asks for a window to be kept above or below the others and reports changes of the active window.
 * The constructor asks for property events on the root window and installs the event filter; a
 * matching event queues ReportActiveWindow, which reads the new value and emits
 * ActiveWindowChanged. Requests that need an answer block until the server replies. Built without
 * ZARPINE_WITH_X11, the methods do nothing or return false, 0 or an empty list.
 */
#include "platform/X11Desktop.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>

#ifdef ZARPINE_WITH_X11
#include "platform/XcbConnection.h"

#include <cstring>
#endif

namespace zarpine {

#ifdef ZARPINE_WITH_X11
namespace {

using xcb::Connection;
using xcb::Reply;
using xcb::Root;

// Serves as two limits: the property request counts 32-bit units, so it fetches up to 255 * 4 =
// 1020 bytes, and the decoded title is then cut to 255 UTF-16 units.
constexpr int kMaxTitle = 255;
// Also in 32-bit units, which here means one per window id; windows further down the list are left
// out.
constexpr uint32_t kMaxClients = 4096;

} // namespace
#endif

X11Desktop::X11Desktop() {
#ifdef ZARPINE_WITH_X11
    if (!Available())
        return;
    xcb_connection_t* c = Connection();
    const xcb_window_t root = Root(c);
    activeWindowAtom = Atom("_NET_ACTIVE_WINDOW");
    // The root's property changes, added to the events Qt already asks for there.
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, root), nullptr), &std::free);
    if (!attributes)
        return;
    // Setting the event mask replaces this client's whole mask on the window, and Qt is the same
    // client. The bits already there are therefore kept, or Qt would lose its own root window
    // events.
    if (!(attributes->your_event_mask & XCB_EVENT_MASK_PROPERTY_CHANGE)) {
        const uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(c);
    }
    QCoreApplication::instance()->installNativeEventFilter(this);
#endif
}

X11Desktop::~X11Desktop() = default;

bool X11Desktop::Available() {
#ifdef ZARPINE_WITH_X11
    return QGuiApplication::platformName() == QStringLiteral("xcb") && Connection();
#else
    return false;
#endif
}

uint32_t X11Desktop::Atom(const char* name) {
#ifdef ZARPINE_WITH_X11
    xcb_connection_t* c = Connection();
    // The 0 lets the server create a name it does not know yet, so XCB_ATOM_NONE comes back only
    // when the request itself fails.
    const auto cookie = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name);
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookie, nullptr), &std::free);
    return reply ? reply->atom : uint32_t{XCB_ATOM_NONE};
#else
    (void)name;
    return 0;
#endif
}

QStringList X11Desktop::VisibleWindowTitles() {
    QStringList titles;
#ifdef ZARPINE_WITH_X11
    xcb_connection_t* c = Connection();
    if (!c)
        return titles;
    const xcb_window_t root = Root(c);
    const uint32_t clientList = Atom("_NET_CLIENT_LIST");
    const uint32_t netName = Atom("_NET_WM_NAME");
    const uint32_t utf8 = Atom("UTF8_STRING");
    Reply<xcb_get_property_reply_t> list(
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, clientList, XCB_ATOM_WINDOW, 0, kMaxClients),
                               nullptr),
        &std::free);
    if (!list)
        return titles;
    // The length is in bytes: 12 bytes hold 3 window ids. A missing property, or one of another
    // type, has length 0 and the loop does not run.
    const int count = xcb_get_property_value_length(list.get()) / static_cast<int>(sizeof(xcb_window_t));
    const auto* windows = static_cast<const xcb_window_t*>(xcb_get_property_value(list.get()));
    for (int i = 0; i < count; ++i) {
        Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, windows[i]), nullptr),
            &std::free);
        // A window can vanish after the list was read; its reply is then null and it is skipped
        // like one that is not viewable.
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
            continue;
        QString title;
        // The UTF-8 name is tried first; WM_NAME, accepted in any type, is asked for only when
        // that is missing or empty.
        for (const auto& [atom, type] :
             {std::pair{netName, utf8}, std::pair{uint32_t{XCB_ATOM_WM_NAME}, uint32_t{XCB_ATOM_ANY}}}) {
            Reply<xcb_get_property_reply_t> name(
                xcb_get_property_reply(c, xcb_get_property(c, 0, windows[i], atom, type, 0, kMaxTitle),
                                       nullptr),
                &std::free);
            if (name && xcb_get_property_value_length(name.get()) > 0) {
                const auto* text = static_cast<const char*>(xcb_get_property_value(name.get()));
                title = QString::fromUtf8(text, xcb_get_property_value_length(name.get())).left(kMaxTitle);
                break;
            }
        }
        if (!title.isEmpty() && title != QStringLiteral("Program Manager") && !titles.contains(title))
            titles << title;
    }
#endif
    return titles;
}

// Returns false even for the event it acts on, so Qt still handles root property changes itself.
bool X11Desktop::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
#ifdef ZARPINE_WITH_X11
    if (activeWindowAtom == XCB_ATOM_NONE || eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks events sent by another client; it is masked off so that those match
    // too.
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
    if (notify->atom == activeWindowAtom && notify->window == Root(Connection()))
        // Read once the event has been handled, not inside Qt's dispatch.
        QMetaObject::invokeMethod(
            this, [this] { ReportActiveWindow(); }, Qt::QueuedConnection);
#else
    (void)eventType;
    (void)message;
#endif
    return false;
}

void X11Desktop::ReportActiveWindow() {
#ifdef ZARPINE_WITH_X11
    xcb_connection_t* c = Connection();
    if (!c)
        return;
    const xcb_window_t root = Root(c);
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, activeWindowAtom, XCB_ATOM_WINDOW, 0, 1),
                               nullptr),
        &std::free);
    // Stays XCB_WINDOW_NONE when the property is missing or malformed, and listeners are then told
    // 0.
    xcb_window_t active = XCB_WINDOW_NONE;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply.get()) >= 4)
        active = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
    Q_EMIT ActiveWindowChanged(static_cast<WId>(active));
#endif
}

void X11Desktop::SetWindowLevel(QWindow* window, WindowLevel level) {
#ifdef ZARPINE_WITH_X11
    xcb_connection_t* c = Connection();
    if (!c || !window)
        return;
    const xcb_window_t root = Root(c);
    const uint32_t state = Atom("_NET_WM_STATE");
    const uint32_t above = Atom("_NET_WM_STATE_ABOVE");
    const uint32_t below = Atom("_NET_WM_STATE_BELOW");
    // _NET_WM_STATE client messages: 0 remove, 1 add; source 1 is a normal application.
    auto send = [&](uint32_t action, uint32_t atom) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = static_cast<xcb_window_t>(window->winId());
        event.type = state;
        event.data.data32[0] = action;
        event.data.data32[1] = atom;
        event.data.data32[3] = 1;
        // A message to the root with these two masks reaches the window manager, which owns the
        // state of mapped windows.
        xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
    };
    // Both states are sent every time, so a former level is cleared: Above adds "above" and
    // removes "below", and a level that is neither removes both.
    send(level == WindowLevel::Above ? 1 : 0, above);
    send(level == WindowLevel::Below ? 1 : 0, below);
    xcb_flush(c);
#else
    (void)window;
    (void)level;
#endif
}

} // namespace zarpine
