/*
 * Walks the registered note threads to carry a tray command out on each note, or acts on the one
 * thread it is given. Showing all notes and arranging them go through Lift, which marks a note
 * raised and makes it visible before its command is sent; a flag then tells EndRaised that there
 * are marks to take back. Arrangements are computed for the whole set first, then stored and
 * applied note by note. The calls for one note may ask about an attachment, and a refusal leaves
 * both the note and the change callback alone.
 */
#include "shell/AllNotes.h"

#include "notes/CFileBox.h"
#include "notes/CNote.h"
#include "notes/CThread.h"
#include "notes/NoteCommands.h"
#include "platform/MessageTarget.h"
#include "platform/PictureIds.h"
#include "platform/UserMessages.h"
#include "shell/NoteArrangement.h"
#include "shell/NoteRegistry.h"
#include "storage/CNotesDatabase.h"
#include "storage/RecordValues.h"
#include "storage/StoredGeometry.h"

#include <QGuiApplication>

#include <algorithm>

namespace zarpine {

AllNotes::AllNotes(CNotesDatabase& database, NoteRegistry& notes, QObject* boxOwner,
                   std::function<QRect()> area, std::function<void()> onChange)
    : db(database), registry(notes), owner(boxOwner), desktopArea(std::move(area)),
      changed(std::move(onChange)) {}

void AllNotes::ShowAllNotes() {
    for (const auto& thread : registry.noteThreads())
        SendMessage(Lift(thread->Note()), notecmd::kTopMost);
    raisedFlag = true;
    TakeActivation();
    changed();
}

void AllNotes::TakeActivation() {
    // A non-null focus window means the program is already active, so the focus is left where it
    // is.
    if (QGuiApplication::focusWindow())
        return;
    const auto& threads = registry.noteThreads();
    // The search runs from the back of the registry: with five notes of which the last two are
    // hidden, the third takes the activation.
    const auto last = std::find_if(threads.rbegin(), threads.rend(),
                                   [](const auto& thread) { return thread->Note()->isVisible(); });
    if (last == threads.rend())
        return;
    (*last)->Note()->setFocus();
    (*last)->Note()->activateWindow();
}

void AllNotes::HideAllNotes() {
    for (const auto& thread : registry.noteThreads())
        thread->Note()->ShowNote(false);
    changed();
}

void AllNotes::Cascade() {
    // One place per note is asked for, from the size of the area alone. An empty result means they
    // don't fit, and no note has been touched yet.
    const auto places =
        NoteArrangement::Cascade(desktopArea().size(), static_cast<int>(registry.noteThreads().size()));
    if (!places)
        return Warn(QStringLiteral("Can't cascade notes.\nScreen resolution is to small."));
    PlaceNotes(*places, false);
}

void AllNotes::MinimizeAll() {
    const auto places =
        NoteArrangement::MinimizeAll(desktopArea().size(), static_cast<int>(registry.noteThreads().size()));
    if (!places)
        return Warn(QStringLiteral("Can't process.\nScreen resolution is to small."));
    PlaceNotes(*places, true);
}

void AllNotes::PlaceNotes(const std::vector<QRect>& places, bool titleOnly) {
    // The places are relative to the area's corner. With the area at (0, 30), a place at (10, 10)
    // becomes (10, 40) on the desktop.
    const QPoint origin = desktopArea().topLeft();
    const auto& threads = registry.noteThreads();
    // Notes and places are paired by position, so places must hold at least as many entries as
    // there are threads.
    for (std::size_t i = 0; i < threads.size(); ++i) {
        CNote* note = threads[i]->Note();
        // Title bars keep their notes' heights.
        StoredGeometry::Write(db, note->Nid(), places[i].translated(origin),
                              titleOnly ? StoredGeometry::Extent::WithoutHeight
                                        : StoredGeometry::Extent::All);
        // Sent after the geometry is written, so the record already holds the new place when the
        // command arrives.
        SendMessage(Lift(note), titleOnly ? notecmd::kTitleOnlyAtPlace : notecmd::kRestoreGeometry);
    }
    raisedFlag = true;
    changed();
}

void AllNotes::SaveAll() {
    for (const auto& thread : registry.noteThreads()) {
        // Notes flagged as deleted don't get the command to store their body.
        if (db.GetNoteAttributeInt(thread->Nid(), attr::note::kIsDeleted) == 0)
            SendMessage(thread->Note(), notecmd::kStoreBody);
    }
    // The bodies are stored before the database is saved, so that this save can include them.
    db.SaveNotesDatabase();
    db.SaveAddressBook();
}

void AllNotes::EndRaised() {
    // Without this test, each call would run through all notes even when none had been lifted.
    if (!raisedFlag)
        return;
    for (const auto& thread : registry.noteThreads())
        thread->Note()->EndRaised();
    raisedFlag = false;
}

bool AllNotes::ShowNote(CThread* thread, const QString& verb) {
    CNote* note = thread->Note();
    // The question comes up just for a note that is both hidden and attached. The verb fills %1,
    // so GotoNote asks "Do you want to Goto it?". The change callback is left to the callers,
    // which run it after their own command.
    if (!note->isVisible() && note->Attached() &&
        !AskShowAttached(QStringLiteral("This Note is attached to File or associate with Window, which is "
                                        "not opened. Do you want to %1 it?")
                             .arg(verb)))
        return false;
    note->ShowNote(true);
    return true;
}

bool AllNotes::ShowNoteOnRequest(CThread* thread) {
    // Visibility isn't tested here, unlike in ShowNote, so an attached note that is already on
    // screen brings up the question too.
    if (thread->Note()->Attached() &&
        !AskShowAttached(QStringLiteral("This Note is attached to File or Window, which is not opened. "
                                        "Do you want to Show it?")))
        return false;
    thread->Note()->ShowNote(true);
    SendMessage(thread->Note(), notecmd::kTopMost);
    changed();
    return true;
}

CNote* AllNotes::Lift(CNote* note) {
    note->SetRaised();
    if (!note->isVisible())
        note->ShowNote(true);
    return note;
}

bool AllNotes::AskShowAttached(const QString& question) const {
    return UserMessages::AskYesNo(owner, QStringLiteral("Warning"), QString(), question, picture::kQuestion);
}

void AllNotes::HideNote(CThread* thread) {
    thread->Note()->ShowNote(false);
    changed();
}

void AllNotes::ToggleNote(CThread* thread) {
    if (thread->Note()->isVisible()) {
        thread->Note()->ShowNote(false);
    } else {
        if (!ShowNote(thread, QStringLiteral("Show")))
            return;
        SendMessage(thread->Note(), notecmd::kBringToFront);
    }
    changed();
}

void AllNotes::GotoNote(CThread* thread) {
    if (!ShowNote(thread, QStringLiteral("Goto")))
        return;
    SendMessage(thread->Note(), notecmd::kGoToNote);
    changed();
}

bool AllNotes::ShowFrontAttachPanel() {
    for (const auto& thread : registry.noteThreads()) {
        CNote* note = thread->Note();
        const CFileBox* panel = note ? note->AttachPanel() : nullptr;
        // The panel is a window of its own, so the note's window may be inactive while its panel
        // is in front. The first match in registry order ends the search.
        if (note && (note->isActiveWindow() || (panel && panel->isActiveWindow()))) {
            PostMessage(note, notecmd::kShowAttachPanel);
            return true;
        }
    }
    return false;
}

void AllNotes::Warn(const QString& text) const {
    UserMessages::ShowMessage(nullptr, QStringLiteral("Warning"), QString(), text, picture::kExclamation);
}

} // namespace zarpine
