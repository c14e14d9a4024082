#include "shell/TrayMenuPreparation.h"

#include "notes/CNote.h"
#include "notes/CThread.h"
#include "notes/TrayMessages.h"
#include "platform/HotKeyValue.h"
#include "platform/PictureIds.h"
#include "resources/Resources.h"
#include "shell/CTrayMenu.h"
#include "shell/NoteRegistry.h"
#include "storage/CNotesDatabase.h"
#include "storage/RecordNames.h"

#include <utility>

namespace zarpine {

void TrayMenuPreparation::Prepare(CTrayMenu& menu, const NoteRegistry& registry, CNotesDatabase& db) {
    const auto keys = [&db](std::string_view property) {
        return HotKeyValue::HotKeyText(db.GetPropertyInt(property));
    };
    menu.SetItemText(tray::kHelp, QStringLiteral("Help   -   ") + keys(attr::prop::kHkHelp));
    menu.SetItemText(tray::kExit, QStringLiteral("Exit   -   ") + keys(attr::prop::kHkExit));
    const std::pair<int, QString> plain[] = {
        {tray::kShowAllNotes, QStringLiteral("Show All Notes\t") + keys(attr::prop::kHkShowAll)},
        {tray::kHideAllNotes, QStringLiteral("Hide All Notes\t") + keys(attr::prop::kHkHideAll)},
        {tray::kNewNote, QStringLiteral("New Note\t") + keys(attr::prop::kHkNewNote)},
        {tray::kNewNoteInGroup,
         QStringLiteral("New Note in Selected Group\t") + keys(attr::prop::kHkNewNoteGr)},
    };
    for (const auto& [id, text] : plain)
        menu.SetItemText(id, text);
    QMenu* gotoPopup = menu.GotoPopup();
    QMenu* showHide = menu.ShowHidePopup();
    gotoPopup->clear();
    showHide->clear();
    menu.AddCommand(showHide, tray::kShowAllEntry,
                    QStringLiteral("Show all\t") + keys(attr::prop::kHkShowAll));
    menu.AddCommand(showHide, tray::kHideAllEntry,
                    QStringLiteral("Hide all\t") + keys(attr::prop::kHkHideAll));
    const auto& threads = registry.noteThreads();
    if (!threads.empty())
        showHide->addSeparator();
    for (std::size_t i = 0; i < threads.size(); ++i) {
        CNote* note = threads[i]->Note();
        const std::string stored = db.GetNoteAttribute(note->Nid(), attr::note::kTitle);
        const QString title = stored.empty() ? QStringLiteral(" ") : QString::fromStdString(stored);
        const bool attached = db.IsNoteAttached(note->Nid());
        const int shown = attached ? picture::kAttachedNoteShown : picture::kNoteShown;
        const int hidden = attached ? picture::kAttachedNoteHidden : picture::kNoteHidden;
        const int k = static_cast<int>(i);
        for (QAction* action : {menu.AddCommand(gotoPopup, tray::kGotoFirst + k, title),
                                menu.AddCommand(showHide, tray::kShowHideFirst + k, title)})
            action->setIcon(Resources::Icon(note->isVisible() ? shown : hidden));
    }
    // Entries whose features have not arrived yet stay visible but disabled.
    for (int id : {tray::kImport, tray::kExport, tray::kAddressBook, tray::kCheckVersion}) {
        if (QAction* action = menu.Action(id))
            action->setEnabled(false);
    }
    if (QAction* bin = menu.Action(tray::kRecycleBin))
        bin->setEnabled(db.GetPropertyInt(attr::prop::kDeleteMode) != 0);
}

TrayMenuPreparation::Target TrayMenuPreparation::NoteOf(int id, const NoteRegistry& registry) {
    const auto& threads = registry.noteThreads();
    const int count = static_cast<int>(threads.size());
    if (id >= tray::kGotoFirst && id < tray::kGotoFirst + count)
        return {NoteEntry::Goto, threads[static_cast<std::size_t>(id - tray::kGotoFirst)].get()};
    if (id >= tray::kShowHideFirst && id < tray::kShowHideFirst + count)
        return {NoteEntry::ShowHide, threads[static_cast<std::size_t>(id - tray::kShowHideFirst)].get()};
    return {};
}

} // namespace zarpine
