#pragma once

#include <QByteArray>

namespace zarpine {

// A generated tone on the default audio output, played without blocking: the
// call returns at once and the sound ends by itself. Without an audio output
// nothing is heard.
class Tone {
public:
    static constexpr int kSampleRate = 44100;

    // Plays count tones of hz for ms each, with a pause of pauseMs between them.
    static void Play(int hz, int ms, int count = 1, int pauseMs = 0);
    // The signed 16-bit mono samples Play sends (sine; a few milliseconds of
    // fade at both ends so the tone does not click).
    static QByteArray Samples(int hz, int ms, int count = 1, int pauseMs = 0);
};

} // namespace zarpine
