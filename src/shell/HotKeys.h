#pragma once

#include <QObject>
#include <QPointer>

#include <array>
#include <functional>
#include <string_view>

namespace zarpine {

class CNotesDatabase;
class IHotKeys;

// The tray window's global hot keys: each id's combination is a property of
// the notes database, registered at start-up, released at exit and replaced
// one by one from the default settings. A pressed combination reaches the
// action handler with its id.
class HotKeys : public QObject {
    Q_OBJECT
public:
    using Action = std::function<void(int id)>;

    HotKeys(CNotesDatabase& db, IHotKeys& platform, Action action, QObject* parent = nullptr);
    ~HotKeys() override;

    // Every id, in the order of registration.
    static const std::array<int, 7>& Ids();
    // The property that stores an id's combination; empty for another id.
    static std::string_view PropertyOf(int id);

    void RegisterAllHotKeys();
    void UnregisterAllHotKeys();
    // Replaces an id's registration (none when the key code is 0); the value
    // to store, key code x 65536 + modifiers.
    int ChangeHotKey(int id, int keyCode, int modifiers);

private:
    // Registers a stored value; a failure is one line on standard error.
    void Register(int id, int value);

    CNotesDatabase& db;
    // The desktop's service may go first (a test's double, the application's end).
    QPointer<IHotKeys> platform;
    bool toldUnavailable = false;
};

} // namespace zarpine
