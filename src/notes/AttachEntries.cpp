/*
 * Turns a note's stored elements into panel entries and works out what the note should do as its
 * links open and close. Load builds the list, Watch compares each watched entry with its isOpen
 * flag from the run before, and Decide turns that run's result into one action. The only memory
 * between runs is isOpen, so the same entries must be passed to Watch each time.
 */
#include "notes/AttachEntries.h"

#include "storage/CNotesDatabase.h"

#include <algorithm>

namespace zarpine {

namespace {

bool IsAttachment(int type) {
    return type == CNotesDatabase::kAttachedFile || type == CNotesDatabase::kWebAddress;
}

} // namespace

std::vector<AttachEntries::Entry> AttachEntries::Load(const std::vector<Element>& elements) {
    std::vector<Entry> entries;
    for (const Element& element : elements) {
        auto same = std::find_if(entries.begin(), entries.end(),
                                 [&](const Entry& entry) { return entry.name == element.name; });
        if (same == entries.end()) {
            // The entry keeps the fid of the first element with this name; a later one can change
            // only the type.
            entries.push_back({element.fid, element.type, element.name, false});
            continue;
        }
        // A file and an address under one name are both attachments: the first kind stays.
        if (!(IsAttachment(same->type) && IsAttachment(element.type)))
            same->type = kBoth;
    }
    return entries;
}

bool AttachEntries::ShownBefore(const Entry& a, const Entry& b) {
    if (a.type != b.type)
        return a.type < b.type;
    return a.name.toUtf8() < b.name.toUtf8();
}

bool AttachEntries::IsWatched(int type) {
    return type == CNotesDatabase::kAssociatedFile || type == kBoth ||
           type == CNotesDatabase::kAssociatedWindow;
}

AttachEntries::Run AttachEntries::Watch(std::vector<Entry>& entries,
                                        const std::function<bool(const QString&)>& fileHeldOpen,
                                        const QStringList& titles) {
    Run run;
    for (Entry& entry : entries) {
        if (!IsWatched(entry.type))
            continue;
        run.watched = true;
        // An entry of type kBoth is no window, so it is asked about as a file.
        const bool open = IsWindow(entry.type) ? titles.contains(entry.name) : fileHeldOpen(entry.name);
        // Entries start as not open, so a link already open at the first run counts as newly open.
        if (open && !entry.isOpen)
            run.newlyOpen = true;
        else if (!open && entry.isOpen)
            run.newlyClosed = true;
        entry.isOpen = open;
        run.open += open ? 1 : 0;
    }
    return run;
}

AttachEntries::NoteAction AttachEntries::Decide(const Run& run, bool noteVisible) {
    if (!run.watched)
        return NoteAction::None;
    if (noteVisible) {
        if (run.newlyOpen)
            return NoteAction::BringToFront;
        // Hides only when the last link closes: with two open and one closing, open is 1 and the
        // note stays.
        if (run.open == 0 && run.newlyClosed)
            return NoteAction::Hide;
        return NoteAction::None;
    }
    return run.open > 0 ? NoteAction::Show : NoteAction::None;
}

} // namespace zarpine
