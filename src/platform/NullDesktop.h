#pragma once

#include "platform/IDesktop.h"

#include <QHash>

namespace zarpine {

// The desktop where no window manager can be asked (the offscreen platform,
// tests): the foreign windows a test names; levels are only remembered, and a test
// activates windows itself.
class NullDesktop final : public IDesktop {
public:
    QStringList VisibleWindowTitles() override {
        ++titleReads;
        return titles;
    }
    void SetWindowLevel(QWindow* window, WindowLevel level) override { levels[window] = level; }
    WindowLevel LevelOf(QWindow* window) const { return levels.value(window, WindowLevel::Normal); }
    // What the window manager reports when the user activates a window.
    void Activate(WId window) { Q_EMIT ActiveWindowChanged(window); }
    bool ReportsTitleChanges() const override { return reportsTitles; }
    // The windows a test opens and closes, reported as the window manager would.
    void SetTitles(const QStringList& shown) {
        titles = shown;
        if (reportsTitles)
            Q_EMIT WindowTitlesChanged();
    }
    bool reportsTitles = true;
    int titleReads = 0;

private:
    QHash<QWindow*, WindowLevel> levels;
    QStringList titles;
};

} // namespace zarpine
