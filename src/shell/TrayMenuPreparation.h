#pragma once

namespace zarpine {

class CNotesDatabase;
class CThread;
class CTrayMenu;
class NoteRegistry;

// Fills the tray menu before it opens (the notes' "Goto" and "Show/Hide"
// lists in registry order, the entries' texts and states) and tells which
// note a list entry names.
class TrayMenuPreparation {
public:
    enum class NoteEntry { None, Goto, ShowHide };
    struct Target {
        NoteEntry entry = NoteEntry::None;
        CThread* thread = nullptr;
    };

    static void Prepare(CTrayMenu& menu, const NoteRegistry& registry, CNotesDatabase& db);
    static Target NoteOf(int id, const NoteRegistry& registry);
};

} // namespace zarpine
