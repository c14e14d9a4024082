/*
 * Keeps the list of open notes in step with the database: it starts a thread object and window for
 * a note record, finds it again, and takes it away when the note is deleted. Creating, restoring
 * and duplicating first complete the record and then start the window from it. Removal has two
 * stages: a note leaves the list at once but waits in a second list until its own loops have
 * ended. The callback given to the constructor runs after changes the tray has to show.
 */
#include "shell/NoteRegistry.h"

#include "notes/CNote.h"
#include "notes/CThread.h"
#include "notes/NoteCommands.h"
#include "notes/TitleFormat.h"
#include "platform/MessageTarget.h"
#include "platform/NestedLoops.h"
#include "platform/PictureIds.h"
#include "platform/UserMessages.h"
#include "shell/RandomNoteColors.h"
#include "storage/CNotesDatabase.h"
#include "storage/NoteCopy.h"
#include "storage/RecordNames.h"
#include "storage/RecordValues.h"

#include <QDateTime>

#include <algorithm>
#include <ctime>
#include <random>

namespace zarpine {

NoteRegistry::NoteRegistry(CNotesDatabase& database, TargetPointer trayWindow, std::function<void()> onChange)
    : db(database), tray(trayWindow), changed(std::move(onChange)) {}

// Defined here because the lists own CThread objects and the header only declares that class;
// destroying them needs the full type.
NoteRegistry::~NoteRegistry() = default;

CThread* NoteRegistry::Register(std::unique_ptr<CThread> thread) {
    CThread* started = thread.get();
    // The thread is in the list while its window is being built. On failure pop_back destroys it,
    // which relies on it still being the last entry.
    threads.push_back(std::move(thread));
    if (!started->InitInstance()) {
        threads.pop_back();
        return nullptr;
    }
    return started;
}

CThread* NoteRegistry::StartNoteThread(int nid, bool applyPriority) {
    if (closed)
        return nullptr;
    auto thread = std::make_unique<CThread>(db, nid, tray);
    thread->applyPriority = applyPriority;
    return Register(std::move(thread));
}

void NoteRegistry::StartInFront(int nid, bool applyPriority) {
    if (CThread* thread = StartNoteThread(nid, applyPriority))
        SendMessage(thread->Note(), notecmd::kBringToFront);
}

void NoteRegistry::StartAtStartUp(const std::vector<int>& nids) {
    for (std::size_t i = 0; i < nids.size(); ++i) {
        auto thread = std::make_unique<CThread>(db, nids[i], tray);
        // These are set before Register because that call already runs InitInstance. With three
        // ids, only the one at index 2 is marked as the last of the batch.
        thread->applyPriority = true;
        thread->openedAtStartUp = true;
        thread->lastOfBatch = i + 1 == nids.size();
        Register(std::move(thread));
    }
}

CThread* NoteRegistry::FindNoteThread(int nid) const {
    const auto it =
        std::find_if(threads.begin(), threads.end(), [nid](const auto& t) { return t->Nid() == nid; });
    return it == threads.end() ? nullptr : it->get();
}

CThread* NoteRegistry::FindNoteThread(const CNote* note) const {
    const auto it =
        std::find_if(threads.begin(), threads.end(), [note](const auto& t) { return t->Note() == note; });
    return it == threads.end() ? nullptr : it->get();
}

void NoteRegistry::ReportMissingNote() {
    UserMessages::ShowMessage(tray.Object(), QStringLiteral("Error"), QString(),
                              QStringLiteral("Unable to find address of Note in threads list"),
                              picture::kExclamation);
    changed();
}

void NoteRegistry::RemoveNoteThread(CThread* thread) {
    const auto it = std::find_if(threads.begin(), threads.end(),
                                 [thread](const auto& entry) { return entry.get() == thread; });
    if (it == threads.end())
        return;
    // Ownership moves out before the erase; otherwise erasing the entry would destroy the note on
    // the spot.
    std::unique_ptr<CThread> removed = std::move(*it);
    threads.erase(it);
    // The note may be the caller (its menu, its timer) or own a running
    // dialog: it is hidden and its loops end now, and it is destroyed from
    // the event loop once they have unwound.
    CNote* note = removed->Note();
    note->SetClosing();
    note->hide();
    NestedLoops::EndOwnedBy(note);
    retiring.push_back(std::move(removed));
    NestedLoops::WhenUnwound(this, [this] { retiring.clear(); });
}

void NoteRegistry::DeleteNoteThread(CThread* thread) {
    const int nid = thread->Nid();
    SendMessage(thread->Note(), notecmd::kStopAlarmSound);
    // A non-zero setting only marks the record, which RestoreNote can undo; zero deletes it.
    // RemoveNoteThread does not run the callback itself, so it follows here.
    if (db.GetPropertyInt(attr::prop::kDeleteMode) != 0)
        db.MarkNoteDeleted(nid, 1);
    else
        db.DeleteNote(nid);
    RemoveNoteThread(thread);
    changed();
}

void NoteRegistry::CreateNote(int owner, int group) {
    const int nid = db.AddNote(owner, group);
    if (nid < 0)
        return;
    if (db.GetPropertyInt(attr::prop::kIsRandomColors) != 0) {
        std::minstd_rand engine(static_cast<unsigned>(QDateTime::currentMSecsSinceEpoch()));
        // The mask keeps the low 15 bits, so the generator yields values from 0 to 32767.
        const NoteColors colors =
            RandomNoteColors::Make([&engine] { return static_cast<int>(engine() & 0x7fff); });
        db.SetNoteAttribute(nid, attr::note::kTitleBackColor, std::to_string(colors.titleBackColor));
        db.SetNoteAttribute(nid, attr::note::kTitleFontColor, std::to_string(colors.titleFontColor));
        db.SetNoteAttribute(nid, attr::note::kBodyBackColor, std::to_string(colors.bodyBackColor));
        db.SetNoteAttribute(nid, attr::note::kBodyFontColor, std::to_string(colors.bodyFontColor));
    }
    // One reading of the clock serves both the stored time and the default title, so the two
    // cannot disagree.
    const std::time_t now = std::time(nullptr);
    db.SetNoteAttribute(nid, attr::note::kTime, std::to_string(now));
    db.SetNoteAttribute(nid, attr::note::kTitle,
                        TitleFormat::DefaultTitle(db.GetProperty(attr::prop::kTitleText),
                                                  db.GetPropertyInt(attr::prop::kTitleDefaults),
                                                  db.GetPropertyInt(attr::prop::kTitleOrder) != 0, now));
    db.SetNoteAttribute(nid, attr::note::kBorder, db.GetPropertyInt(attr::prop::kBorder));
    db.SetNoteAttribute(nid, attr::note::kIsPassNote, 0);
    // By now the colours, title and flags are in the record, so the window starts from a complete
    // note.
    StartInFront(nid);
    changed();
    db.SaveNotesDatabase();
}

void NoteRegistry::RestoreNote(int nid) {
    db.MarkNoteDeleted(nid, 0);
    // An expired note would expire again at once.
    db.SetNoteAttribute(nid, attr::note::kExpireTime, 0);
    // The deletion mark and the expiry time are cleared before the window starts.
    StartNoteThread(nid, true);
    changed();
}

void NoteRegistry::DuplicateNote(int source) {
    const int nid = db.AddNote(db.GetNoteAttributeInt(source, attr::note::kUid),
                               db.GetNoteAttributeInt(source, attr::note::kGid));
    if (nid < 0)
        return;
    // Attributes, body and attachments are copied separately, all before the window of the copy
    // opens. The new record starts with the source's owner and group.
    NoteCopy::CopyAttributes(db, source, DbSource::Main, nid, NoteCopy::Kind::Duplicate);
    db.SetNoteBody(nid, db.GetNoteBody(source));
    NoteCopy::CopyAttachments(db, source, DbSource::Main, nid);
    StartInFront(nid);
    changed();
}

void NoteRegistry::RemoveUserNotes(int uid, bool deleteNotes) {
    // The open notes first, in list order; a deleted one leaves the list.
    for (std::size_t i = 0; i < threads.size();) {
        CThread* thread = threads[i].get();
        CNote* note = thread->Note();
        if (note->OwnerUid() != uid) {
            ++i;
        } else if (deleteNotes) {
            SendMessage(note, notecmd::kStopAlarmSound);
            db.DeleteNote(thread->Nid());
            RemoveNoteThread(thread);
        } else {
            note->SetOwner(builtin::kGuestUid);
            SendMessage(note, notecmd::kRefreshInfoTip);
            ++i;
        }
    }
    // Then those no window shows: left behind, they would pass to the next
    // user who is given the same id.
    for (int nid : db.ListAllNotes()) {
        if (db.GetNoteAttributeInt(nid, attr::note::kUid) != uid)
            continue;
        if (deleteNotes)
            db.DeleteNote(nid);
        else
            db.SetNoteAttribute(nid, attr::note::kUid, builtin::kGuestUid);
    }
    changed();
}

void NoteRegistry::RefreshOwnerTips(int uid) {
    for (const auto& thread : threads) {
        if (thread->Note()->OwnerUid() == uid)
            SendMessage(thread->Note(), notecmd::kRefreshInfoTip);
    }
}

void NoteRegistry::ExitAll() {
    // Every thread gets its ExitInstance call before the first one is destroyed. Notes still
    // waiting in the second list are destroyed here as well.
    for (const auto& thread : threads)
        thread->ExitInstance();
    threads.clear();
    retiring.clear();
}

int NoteRegistry::HiddenCount() const {
    // A thread that has not started yet is not counted, although its window is not visible either.
    return static_cast<int>(std::count_if(
        threads.begin(), threads.end(), [](const auto& t) { return t->started && !t->Note()->isVisible(); }));
}

} // namespace zarpine
