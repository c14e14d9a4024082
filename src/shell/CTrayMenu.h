#pragma once

#include "shell/TrayMenuItem.h"

#include <QMenu>

#include <functional>
#include <vector>

namespace zarpine {

// The tray menu: an owner-drawn main popup with a side banner, and the
// plain "Properties" and "Notes" popups. Every entry carries its command id;
// triggering one calls the command handler with that id.
class CTrayMenu : public QMenu {
    Q_OBJECT
public:
    using CommandHandler = std::function<void(int id)>;

    explicit CTrayMenu(CommandHandler handler);
    ~CTrayMenu() override;

    QAction* Action(int id) const;
    QMenu* NotesPopup() const { return notesPopup; }
    QMenu* GotoPopup() const { return gotoPopup; }
    QMenu* ShowHidePopup() const { return showHidePopup; }
    const std::vector<TrayMenuItem>& Items() const { return items; }
    // The owner-drawn record of an entry of the main popup.
    TrayMenuItem* ItemOf(int id);
    // Sets an entry's text in its record and on screen.
    void SetItemText(int id, const QString& text);

    // Adds a command entry to a popup.
    QAction* AddCommand(QMenu* popup, int id, const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* AddMain(int id, const QString& text, int picture);
    QAction* AddSubmenu(QMenu* popup, const QString& text, int picture);
    void AddSeparator();

    CommandHandler handler;
    std::vector<TrayMenuItem> items;
    QMenu* notesPopup = nullptr;
    QMenu* gotoPopup = nullptr;
    QMenu* showHidePopup = nullptr;
};

} // namespace zarpine
