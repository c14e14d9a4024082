#pragma once

#include "alarms/AlarmTime.h"

#include <QObject>

#include <functional>
#include <optional>
#include <unordered_map>

namespace zarpine {

class IAlarmClient;
class WallClockTimer;

// The one timer behind every note's alarm and expiry: it sleeps until the
// earliest moment any note waits for, then asks the notes whose moment has
// come to check, each in an event of its own, so one note's box never holds
// up another. A note still due after its check is asked again a second
// later, as a check once a second would. A clock set or a wake from sleep
// re-arms it.
class AlarmScheduler : public QObject {
    Q_OBJECT
public:
    static AlarmScheduler& Instance();
    // The instance, unless the application has already destroyed it.
    static AlarmScheduler* Existing();

    // The moment the client waits for, or nothing to forget it.
    void Set(IAlarmClient* client, std::optional<AlarmTime::Value> due);
    void Remove(IAlarmClient* client) { Set(client, std::nullopt); }
    // When the timer wakes next; nothing when no note waits.
    std::optional<AlarmTime::Value> NextWake() const;
    std::size_t Watched() const { return due.size(); }
    // Asks every note whose moment has come to check.
    void Pass();
    // The current time as the scheduler sees it.
    AlarmTime::Value Now() const { return now(); }
    // Tests run on their own clock.
    void SetClock(std::function<AlarmTime::Value()> clock);

private:
    explicit AlarmScheduler(QObject* parent);
    void Rearm();

    std::unordered_map<IAlarmClient*, AlarmTime::Value> due;
    std::optional<AlarmTime::Value> wake;
    AlarmTime::Value lastPass;
    std::function<AlarmTime::Value()> now;
    WallClockTimer* timer;
};

} // namespace zarpine
