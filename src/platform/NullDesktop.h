#pragma once

#include "platform/IDesktop.h"

#include <QHash>

namespace zarpine {

// The desktop where no window manager can be asked (the offscreen platform,
// tests): no foreign windows; levels are only remembered, and a test
// activates windows itself.
class NullDesktop final : public IDesktop {
public:
    QStringList VisibleWindowTitles() override { return {}; }
    void SetWindowLevel(QWindow* window, WindowLevel level) override { levels[window] = level; }
    WindowLevel LevelOf(QWindow* window) const { return levels.value(window, WindowLevel::Normal); }
    // What the window manager reports when the user activates a window.
    void Activate(WId window) { Q_EMIT ActiveWindowChanged(window); }

private:
    QHash<QWindow*, WindowLevel> levels;
};

} // namespace zarpine
