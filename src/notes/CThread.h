#pragma once

#include "platform/MessageTarget.h"

#include <QObject>

#include <memory>

namespace zarpine {

class CNote;
class CNotesDatabase;

// The context of one note: it owns the note window and has the lifecycle of
// a user-interface thread. Qt keeps every widget on the GUI thread, so the
// ready and exit events complete when the window is built or destroyed.
class CThread : public QObject {
    Q_OBJECT
public:
    CThread(CNotesDatabase& database, int nid, TargetPointer tray);
    ~CThread() override;

    // Builds the note window; sets the ready event. False, with no window, when
    // the note's record cannot be read.
    bool InitInstance();
    // Destroys the note window; sets the exit event.
    void ExitInstance();

    CNote* Note() const { return note.get(); }
    int Nid() const { return nid; }

    bool applyPriority = false;
    bool openedAtStartUp = false;
    bool lastOfBatch = false;
    bool started = false;
    bool ready = false;  // the ready event
    bool exited = false; // the exit event

private:
    CNotesDatabase& db;
    int nid;
    TargetPointer tray;
    std::unique_ptr<CNote> note;
};

} // namespace zarpine
