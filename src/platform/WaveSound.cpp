/*
 * Plays one local sound file at a time: each accepted Play replaces the QSoundEffect, while Stop
 * and Playing act on the current one.
 */
#include "platform/WaveSound.h"

#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

namespace zarpine {

WaveSound::WaveSound(QObject* parent) : ISoundPlayer(parent) {}

WaveSound::~WaveSound() {
    Stop();
}

bool WaveSound::Play(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile() || !info.isReadable())
        return false;
    // A new effect for every sound: the old one may still be decoding.
    delete effect;
    effect = new QSoundEffect(this);
    // The handler remembers its own effect, so an error counts only while that effect is current.
    // Decoding problems arrive here as Failed, after Play may already have returned true.
    connect(effect, &QSoundEffect::statusChanged, this, [this, e = effect] {
        if (e == effect && e->status() == QSoundEffect::Error)
            Q_EMIT Failed();
    });
    effect->setLoopCount(1);
    effect->setSource(QUrl::fromLocalFile(info.absoluteFilePath()));
    effect->play();
    return true;
}

bool WaveSound::Stop() {
    if (effect)
        effect->stop();
    return true;
}

bool WaveSound::Playing() const {
    return effect && effect->isPlaying();
}

} // namespace zarpine
