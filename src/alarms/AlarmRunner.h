#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QTimer;

namespace zarpine {

class AlarmRecord;
class IAlarmNote;
class ISoundPlayer;

// Performs a fired alarm's actions in their order, none of them blocking:
// pop up, flash, sound, run, shut down, beep, read aloud. Owns the flashing
// and the alarm's sound.
class AlarmRunner : public QObject {
    Q_OBJECT
public:
    static constexpr int kShutDownDelayMs = 1000;
    static constexpr int kBeepHz = 500;
    static constexpr int kBeepMs = 500;
    static constexpr int kBeepPauseMs = 100;
    static constexpr int kBeeps = 3;
    static constexpr const char* kSoundError = "Can't play *.wav file.";
    static constexpr const char* kRunError = "Can't start program / open file or url.";
    static constexpr const char* kShutDownError = "Can't shutdown Windows.";

    AlarmRunner(IAlarmNote& note, QObject* parent);
    ~AlarmRunner() override;

    void Perform(const AlarmRecord& alarm);
    void StopSound();
    bool SoundPlaying() const;
    void StopFlash();
    bool Flashing() const;
    int FlashCountdown() const { return flashCountdown; }
    // The beeps; tests listen instead.
    void SetBeep(std::function<void()> beep);

    // A web address, a document or a program (by path or on the search path),
    // opened as the shell's "open" would, never through a shell.
    static bool OpenTarget(const QString& target);

private:
    void FlashStep();
    IAlarmNote& note;
    QTimer* flashTimer;
    int flashCountdown = 0;
    bool flashPopup = false;
    QPointer<ISoundPlayer> sound;
    bool soundPlaying = false;
    std::function<void()> beep;
};

} // namespace zarpine
