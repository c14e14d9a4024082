#pragma once

#include "platform/IHotKeys.h"

#include <QDBusObjectPath>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <map>
#include <utility>

namespace zarpine {

// Global hot keys on Wayland, through the desktop portal's GlobalShortcuts
// interface. The portal binds a whole set at once (and may ask the user), so
// every change binds the current set again in a new session; a combination
// is only a preferred trigger there, and the portal reports the shortcut by
// its id when it fires.
class PortalHotKeys final : public IHotKeys {
    Q_OBJECT
public:
    PortalHotKeys();
    ~PortalHotKeys() override;

    // True when the session bus offers the interface.
    static bool PortalPresent();

    bool Available() const override { return true; }
    Result Register(int id, int keyCode, int modifiers) override;
    void Unregister(int id) override;
    void Describe(int id, const QString& text) override { descriptions[id] = text; }

    // The trigger the portal is offered, in its own form ("CTRL+ALT+n");
    // empty for a key it has no name for.
    static QString PreferredTrigger(int keyCode, int modifiers);

private Q_SLOTS:
    void OnSessionCreated(uint response, const QVariantMap& results);
    void OnBound(uint response, const QVariantMap& results);
    void OnActivated(const QDBusObjectPath& session, const QString& shortcut, qulonglong timestamp,
                     const QVariantMap& options);

private:
    void ScheduleBind();
    void Bind();
    void CloseSession();
    // Calls a method whose answer is a request's Response, with the request's
    // options (and a new session's) after the arguments.
    void Call(const QString& method, const QVariantList& arguments, const char* onResponse, bool newSession);
    // The request object a call with this token will answer on.
    QString RequestPath(const QString& token) const;

    std::map<int, std::pair<int, int>> shortcuts;
    std::map<int, QString> descriptions;
    QString session;
    bool bindPending = false;
    int tokenCounter = 0;
};

} // namespace zarpine
