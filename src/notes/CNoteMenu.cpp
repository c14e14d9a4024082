/*
 * Builds a note's popup menus and brings them into line with the note's present state. Load
 * creates the tree of entries; Prepare takes a State filled by the caller, looks entries up by
 * command id and sets their enabled states, check marks and texts. The two submenus with a varying
 * list of names are reached by position instead and filled anew. Nothing is kept here between
 * calls: the popup itself holds what Prepare changed.
 */
#include "notes/CNoteMenu.h"

#include "notes/CNote.h"

#include "notes/BodyCommands.h"
#include "notes/NoteCommands.h"
#include "platform/Paths.h"

#include <QAction>
#include <QMenu>

namespace zarpine {

namespace {

using namespace notecmd;

// Prepare does not touch the enabled state of "Send note", so what IsPending answers at this
// moment stays with the popup: a send hook installed later shows only in a menu loaded after it.
QAction* Add(QMenu* menu, const char* text, unsigned id) {
    QAction* action = menu->addAction(QString::fromLatin1(text));
    action->setData(id);
    action->setObjectName(QString::number(id));
    action->setEnabled(!CNoteMenu::IsPending(id));
    return action;
}

QMenu* Sub(QMenu* menu, const char* text) {
    QMenu* sub = menu->addMenu(QString::fromLatin1(text));
    return sub;
}

// The order at the top level matters, separators counted: Title 0, Body 1, separator 2, Settings
// 3, Title only 4, separator 5, Attaches 6, Links 7. Prepare reaches the last two through
// kAttachesIndex and kLinksIndex, so an entry put in before them means changing both constants.
void FillTitleMenu(QMenu* m) {
    QMenu* title = Sub(m, "Title");
    Add(title, "Edit..", kTitleEdit);
    Add(title, "Font", kTitleFont);
    Add(title, "Font color", kTitleFontColor);
    Add(title, "Background color", kTitleBackColor);
    QMenu* body = Sub(m, "Body");
    Add(body, "Edit..", bodycmd::kEdit);
    Add(body, "Font", bodycmd::kFont);
    Add(body, "Font color", bodycmd::kFontColor);
    Add(body, "Paragraph", bodycmd::kParagraph);
    Add(body, "Background color", bodycmd::kBackgroundColor);
    Add(body, "Background image..", bodycmd::kBackgroundImage);
    Add(body, "Background reset", bodycmd::kBackgroundReset);
    m->addSeparator();
    QMenu* settings = Sub(m, "Settings");
    QMenu* priority = Sub(settings, "Priority");
    for (auto [text, id] : {std::pair{"High", kPriorityHigh}, std::pair{"Normal", kPriorityNormal},
                            std::pair{"Low", kPriorityLow}})
        Add(priority, text, id)->setCheckable(true);
    Add(settings, "Transparency", kTransparency);
    QMenu* zoom = Sub(settings, "Zoom");
    Add(zoom, "Set size", kSetSize);
    zoom->addSeparator();
    Add(zoom, "to fit Title", kFitTitle);
    Add(zoom, "to fit Body", kFitBody);
    zoom->addSeparator();
    Add(zoom, "Min size", kMinSize);
    Add(zoom, "Max size", kMaxSize);
    Add(settings, "Alarm set", kAlarmSet);
    Add(settings, "Expiration", kExpiration);
    Add(settings, "Change note group", kChangeGroup);
    Add(settings, "Lock note", kLockNote);
    QMenu* border = Sub(settings, "Note's border");
    Add(border, "Plain", kBorderPlain);
    Add(border, "3D Thin", kBorderThin);
    Add(border, "3D Thick", kBorderThick);
    Add(m, "Title only", kTitleOnly)->setCheckable(true);
    m->addSeparator();
    // These two entries only hold the place until Prepare runs: Rebuild clears both submenus and
    // adds the entry again with the others.
    Add(Sub(m, "Attaches"), "Show attach panel", kShowAttachPanel)->setCheckable(true);
    Add(Sub(m, "Links"), "Show attach panel", kShowAttachPanel)->setCheckable(true);
    m->addSeparator();
    Add(m, "Send note", kSendNote);
    QMenu* save = Sub(m, "Save");
    Add(save, "Save note..", kSaveNote);
    Add(save, "Save as picture..", kSaveAsPicture);
    Add(m, "Duplicate Note", kDuplicateNote);
    Add(m, "Delete note", kDeleteNote);
    Add(m, "Import file..", kImportFile);
    Add(m, "Print note", kPrintNote);
}

void FillBodyEntries(QMenu* m) {
    m->addSeparator();
    Add(m, "Undo", bodycmd::kUndo);
    Add(m, "Redo", bodycmd::kRedo);
    m->addSeparator();
    Add(m, "Cut", bodycmd::kCut);
    Add(m, "Copy", bodycmd::kCopy);
    Add(m, "Paste", bodycmd::kPaste);
    Add(m, "Paste as plain text", bodycmd::kPastePlainText);
    Add(m, "Delete", bodycmd::kDelete);
    m->addSeparator();
    Add(m, "Select All", bodycmd::kSelectAll);
}

// Empties a submenu and fills it with its fixed entries and then one entry per name.
void Rebuild(QMenu* sub, std::initializer_list<std::pair<const char*, unsigned>> fixed,
             const QStringList& names, unsigned firstId, bool attachPanel) {
    // Clearing deletes the actions the submenu owns, so a pointer Find returned for one of its
    // entries must not be kept across a Prepare.
    sub->clear();
    for (const auto& [text, id] : fixed) {
        QAction* a = Add(sub, text, id);
        // The same id stands in both submenus and Find would stop at the one in "Attaches", so the
        // check mark is set here for each.
        if (id == kShowAttachPanel) {
            a->setCheckable(true);
            a->setChecked(attachPanel);
        }
    }
    if (names.isEmpty())
        return;
    sub->addSeparator();
    for (int k = 0; k < names.size() && firstId + static_cast<unsigned>(k) <= kLastLink; ++k) {
        QAction* a = sub->addAction(Paths::FileNameOf(names[k]));
        // The id carries the position in the list: with a first id of 62000 the third name gets
        // 62002.
        const unsigned id = firstId + static_cast<unsigned>(k);
        a->setData(id);
        a->setObjectName(QString::number(id));
    }
}

} // namespace

QMenu* CNoteMenu::Load(int resource, QWidget* parent) {
    auto* popup = new QMenu(parent);
    popup->setObjectName(QString::number(resource));
    if (resource == kLockedMenu) {
        Add(popup, "Unlock", kUnlock);
        return popup;
    }
    // Any resource but kLockedMenu gets the title entries. The editing entries go behind them,
    // which leaves "Attaches" and "Links" at the same positions in both menus.
    FillTitleMenu(popup);
    if (resource == kBodyMenu)
        FillBodyEntries(popup);
    return popup;
}

void CNoteMenu::Prepare(QMenu* popup, const State& state, bool bodyMenu) {
    if (bodyMenu) {
        for (unsigned id : {bodycmd::kCut, bodycmd::kCopy, bodycmd::kDelete})
            if (QAction* a = Find(popup, static_cast<unsigned>(id)))
                a->setEnabled(state.hasSelection);
        for (unsigned id : {bodycmd::kPaste, bodycmd::kPastePlainText})
            if (QAction* a = Find(popup, static_cast<unsigned>(id)))
                a->setEnabled(state.canPaste);
        if (QAction* a = Find(popup, bodycmd::kUndo))
            a->setEnabled(state.canUndo);
        if (QAction* a = Find(popup, bodycmd::kRedo))
            a->setEnabled(state.canRedo);
        if (QAction* a = Find(popup, kTitleEdit))
            a->setText(state.titleEditing ? QStringLiteral("Finish title edit") : QStringLiteral("Edit.."));
    }
    // The three entries form no exclusive group, so each is set from the state: priority 1 checks
    // Normal and clears the other two.
    for (auto [id, value] :
         {std::pair{kPriorityHigh, 2}, std::pair{kPriorityNormal, 1}, std::pair{kPriorityLow, 0}})
        if (QAction* a = Find(popup, id))
            a->setChecked(state.priority == value);
    if (QAction* a = Find(popup, kTitleOnly))
        a->setChecked(state.titleOnly);
    const QList<QAction*> entries = popup->actions();
    // The locked menu has a single entry; this test keeps it from being indexed at 6 and 7.
    if (entries.size() > kLinksIndex) {
        if (QMenu* attaches = entries[kAttachesIndex]->menu())
            Rebuild(attaches,
                    {{"Show attach panel", kShowAttachPanel},
                     {"Attach file to note", kAttachFile},
                     {"Add url to note", kAddUrl}},
                    state.attachments, kFirstAttachment, state.isAttachPanel);
        if (QMenu* links = entries[kLinksIndex]->menu())
            Rebuild(links,
                    {{"Show attach panel", kShowAttachPanel},
                     {"Associate with files", kAssociateFiles},
                     {"Associate with windows", kAssociateWindows}},
                    state.links, kFirstLink, state.isAttachPanel);
    }
}

// Searches depth first and returns the first match. An action that opens a submenu is searched
// through but not returned itself.
QAction* CNoteMenu::Find(QMenu* popup, unsigned id) {
    for (QAction* a : popup->actions()) {
        if (a->menu()) {
            if (QAction* found = Find(a->menu(), id))
                return found;
        } else if (!a->isSeparator() && IdOf(a) == id) {
            return a;
        }
    }
    return nullptr;
}

// Gives 0 for a null action and also for one without a number as data, so 0 cannot serve as a
// command id.
unsigned CNoteMenu::IdOf(const QAction* action) {
    return action ? action->data().toUInt() : 0;
}

bool CNoteMenu::IsPending(unsigned id) {
    return id == kSendNote && !CNote::HasSendHook();
}

} // namespace zarpine
