/*
 * Keeps one wanted moment per client and arms a single timer for the earliest. When the timer
 * fires, Pass queues a check for the clients that are due and arms again; a client leaves the map
 * or moves its moment through Set. The values lastPass and wake hold the time of the last pass and
 * the armed moment, and Rearm uses them to space passes a second apart and to skip needless
 * arming.
 */
#include "alarms/AlarmScheduler.h"

#include "alarms/IAlarmClient.h"
#include "platform/SleepWatcher.h"
#include "platform/WallClockTimer.h"

#include <QCoreApplication>
#include <QPointer>

#include <limits>
#include <vector>

namespace zarpine {

namespace {
// The guarded pointer turns null when the application deletes the scheduler, which is how Existing
// can tell.
QPointer<AlarmScheduler>& Slot() {
    static QPointer<AlarmScheduler> instance;
    return instance;
}
constexpr AlarmTime::Value kNever = std::numeric_limits<AlarmTime::Value>::min();
} // namespace

AlarmScheduler& AlarmScheduler::Instance() {
    if (!Slot())
        Slot() = new AlarmScheduler(QCoreApplication::instance());
    return *Slot();
}

AlarmScheduler* AlarmScheduler::Existing() {
    return Slot().data();
}

AlarmScheduler::AlarmScheduler(QObject* parent)
    : QObject(parent), lastPass(kNever), now(&AlarmTime::Now), timer(new WallClockTimer(this)) {
    connect(timer, &WallClockTimer::Fired, this, &AlarmScheduler::Pass);
    // After a jump of the clock the last pass means nothing, and clearing wake keeps Rearm from
    // taking its early return.
    const auto clockMoved = [this] {
        lastPass = kNever;
        wake.reset();
        Rearm();
    };
    connect(timer, &WallClockTimer::ClockChanged, this, clockMoved);
    connect(new SleepWatcher(this), &SleepWatcher::Resumed, this, clockMoved);
}

void AlarmScheduler::SetClock(std::function<AlarmTime::Value()> clock) {
    now = clock ? std::move(clock) : std::function<AlarmTime::Value()>(&AlarmTime::Now);
    lastPass = kNever;
    wake.reset();
    Rearm();
}

void AlarmScheduler::Set(IAlarmClient* client, std::optional<AlarmTime::Value> moment) {
    if (moment) {
        const auto [it, added] = due.try_emplace(client, *moment);
        if (!added && it->second == *moment)
            return;
        // A later moment leaves the timer alone: it wakes at the old time, finds this client not
        // yet due and arms again.
        it->second = *moment;
        // Only an earlier moment can move the timer forward.
        if (!added || !wake || *moment < *wake)
            Rearm();
    } else if (due.erase(client) != 0) {
        Rearm();
    }
}

std::optional<AlarmTime::Value> AlarmScheduler::NextWake() const {
    return wake;
}

void AlarmScheduler::Rearm() {
    if (due.empty()) {
        wake.reset();
        timer->Disarm();
        return;
    }
    AlarmTime::Value earliest = std::numeric_limits<AlarmTime::Value>::max();
    for (const auto& [client, moment] : due)
        earliest = std::min(earliest, moment);
    const AlarmTime::Value current = now();
    // With a last pass at 1000 and the clock now at 400, waiting for 1001 would hold alarms up for
    // ten minutes; 399 lets the next pass come at 400.
    if (lastPass != kNever && lastPass > current)
        lastPass = current - 1; // the clock went back unnoticed
    // A note still due after its check waits a second, not a busy loop.
    const AlarmTime::Value next = lastPass == kNever ? earliest : std::max(earliest, lastPass + 1);
    if (wake && *wake == next && timer->Armed())
        return;
    wake = next;
    timer->ArmAt(next);
}

void AlarmScheduler::Pass() {
    const AlarmTime::Value current = now();
    lastPass = current;
    wake.reset();
    std::vector<IAlarmClient*> ready;
    for (const auto& [client, moment] : due) {
        if (moment <= current)
            ready.push_back(client);
    }
    for (IAlarmClient* client : ready) {
        QObject* object = client->AlarmObject();
        // The check runs from the event loop, and by then the client may have been removed or its
        // object destroyed, so both are tested again.
        QMetaObject::invokeMethod(
            object,
            [self = QPointer<AlarmScheduler>(this), client, guard = QPointer<QObject>(object)] {
                if (self && guard && self->due.count(client) != 0)
                    client->AlarmCheck();
            },
            Qt::QueuedConnection);
    }
    // Clients just queued are still in the map with their old moment, so a pass at 100 arms for
    // 101 unless Set changes that.
    Rearm();
}

} // namespace zarpine
