#pragma once

#include "platform/ISoundPlayer.h"

class QSoundEffect;

namespace zarpine {

// A wave file on the default audio output (Qt Multimedia).
class WaveSound final : public ISoundPlayer {
    Q_OBJECT
public:
    explicit WaveSound(QObject* parent = nullptr);
    ~WaveSound() override;
    bool Play(const QString& path) override;
    bool Stop() override;
    bool Playing() const override;

private:
    QSoundEffect* effect = nullptr;
};

} // namespace zarpine
