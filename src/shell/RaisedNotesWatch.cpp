#include "shell/RaisedNotesWatch.h"

#include "platform/IDesktop.h"
#include "shell/AllNotes.h"

#include <QGuiApplication>

#include <algorithm>

namespace zarpine {

RaisedNotesWatch::RaisedNotesWatch(IDesktop& desktop, AllNotes& notes, QObject* parent)
    : QObject(parent), allNotes(notes) {
    connect(&desktop, &IDesktop::ActiveWindowChanged, this, [this](WId window) {
        if (allNotes.Raised() && !IsOwnWindow(window))
            allNotes.EndRaised();
    });
}

bool RaisedNotesWatch::IsOwnWindow(WId window) {
    if (window == 0)
        return false;
    // Only windows that exist on screen: asking a window without one for its id would create it.
    const QWindowList windows = QGuiApplication::allWindows();
    return std::any_of(windows.begin(), windows.end(),
                       [window](const QWindow* w) { return w->handle() && w->winId() == window; });
}

} // namespace zarpine
