#include "shell/RaisedNotes.h"

#include "notes/CNote.h"
#include "platform/IDesktop.h"

#include <QGuiApplication>

#include <algorithm>

namespace zarpine {

namespace {
constexpr int kHighPriority = 2;
}

RaisedNotes::RaisedNotes(IDesktop& desktop, NoteList noteList, QObject* parent)
    : QObject(parent), notes(std::move(noteList)) {
    connect(&desktop, &IDesktop::ActiveWindowChanged, this, &RaisedNotes::OnActiveWindowChanged);
}

void RaisedNotes::Raise() {
    for (CNote* note : notes())
        note->raised = true;
    raised = true;
}

void RaisedNotes::TakeActivation() {
    if (QGuiApplication::focusWindow())
        return;
    const std::vector<CNote*> list = notes();
    const auto last = std::find_if(list.rbegin(), list.rend(), [](CNote* note) { return note->isVisible(); });
    if (last == list.rend())
        return;
    (*last)->setFocus();
    (*last)->activateWindow();
}

void RaisedNotes::Lower() {
    // A note clicked while raised has already been left for the other
    // program's window, so it goes back now too.
    for (CNote* note : notes()) {
        note->raised = false;
        note->raisedClicked = false;
        if (note->priority != kHighPriority)
            note->ApplyPriorityLevel();
    }
    raised = false;
}

bool RaisedNotes::IsOwnWindow(WId window) {
    if (window == 0)
        return false;
    // Only windows that exist on screen: asking a window without one for its id would create it.
    const QWindowList windows = QGuiApplication::allWindows();
    return std::any_of(windows.begin(), windows.end(),
                       [window](const QWindow* w) { return w->handle() && w->winId() == window; });
}

void RaisedNotes::OnActiveWindowChanged(WId window) {
    // The arrange commands themselves give notes the focus: only a window of
    // another program, or none, means the user has moved on.
    if (raised && !IsOwnWindow(window))
        Lower();
}

} // namespace zarpine
