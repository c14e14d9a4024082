#pragma once

#include "platform/MessageTarget.h"

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

namespace zarpine {

class CNote;
class CNotesDatabase;
class CThread;

// The registered notes, in the order they were started (menus and the
// arrange commands follow it), and every change to that list: start, find,
// delete, restore, duplicate. Only the tray window's message handling calls it.
class NoteRegistry : public QObject {
    Q_OBJECT
public:
    // tray receives the notes' messages; changed runs after every change that
    // the tray icon shows (a note started, removed, shown or hidden).
    NoteRegistry(CNotesDatabase& database, TargetPointer tray, std::function<void()> changed);
    ~NoteRegistry() override;

    const std::vector<std::unique_ptr<CThread>>& noteThreads() const { return threads; }

    // Starts the note's window and registers it; nullptr when its record
    // cannot be read or the program is ending.
    CThread* StartNoteThread(int nid, bool applyPriority = false);
    // Started and brought to the front, as a new, duplicated or received note is.
    void StartInFront(int nid, bool applyPriority = false);
    // Every note of the database at start-up; the last one reports when ready.
    void StartAtStartUp(const std::vector<int>& nids);
    CThread* FindNoteThread(int nid) const;
    CThread* FindNoteThread(const CNote* note) const;
    // Into the recycle bin or, with the bin off, for good; then unregistered.
    void DeleteNoteThread(CThread* thread);
    // Out of the list now; destroyed once no dialog or menu of the note runs.
    void RemoveNoteThread(CThread* thread);
    // A new note of the owner in the group, with the default title and (when
    // the setting asks) random colours, shown in front and saved.
    void CreateNote(int owner, int group);
    // From the recycle bin back to the desktop.
    void RestoreNote(int nid);
    // A copy of the source, with its body and attachments, shown in front.
    void DuplicateNote(int source);
    // A user's account is going: every note of his, open, in the recycle bin
    // or not started, is deleted for good or given to the guest.
    void RemoveUserNotes(int uid, bool deleteNotes);
    // A user changed: his open notes show his login again.
    void RefreshOwnerTips(int uid);
    // The box for a message that names a note which is not registered.
    void ReportMissingNote();
    // The program is ending: no note starts any more.
    void Close() { closed = true; }
    // Destroys every note window (after their data is stored).
    void ExitAll();
    int HiddenCount() const;

private:
    // Appends the thread and builds its window; unregistered again when that fails.
    CThread* Register(std::unique_ptr<CThread> thread);

    CNotesDatabase& db;
    TargetPointer tray;
    std::function<void()> changed;
    std::vector<std::unique_ptr<CThread>> threads;
    // Notes taken out of the list, destroyed once no loop of theirs runs.
    std::vector<std::unique_ptr<CThread>> retiring;
    bool closed = false;
};

} // namespace zarpine
