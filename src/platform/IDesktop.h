#pragma once

#include <QObject>
#include <QStringList>
#include <QWindow>

namespace zarpine {

// Window levels a note can take without its window being re-created.
enum class WindowLevel { Below, Normal, Above };

// What the program asks of the desktop's window manager.
class IDesktop : public QObject {
    Q_OBJECT
public:
    IDesktop() = default;
    IDesktop(const IDesktop&) = delete;
    IDesktop& operator=(const IDesktop&) = delete;
    ~IDesktop() override = default;

    // Titles of the visible top-level windows, each once, at most 255 characters.
    virtual QStringList VisibleWindowTitles() = 0;
    // Puts a shown window above, into or below the normal band.
    virtual void SetWindowLevel(QWindow* window, WindowLevel level) = 0;
    // Whether WindowTitlesChanged reports every change; otherwise the titles
    // must be read again from time to time.
    virtual bool ReportsTitleChanges() const { return false; }

Q_SIGNALS:
    // The window manager made another window the active one; 0 when none is
    // (the desktop itself).
    void ActiveWindowChanged(WId window);
    // A top-level window came, went, was shown or hidden, or changed its title.
    void WindowTitlesChanged();
};

} // namespace zarpine
