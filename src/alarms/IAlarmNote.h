#pragma once

#include <QString>

class QObject;

namespace zarpine {

// What an alarm's actions need from its note window.
class IAlarmNote {
public:
    IAlarmNote() = default;
    IAlarmNote(const IAlarmNote&) = delete;
    IAlarmNote& operator=(const IAlarmNote&) = delete;
    virtual ~IAlarmNote() = default;

    // Parent of the alarm's timers and sound; its end ends them.
    virtual QObject* AlarmWindow() = 0;
    virtual bool AlarmClosing() const = 0;
    virtual bool AlarmNoteShown() const = 0;
    virtual void AlarmShowNote(bool show) = 0;
    virtual void AlarmBringToFront() = 0;
    // The tray counts hidden notes anew.
    virtual void AlarmRefreshTray() = 0;
    virtual void AlarmReadAloud() = 0;
    // An error box of a failed action; it must not hold up the other actions.
    virtual void AlarmError(const QString& text) = 0;
};

} // namespace zarpine
