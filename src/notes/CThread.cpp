#include "notes/CThread.h"

#include "notes/CNote.h"
#include "notes/NoteCommands.h"
#include "notes/TrayMessages.h"
#include "storage/CNotesDatabase.h"
#include "storage/RecordNames.h"

namespace zarpine {

CThread::CThread(CNotesDatabase& database, int noteId, TargetPointer trayWindow)
    : db(database), nid(noteId), tray(trayWindow) {}

CThread::~CThread() {
    if (!exited)
        ExitInstance();
}

bool CThread::InitInstance() {
    // A record that cannot be found (a damaged id) is reported once, by this
    // read, and gets no window: building one would report every attribute.
    bool readable = false;
    db.ReadNoteAttribute(nid, attr::note::kNid, DbSource::Main, readable);
    if (!readable) {
        if (lastOfBatch)
            PostMessage(tray.Object(), tray::kRefreshTrayIcon);
        return false;
    }
    note = std::make_unique<CNote>(db, nid, tray);
    note->InitFromRecord();
    // Notes opened at start-up follow showNotesMode and isHidden; later ones show.
    if (!note->Attached()) {
        const int mode = db.GetPropertyInt(attr::prop::kShowNotesMode);
        const bool hidden = db.GetNoteAttributeInt(nid, attr::note::kIsHidden) != 0;
        if (mode == 1 || (mode == 0 && !hidden) || !openedAtStartUp)
            note->ShowNote(true);
    }
    if (applyPriority)
        note->ApplyPriorityLevel();
    ready = true;
    started = true;
    if (lastOfBatch)
        PostMessage(tray.Object(), tray::kRefreshTrayIcon);
    return true;
}

void CThread::ExitInstance() {
    if (note)
        note->SetClosing();
    note.reset();
    exited = true;
}

} // namespace zarpine
