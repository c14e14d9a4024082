#pragma once

#include <QObject>
#include <QRect>
#include <QString>

#include <functional>
#include <vector>

namespace zarpine {

class CNotesDatabase;
class CNote;
class CThread;
class NoteRegistry;

// What the tray does to every registered note at once (show, hide, cascade,
// minimize, save) and to one note from its menus and messages (show, hide,
// go to). "Show All Notes" and the arrangements lift the notes above other
// windows until the user activates another window.
class AllNotes {
public:
    AllNotes(CNotesDatabase& database, NoteRegistry& registry, QObject* owner,
             std::function<QRect()> desktopArea, std::function<void()> changed);

    void ShowAllNotes();
    void HideAllNotes();
    void Cascade();
    void MinimizeAll();
    void SaveAll();
    // Another window became active: the lifted notes go back to their levels.
    void EndRaised();
    bool Raised() const { return raisedFlag; }

    // Shows one hidden note (after asking about a closed attachment); verb
    // names the command in that question. False when the user said no.
    bool ShowNote(CThread* thread, const QString& verb);
    // The show message of the groups and search windows: asks about any
    // attached note, then shows it above all windows.
    bool ShowNoteOnRequest(CThread* thread);
    void HideNote(CThread* thread);
    // The show-or-hide entry of the tray menu.
    void ToggleNote(CThread* thread);
    void GotoNote(CThread* thread);
    // The note whose window (or attach panel) is active gets "Show attach panel";
    // false when no note is in front.
    bool ShowFrontAttachPanel();

private:
    // As the tray takes the foreground: when none of the program's windows
    // is active, the last shown note takes the activation, so the user's next
    // turn to another window, even the one active before, ends the raised
    // state. The note window itself takes the focus, so typing changes no text.
    void TakeActivation();
    void PlaceNotes(const std::vector<QRect>& places, bool titleOnly);
    // Marks a note raised and shows it if hidden; the note for its next command.
    static CNote* Lift(CNote* note);
    // The question before a note attached to a closed file or window is shown.
    bool AskShowAttached(const QString& question) const;
    void Warn(const QString& text) const;

    CNotesDatabase& db;
    NoteRegistry& registry;
    QObject* owner;
    std::function<QRect()> desktopArea;
    std::function<void()> changed;
    bool raisedFlag = false;
};

} // namespace zarpine
