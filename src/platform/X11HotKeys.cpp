/*
 * Turns key combinations into passive grabs on the root window and key presses back into Activated
 * signals. Register translates the stored code to a keycode, reads where the lock keys sit, grabs
 * the key once per lock combination and records it in the grabs map. The event filter strips the
 * lock bits from a press and looks it up in that map. Ungrab and the filter rely on the lock masks
 * that the latest Register read. Built without ZARPINE_WITH_X11, Available is false and Register
 * answers Unavailable.
 */
#include "platform/X11HotKeys.h"

#include "platform/HotKeyValue.h"
#include "platform/VirtualKeys.h"

#include <QCoreApplication>

#ifdef ZARPINE_WITH_X11
#include "platform/XcbConnection.h"

#include <algorithm>
#include <vector>
#endif

namespace zarpine {

namespace {

#ifdef ZARPINE_WITH_X11
constexpr std::uint32_t kXkNumLock = 0xff7f;
constexpr std::uint32_t kXkScrollLock = 0xff14;

// Every keycode that yields the keysym on some level, those with it on the
// first level first.
std::vector<xcb_keycode_t> KeycodesOf(xcb_connection_t* c, std::uint32_t keysym) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    // Both ends are inclusive: keycodes 8 to 255 make 248.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    auto reply = xcb::Take(xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, setup->min_keycode, static_cast<uint8_t>(count)), nullptr));
    std::vector<xcb_keycode_t> first;
    std::vector<xcb_keycode_t> other;
    if (!reply || reply->keysyms_per_keycode == 0)
        return first;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply.get());
    const int per = reply->keysyms_per_keycode;
    const int total = xcb_get_keyboard_mapping_keysyms_length(reply.get());
    // The reply is a flat table with one row of "per" keysyms for each keycode. With 4 per keycode
    // and a lowest keycode of 8, k = 2 reads entries 8 to 11 for keycode 10. The second condition
    // keeps a short reply from being read past its end.
    for (int k = 0; k < count && (k + 1) * per <= total; ++k) {
        const auto keycode = static_cast<xcb_keycode_t>(setup->min_keycode + k);
        for (int level = 0; level < per; ++level) {
            if (syms[k * per + level] == keysym) {
                (level == 0 ? first : other).push_back(keycode);
                // One match is enough; going on could list the same keycode twice.
                break;
            }
        }
    }
    first.insert(first.end(), other.begin(), other.end());
    return first;
}

// Translates the stored modifier bits to X masks, with Alt taken as Mod1; other bits are dropped.
std::uint16_t XModifiers(int modifiers) {
    std::uint16_t mask = 0;
    if (modifiers & HotKeyValue::kShift)
        mask |= XCB_MOD_MASK_SHIFT;
    if (modifiers & HotKeyValue::kCtrl)
        mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers & HotKeyValue::kAlt)
        mask |= XCB_MOD_MASK_1;
    return mask;
}

// Every combination of the lock masks, the empty one first.
std::vector<std::uint16_t> LockCombinations(std::uint16_t locks) {
    std::vector<std::uint16_t> combinations{0};
    // Each lock bit doubles the list by adding a copy of the entries with that bit set. For locks
    // 0x12 it grows from {0} to {0, 0x02} and then to {0, 0x02, 0x10, 0x12}. The test for 0 ends
    // the loop if the shift runs out of the 16 bits.
    for (std::uint16_t bit = 1; bit != 0 && bit <= locks; bit = static_cast<std::uint16_t>(bit << 1)) {
        if (!(locks & bit))
            continue;
        const std::size_t n = combinations.size();
        for (std::size_t i = 0; i < n; ++i)
            combinations.push_back(static_cast<std::uint16_t>(combinations[i] | bit));
    }
    return combinations;
}
#endif

} // namespace

X11HotKeys::X11HotKeys() {
#ifdef ZARPINE_WITH_X11
    if (Available())
        QCoreApplication::instance()->installNativeEventFilter(this);
#endif
}

X11HotKeys::~X11HotKeys() {
    // Unregister erases the entry before it contacts the server, so this loop ends even when the
    // connection has already gone.
    while (!grabs.empty())
        Unregister(grabs.begin()->first);
}

bool X11HotKeys::Available() const {
#ifdef ZARPINE_WITH_X11
    return xcb::Connection() != nullptr;
#else
    return false;
#endif
}

void X11HotKeys::ReadLockMasks() {
#ifdef ZARPINE_WITH_X11
    // Reset first: a lock key that sits on no modifier must leave its mask at 0.
    numLock = scrollLock = 0;
    xcb_connection_t* c = xcb::Connection();
    const std::vector<xcb_keycode_t> numKeys = KeycodesOf(c, kXkNumLock);
    const std::vector<xcb_keycode_t> scrollKeys = KeycodesOf(c, kXkScrollLock);
    auto reply = xcb::Take(xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr));
    if (!reply)
        return;
    const xcb_keycode_t* keys = xcb_get_modifier_mapping_keycodes(reply.get());
    const int per = reply->keycodes_per_modifier;
    auto contains = [](const std::vector<xcb_keycode_t>& list, xcb_keycode_t k) {
        // Keycode 0 marks an unused slot in the modifier table and must not match.
        return k != 0 && std::find(list.begin(), list.end(), k) != list.end();
    };
    // The table has eight rows, Shift first, and the row number is the bit number: a Num Lock key
    // in row 4 gives 1 << 4 = 0x10, which is Mod2.
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int i = 0; i < per; ++i) {
            const xcb_keycode_t k = keys[modifier * per + i];
            const auto mask = static_cast<std::uint16_t>(1u << modifier);
            if (contains(numKeys, k))
                numLock |= mask;
            if (contains(scrollKeys, k))
                scrollLock |= mask;
        }
    }
