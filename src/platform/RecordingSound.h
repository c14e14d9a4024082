#pragma once

#include "platform/ISoundPlayer.h"

#include <QStringList>

namespace zarpine {

// Test double: remembers what would have been played; `playable` decides.
class RecordingSound final : public ISoundPlayer {
    Q_OBJECT
public:
    bool Play(const QString& path) override {
        played << path;
        playing = playable;
        return playable;
    }
    bool Stop() override {
        ++stops;
        playing = false;
        return true;
    }
    bool Playing() const override { return playing; }

    QStringList played;
    int stops = 0;
    bool playable = true;
    bool playing = false;
};

} // namespace zarpine
