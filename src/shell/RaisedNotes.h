#pragma once

#include <QObject>
#include <QWindow>

#include <functional>
#include <vector>

namespace zarpine {

class CNote;
class IDesktop;

// The raised state that "Show All Notes", "Cascade" and "Minimize All"
// leave: every note stays above other programs' windows until the user
// activates a window of another program or the desktop itself. Then every
// note that is not High goes back to its priority's level.
class RaisedNotes : public QObject {
    Q_OBJECT
public:
    using NoteList = std::function<std::vector<CNote*>()>;

    RaisedNotes(IDesktop& desktop, NoteList notes, QObject* parent = nullptr);

    // Marks every note raised; called once the arrange command has lifted them.
    void Raise();
    // Moves the activation to a note when none of the program's windows has
    // it, as the tray takes the foreground: the user's next turn to another
    // window then ends the raised state, even to the one that was active.
    // The note window itself takes the focus, so typing changes no text.
    void TakeActivation();
    // The notes go back to their levels and lose their raised marks.
    void Lower();
    bool IsRaised() const { return raised; }

    // True when the window is one of this program's own.
    static bool IsOwnWindow(WId window);

private:
    void OnActiveWindowChanged(WId window);

    NoteList notes;
    bool raised = false;
};

} // namespace zarpine
