#pragma once

class QObject;

namespace zarpine {

// A note whose alarm and expiry the scheduler watches.
class IAlarmClient {
public:
    IAlarmClient() = default;
    IAlarmClient(const IAlarmClient&) = delete;
    IAlarmClient& operator=(const IAlarmClient&) = delete;
    virtual ~IAlarmClient() = default;

    // Lives as long as the client; a check queued for it is dropped with it.
    virtual QObject* AlarmObject() = 0;
    // The time has come: look at the alarm and the expiry, act, tell the
    // scheduler the next time.
    virtual void AlarmCheck() = 0;
};

} // namespace zarpine
