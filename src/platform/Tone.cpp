/*
 * Computes a tone as PCM samples in memory and lets an audio sink read them from a buffer. Play
 * needs a running event loop, since the sink's state changes are what free it.
 */
#include "platform/Tone.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QCoreApplication>
#include <QMediaDevices>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace zarpine {

namespace {
constexpr int kFadeMs = 5;
constexpr int kMaxMs = 10000; // a longer tone is a mistake, not a wish

int SampleCount(int ms) {
    // Widened so the product cannot overflow an int; the result is cut down, so 5 ms gives 220
    // samples.
    return static_cast<int>(static_cast<long long>(Tone::kSampleRate) * ms / 1000);
}
} // namespace

QByteArray Tone::Samples(int hz, int ms, int count, int pauseMs) {
    hz = std::clamp(hz, 20, 20000);
    ms = std::clamp(ms, 0, kMaxMs);
    count = std::clamp(count, 0, 100);
    pauseMs = std::clamp(pauseMs, 0, kMaxMs);
    const int toneSamples = SampleCount(ms);
    const int pauseSamples = SampleCount(pauseMs);
    // At most half the tone, so the two fades never overlap: a 4 ms tone has 176 samples and fades
    // over 88 at each end.
    const int fade = std::min(SampleCount(kFadeMs), toneSamples / 2);
    QByteArray pcm;
    // Two bytes per sample. The clamps above keep this below 176.4 million, well within an int.
    pcm.reserve((toneSamples + pauseSamples) * count * 2);
    // Appends one sample, low byte first.
    const auto put = [&pcm](std::int16_t v) {
        pcm.append(static_cast<char>(v & 0xff));
        pcm.append(static_cast<char>((v >> 8) & 0xff));
    };
    for (int n = 0; n < count; ++n) {
        // Pauses go only between tones, so three tones have two pauses.
        if (n > 0) {
            for (int i = 0; i < pauseSamples; ++i)
                put(0);
        }
        for (int i = 0; i < toneSamples; ++i) {
            // Half of full scale, a peak of about 16384. The gain rises from 0 at the first sample
            // and falls to 1/fade at the last.
            double gain = 0.5;
            if (fade > 0 && i < fade)
                gain *= static_cast<double>(i) / fade;
            else if (fade > 0 && toneSamples - i <= fade)
                gain *= static_cast<double>(toneSamples - i) / fade;
            const double phase = 2.0 * std::numbers::pi * hz * i / kSampleRate;
            put(static_cast<std::int16_t>(std::lround(gain * 32767.0 * std::sin(phase))));
        }
    }
    return pcm;
}

void Tone::Play(int hz, int ms, int count, int pauseMs) {
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return;
    QAudioFormat format;
    format.setSampleRate(kSampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    // No other format is tried; an unsupported one means silence.
    if (!device.isFormatSupported(format))
        return;
    // The sink and its buffer live until the sound has run out, then go together.
    auto* sink = new QAudioSink(device, format, QCoreApplication::instance());
    auto* buffer = new QBuffer(sink);
    // Must precede open, as QBuffer ignores setData while it is open.
    buffer->setData(Samples(hz, ms, count, pauseMs));
    buffer->open(QIODevice::ReadOnly);
    QObject::connect(sink, &QAudioSink::stateChanged, sink, [sink](QAudio::State state) {
        // The sink goes idle once the buffer is drained. Stopping may report another state change,
        // but a repeated deleteLater is harmless.
        if (state == QAudio::IdleState || state == QAudio::StoppedState) {
            sink->stop();
            sink->deleteLater();
        }
    });
    sink->start(buffer);
}

} // namespace zarpine
