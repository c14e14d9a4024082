/*
 * Binds global hot keys through asynchronous D-Bus calls to the desktop portal. Register and
 * Unregister change the local map and schedule one Bind for the next event loop turn. Bind closes
 * the old session and asks for a new one; OnSessionCreated then sends the whole map with
 * BindShortcuts, and OnBound reports a refusal. When a shortcut fires, OnActivated turns its text
 * id back into the number and emits it. The event loop must run for any of this to happen.
 */
#include "platform/PortalHotKeys.h"

#include "platform/HotKeyValue.h"
#include "platform/VirtualKeys.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QTimer>

#include <cstdio>

namespace zarpine {

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");
const QString kSession = QStringLiteral("org.freedesktop.portal.Session");
const QString kIdPrefix = QStringLiteral("hotkey-");

struct PortalShortcut {
    QString id;
    QVariantMap properties;
};
using PortalShortcuts = QList<PortalShortcut>;

// Writes the pair as one D-Bus structure, the id before its properties. The reading operator below
// must keep the same order.
QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut) {
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut) {
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

// The XKB keysym names the portal's triggers use, for keys that are not a
// letter, a digit or a function key.
QString KeysymName(std::uint32_t keysym) {
    static const std::pair<std::uint32_t, const char*> kNames[] = {
        {0xff08, "BackSpace"}, {0xff09, "Tab"},     {0xff0d, "Return"},     {0xff13, "Pause"},
        {0xff1b, "Escape"},    {0x20, "space"},     {0xff55, "Page_Up"},    {0xff56, "Page_Down"},
        {0xff57, "End"},       {0xff50, "Home"},    {0xff51, "Left"},       {0xff52, "Up"},
        {0xff53, "Right"},     {0xff54, "Down"},    {0xff61, "Print"},      {0xff63, "Insert"},
        {0xffff, "Delete"},    {0x3b, "semicolon"}, {0x3d, "equal"},        {0x2c, "comma"},
        {0x2d, "minus"},       {0x2e, "period"},    {0x2f, "slash"},        {0x60, "grave"},
        {0x5b, "bracketleft"}, {0x5c, "backslash"}, {0x5d, "bracketright"}, {0x27, "apostrophe"},
    };
    // For these characters the keysym equals the character code, so it converts directly; 0x6e
    // gives "n".
    if ((keysym >= 'a' && keysym <= 'z') || (keysym >= '0' && keysym <= '9'))
        return QString(QChar(static_cast<char16_t>(keysym)));
    // The function keys are consecutive: 0xffc1 - 0xffbe + 1 = 4, so the name is "F4".
    if (keysym >= 0xffbe && keysym <= 0xffd5)
        return QStringLiteral("F%1").arg(keysym - 0xffbe + 1);
    // Keypad digits count from zero: 0xffb3 gives "KP_3".
    if (keysym >= 0xffb0 && keysym <= 0xffb9)
        return QStringLiteral("KP_%1").arg(keysym - 0xffb0);
    for (const auto& [code, name] : kNames) {
        if (code == keysym)
            return QString::fromLatin1(name);
    }
    return {};
}

} // namespace

} // namespace zarpine

// The macro specializes a Qt template, so it has to stand outside the namespace, and before the
// type is registered below.
Q_DECLARE_METATYPE(zarpine::PortalShortcut)

