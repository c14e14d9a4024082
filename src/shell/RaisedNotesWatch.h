#pragma once

#include <QObject>
#include <QWindow>

namespace zarpine {

class AllNotes;
class IDesktop;

// Ends the raised state that "Show All Notes", "Cascade" and "Minimize All"
// leave once the user activates a window of another program, or the desktop
// itself, as the window manager reports it. The arrange commands themselves
// hand the activation from note to note, so the program's own windows do not
// count.
class RaisedNotesWatch : public QObject {
    Q_OBJECT
public:
    RaisedNotesWatch(IDesktop& desktop, AllNotes& allNotes, QObject* parent = nullptr);

    // True when the window is one of this program's own.
    static bool IsOwnWindow(WId window);

private:
    AllNotes& allNotes;
};

} // namespace zarpine