#endif
}

std::uint16_t X11HotKeys::LockMasks() const {
#ifdef ZARPINE_WITH_X11
    // Caps Lock has a fixed bit in X, so only the other two have to be looked up.
    return static_cast<std::uint16_t>(XCB_MOD_MASK_LOCK | numLock | scrollLock);
#else
    return 0;
#endif
}

IHotKeys::Result X11HotKeys::Register(int id, int keyCode, int modifiers) {
#ifdef ZARPINE_WITH_X11
    xcb_connection_t* c = xcb::Connection();
    if (!c)
        return Result::Unavailable;
    // An id holds one combination at most. The old one is released before the new one is checked,
    // so a Register that fails later leaves the id without a hot key.
    Unregister(id);
    const VirtualKey* key = VirtualKeys::Find(keyCode);
    const std::vector<xcb_keycode_t> keycodes =
        key ? KeycodesOf(c, key->keysym) : std::vector<xcb_keycode_t>{};
    if (keycodes.empty())
        return Result::UnknownKey;
    // Only the first keycode is grabbed; KeycodesOf puts keys that give the keysym without a
    // modifier in front.
    const Grab grab{keycodes.front(), XModifiers(modifiers)};
    // The server does not refuse a second grab by the same client, so a combination already held
    // under another id has to be found here.
    for (const auto& [other, held] : grabs) {
        if (held == grab)
            return Result::Taken;
    }
    ReadLockMasks();
    const xcb_window_t root = xcb::Root(c);
    std::vector<xcb_void_cookie_t> cookies;
    for (std::uint16_t locks : LockCombinations(LockMasks()))
        cookies.push_back(xcb_grab_key_checked(c, 0, root, static_cast<uint16_t>(grab.modifiers | locks),
                                               grab.keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    // All grabs are sent before the first check, since each check may wait for the server. Every
    // cookie is checked, even after a failure, so that no error is left uncollected.
    bool taken = false;
    for (const xcb_void_cookie_t& cookie : cookies) {
        if (auto error = xcb::Take(xcb_request_check(c, cookie)))
            taken = true;
    }
    if (taken) {
        // Only our own grabs go; another client's stay as they are.
        Ungrab(grab);
        return Result::Taken;
    }
    grabs[id] = grab;
    return Result::Registered;
#else
    (void)id;
    (void)keyCode;
    (void)modifiers;
    return Result::Unavailable;
#endif
}

void X11HotKeys::Ungrab(const Grab& grab) {
#ifdef ZARPINE_WITH_X11
    xcb_connection_t* c = xcb::Connection();
    if (!c)
        return;
    const xcb_window_t root = xcb::Root(c);
    for (std::uint16_t locks : LockCombinations(LockMasks()))
        xcb_ungrab_key(c, grab.keycode, root, static_cast<uint16_t>(grab.modifiers | locks));
    xcb_flush(c);
#else
    (void)grab;
#endif
}

void X11HotKeys::Unregister(int id) {
    const auto it = grabs.find(id);
    if (it == grabs.end())
        return;
    const Grab grab = it->second;
    // The entry leaves the map first, so the filter no longer matches this combination; the copy
    // supplies what Ungrab needs.
    grabs.erase(it);
    Ungrab(grab);
}

bool X11HotKeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
#ifdef ZARPINE_WITH_X11
    if (grabs.empty() || eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_KEY_PRESS)
        return false;
    const auto* press = static_cast<const xcb_key_press_event_t*>(message);
    xcb_connection_t* c = xcb::Connection();
    // Grabbed presses are reported on the root window; a press on any other window is left to Qt.
    if (!c || press->event != xcb::Root(c))
        return false;
    // Lock keys and pointer buttons are not part of a combination.
    const auto state = static_cast<std::uint16_t>(press->state & 0xff & ~LockMasks());
    // For Ctrl with Num Lock on, a state of 0x14 and lock masks of 0x12 leave 0x04, which equals
    // the stored modifiers.
    for (const auto& [id, grab] : grabs) {
        if (grab.keycode == press->detail && grab.modifiers == state) {
            const int activated = id;
            // The action may open dialogs: not inside the platform's event handling.
            QMetaObject::invokeMethod(
                this, [this, activated] { Q_EMIT Activated(activated); }, Qt::QueuedConnection);
            // True stops Qt from handling the press as well.
            return true;
        }
    }
#else
    (void)eventType;
    (void)message;
#endif
    return false;
}

} // namespace zarpine