namespace zarpine {

PortalHotKeys::PortalHotKeys() {
    // Qt can put the shortcut list into a message only after both the element and the list type
    // are registered.
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<PortalShortcuts>();
    // Connected once for the object's whole life, not per session; OnActivated sorts out signals
    // that belong to another session.
    QDBusConnection::sessionBus().connect(
        kService, kPath, kInterface, QStringLiteral("Activated"), this,
        SLOT(OnActivated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
}

PortalHotKeys::~PortalHotKeys() {
    CloseSession();
}

bool PortalHotKeys::PortalPresent() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    // Reading the version property serves as the probe: any regular reply means the interface is
    // there, and the number itself is not looked at.
    QDBusMessage get = QDBusMessage::createMethodCall(
        kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << kInterface << QStringLiteral("version");
    // A short wait: at start-up only, and a missing portal answers at once.
    const QDBusMessage reply = bus.call(get, QDBus::Block, 2000);
    return reply.type() == QDBusMessage::ReplyMessage;
}

QString PortalHotKeys::PreferredTrigger(int keyCode, int modifiers) {
    const VirtualKey* key = VirtualKeys::Find(keyCode);
    const QString name = key ? KeysymName(key->keysym) : QString();
    if (name.isEmpty())
        return {};
    // The modifiers are added in a fixed order, whatever the key. Ctrl and Shift with the keysym
    // 0x6e give "CTRL+SHIFT+n".
    QString trigger;
    if (modifiers & HotKeyValue::kCtrl)
        trigger += QStringLiteral("CTRL+");
    if (modifiers & HotKeyValue::kAlt)
        trigger += QStringLiteral("ALT+");
    if (modifiers & HotKeyValue::kShift)
        trigger += QStringLiteral("SHIFT+");
    return trigger + name;
}

IHotKeys::Result PortalHotKeys::Register(int id, int keyCode, int modifiers) {
    if (!VirtualKeys::Find(keyCode))
        return Result::UnknownKey;
    // Only this program's own registrations can be found taken here. The id being registered is
    // skipped, so it may keep or change its combination.
    for (const auto& [other, combination] : shortcuts) {
        if (other != id && combination == std::make_pair(keyCode, modifiers & 7))
            return Result::Taken;
    }
    shortcuts[id] = {keyCode, modifiers & 7};
    ScheduleBind();
    // This means accepted locally. The portal answers later, and a refusal there is only printed,
    // not returned to the caller.
    return Result::Registered;
}

void PortalHotKeys::Unregister(int id) {
    // An id that was not registered changes nothing, so it does not cost a new session.
    if (shortcuts.erase(id) != 0)
        ScheduleBind();
}

void PortalHotKeys::ScheduleBind() {
    // One binding for a run of changes (start-up registers seven at once).
    if (bindPending)
        return;
    bindPending = true;
    // With this as the context, the timer's call is dropped if the object is destroyed first.
    QTimer::singleShot(0, this, [this] {
        // Cleared before Bind, so a later change can schedule the next binding.
        bindPending = false;
        Bind();
    });
}

QString PortalHotKeys::RequestPath(const QString& token) const {
    // The portal builds the path from the caller's unique bus name without its colon and with dots
    // replaced: ":1.42" becomes "1_42".
    QString sender = QDBusConnection::sessionBus().baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
}

void PortalHotKeys::Bind() {
    // Closed even when no shortcut is left, so removing the last one also ends its session.
    CloseSession();
    if (shortcuts.empty())
        return;
    Call(QStringLiteral("CreateSession"), {}, SLOT(OnSessionCreated(uint, QVariantMap)), true);
}

void PortalHotKeys::Call(const QString& method, const QVariantList& arguments, const char* onResponse,
                         bool newSession) {
    // The answer comes on a request object whose path the token decides, so
    // it is listened for before the call can give it.
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The counter gives each call its own token, and so its own request path; answers to different
    // calls do not share one.
    const QString token = QStringLiteral("zarpine%1").arg(++tokenCounter);
    bus.connect(kService, RequestPath(token), kRequest, QStringLiteral("Response"), this, onResponse);
    QVariantMap options{{QStringLiteral("handle_token"), token}};
    if (newSession)
        options.insert(QStringLiteral("session_handle_token"), token);
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    // setArguments replaces the whole argument list, so the options are appended after it and come
    // last.
    call.setArguments(arguments);
    call << options;
    bus.asyncCall(call);
}

void PortalHotKeys::OnSessionCreated(uint response, const QVariantMap& results) {
    // A refusal leaves the map as it is; the next change to the shortcuts tries again.
    if (response != 0) {
        std::fprintf(stderr, "zarpine: the desktop refused a session for global hot keys\n");
        return;
    }
    // Stored before binding, because the call below names this session and OnActivated compares
    // signals with it.
    session = results.value(QStringLiteral("session_handle")).toString();
    PortalShortcuts list;
    // The map is read now rather than when the session was requested, so changes made in between
    // are included.
    for (const auto& [id, combination] : shortcuts) {
        // Describe does not schedule a binding, so a new text reaches the portal with the next
        // one.
        const auto described = descriptions.find(id);
        const QString description = described != descriptions.end()
                                        ? QStringLiteral("Zarpine: %1").arg(described->second)
                                        : QStringLiteral("Zarpine hot key %1").arg(id);
        QVariantMap properties{{QStringLiteral("description"), description}};
        const QString trigger = PreferredTrigger(combination.first, combination.second);
        // A key without a portal name is still bound, just without a preferred trigger.
        if (!trigger.isEmpty())
            properties.insert(QStringLiteral("preferred_trigger"), trigger);
        list.append({kIdPrefix + QString::number(id), properties});
    }
    Call(QStringLiteral("BindShortcuts"),
         {QVariant::fromValue(QDBusObjectPath(session)), QVariant::fromValue(list), QString()},
         SLOT(OnBound(uint, QVariantMap)), false);
}

void PortalHotKeys::OnBound(uint response, const QVariantMap&) {
    if (response != 0)
        std::fprintf(stderr, "zarpine: the desktop did not bind the global hot keys\n");
}

void PortalHotKeys::OnActivated(const QDBusObjectPath& from, const QString& shortcut, qulonglong,
                                const QVariantMap&) {
    // Signals from a session already replaced are dropped here, as are ids this class did not
    // make.
    if (from.path() != session || !shortcut.startsWith(kIdPrefix))
        return;
    bool ok = false;
    // "hotkey-12" leaves "12" and gives 12. The map is checked too, since the id may have been
    // unregistered while the signal was under way.
    const int id = shortcut.mid(kIdPrefix.size()).toInt(&ok);
    if (ok && shortcuts.count(id) != 0)
        Q_EMIT Activated(id);
}

void PortalHotKeys::CloseSession() {
    if (session.isEmpty())
        return;
    QDBusConnection::sessionBus().asyncCall(
        QDBusMessage::createMethodCall(kService, session, kSession, QStringLiteral("Close")));
    // Forgotten without waiting for the answer, so late signals from the old session no longer
    // match.
    session.clear();
}

} // namespace zarpine
