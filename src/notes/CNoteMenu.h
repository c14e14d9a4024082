#pragma once

#include <QStringList>

class QAction;
class QMenu;
class QWidget;

namespace zarpine {

// The note's context menus: the title menu (20), the body menu (21: the title
// menu and the editing entries) and the menu of a locked note (7). Every entry
// carries its command id as data and as object name.
class CNoteMenu {
public:
    static constexpr int kTitleMenu = 20;
    static constexpr int kBodyMenu = 21;
    static constexpr int kLockedMenu = 7;
    // Positions of the rebuilt submenus in the popup (zero-based).
    static constexpr int kAttachesIndex = 6;
    static constexpr int kLinksIndex = 7;

    // What the preparation of a menu reads from the note.
    struct State {
        bool titleEditing = false;
        int priority = 1;
        bool titleOnly = false;
        bool isAttachPanel = false;
        QStringList attachments; // names as stored, in stored order
        QStringList links;
        // Body menu only.
        bool hasSelection = false;
        bool canPaste = false;
        bool canUndo = false;
        bool canRedo = false;
    };

    // A new popup of menu resource 20, 21 or 7.
    static QMenu* Load(int resource, QWidget* parent);
    // Enabled states, texts, check marks and the rebuilt "Attaches" and "Links".
    static void Prepare(QMenu* popup, const State& state, bool bodyMenu);

    static QAction* Find(QMenu* popup, unsigned id);
    static unsigned IdOf(const QAction* action);
    // Entries whose work is not in this program yet: shown, but disabled.
    static bool IsPending(unsigned id);
};

} // namespace zarpine
