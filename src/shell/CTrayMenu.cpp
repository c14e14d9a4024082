/*
 * Builds the whole tray menu once, in the constructor, and reports a chosen command to the handler
 * by its id. Beside the Qt actions it keeps a list of item records, one for each entry of the top
 * level and in the same order; ItemOf depends on that match, so an entry added to the menu needs a
 * record added with it. The Goto and Show/Hide popups start empty, and an event filter opens or
 * closes them to the pointer as their entries come and go. Painting lays a side banner over what
 * the base class has drawn.
 */
#include "shell/CTrayMenu.h"

#include "notes/TrayMessages.h"
#include "platform/PictureIds.h"
#include "resources/Resources.h"
#include "shell/TrayMenuStyle.h"

#include <QPaintEvent>
#include <QPainter>

namespace zarpine {

namespace {
// An action without this property reads as id 0, as the header and the submenu entries do, so 0
// can't serve as a command id.
constexpr const char* kIdProperty = "commandId";
}

CTrayMenu::CTrayMenu(CommandHandler commandHandler) : handler(std::move(commandHandler)) {
    setStyle(new TrayMenuStyle);
    // setStyle() doesn't take ownership, so the style is made a child of the menu and is deleted
    // with it.
    style()->setParent(this);
    // The constructor adds 21 records, so they fit without a reallocation and their addresses stay
    // the same while the menu is built.
    items.reserve(32);

    // The header is an ordinary action at position 0, disabled so that it can't be chosen.
    QAction* header = addAction(QString());
    header->setEnabled(false);
    items.push_back({true, QString(), false, 0, false});

    QMenu* properties = new QMenu(this);
    AddCommand(properties, tray::kAdministrativeTools, QStringLiteral("Administrative tools"));
    AddCommand(properties, tray::kDefaultSettings, QStringLiteral("Default settings"));
    AddSubmenu(properties, QStringLiteral("Properties"), picture::kProperties);

    notesPopup = new QMenu(this);
    // Qt shows what follows a tab in the shortcut column, which is still blank here.
    AddCommand(notesPopup, tray::kShowAllNotes, QStringLiteral("Show All Notes\t"));
    AddCommand(notesPopup, tray::kHideAllNotes, QStringLiteral("Hide All Notes\t"));
    notesPopup->addSeparator();
    QMenu* arrange = notesPopup->addMenu(QStringLiteral("Arrange All Notes"));
    AddCommand(arrange, tray::kCascade, QStringLiteral("Cascade"));
    AddCommand(arrange, tray::kMinimizeAll, QStringLiteral("Minimize All"));
    notesPopup->addSeparator();
    AddCommand(notesPopup, tray::kNewNote, QStringLiteral("New Note\t"));
    AddCommand(notesPopup, tray::kNewNoteInGroup, QStringLiteral("New Note in Selected Group\t"));
    notesPopup->addSeparator();
    gotoPopup = notesPopup->addMenu(QStringLiteral("Goto"));
    showHidePopup = notesPopup->addMenu(QStringLiteral("Show/Hide"));
    // A popup shown without entries never opens again on X11: a popup whose
    // entries are all gone is closed to the pointer until it has some again.
    for (QMenu* filled : {gotoPopup, showHidePopup}) {
        filled->installEventFilter(this);
        // Both popups are empty at this point and the filter reacts to changes alone, so the first
        // state has to be set by hand.
        filled->menuAction()->setEnabled(false);
    }
    AddSubmenu(notesPopup, QStringLiteral("Notes"), picture::kNotes);

    AddMain(tray::kSearch, QStringLiteral("Search"), picture::kSearch);
    AddMain(tray::kRecycleBin, QStringLiteral("Recycle Bin"), picture::kRecycleBin);
    AddMain(tray::kDeleteNotes, QStringLiteral("Delete Notes"), picture::kDeleteNotes);
    AddSeparator();
    AddMain(tray::kImport, QStringLiteral("Import"), picture::kImport);
    AddMain(tray::kExport, QStringLiteral("Export"), picture::kExport);
    AddSeparator();
    AddMain(tray::kNotesGroups, QStringLiteral("Notes Groups"), picture::kNotesGroups);
    AddSeparator();
    AddMain(tray::kAddressBook, QStringLiteral("Address Book"), picture::kAddressBook);
    AddSeparator();
    AddMain(tray::kSaveAll, QStringLiteral("Save All"), picture::kSaveAll);
    AddSeparator();
    AddMain(tray::kAbout, QStringLiteral("About"), picture::kAbout);
    AddMain(tray::kHelp, QStringLiteral("Help"), picture::kHelp);
    AddMain(tray::kCheckVersion, QStringLiteral("Check the latest version"), picture::kCheckVersion);
    AddSeparator();
    AddMain(tray::kExit, QStringLiteral("Exit"), picture::kExit);
}

CTrayMenu::~CTrayMenu() = default;

// Commands of the nested popups come through here directly and get no item record; those of the
// top level go through AddMain, which adds one.
QAction* CTrayMenu::AddCommand(QMenu* popup, int id, const QString& text) {
    QAction* action = popup->addAction(text);
    action->setProperty(kIdProperty, id);
    connect(action, &QAction::triggered, this, [this, id] { handler(id); });
    return action;
}

QAction* CTrayMenu::AddMain(int id, const QString& text, int picture) {
    QAction* action = AddCommand(this, id, text);
    action->setIcon(Resources::Icon(picture));
    items.push_back({false, text, true, picture, false});
    return action;
}

// The title is set first because the popup's own action, which becomes the entry, takes its text
// from it. That action carries no command id.
QAction* CTrayMenu::AddSubmenu(QMenu* popup, const QString& text, int picture) {
    popup->setTitle(text);
    QAction* action = addMenu(popup);
    action->setIcon(Resources::Icon(picture));
    items.push_back({false, text, true, picture, false});
    return action;
}

// A separator is an action too, so it needs a record; without one, the records after it would be
// off by one.
void CTrayMenu::AddSeparator() {
    addSeparator();
    items.push_back({false, QString(), false, 0, true});
}

// findChildren() searches at every depth, so commands inside the nested popups are found as well.
QAction* CTrayMenu::Action(int id) const {
    for (QAction* action : findChildren<QAction*>()) {
        if (action->property(kIdProperty).toInt() == id)
            return action;
    }
    return nullptr;
}

// Looks through the top level alone and returns the record at the action's position. Search is the
// fourth entry, after the header, Properties and Notes, so its record is items[3]. A command
// inside a popup, such as New Note, gives null.
TrayMenuItem* CTrayMenu::ItemOf(int id) {
    const QList<QAction*> entries = actions();
    for (qsizetype i = 0; i < entries.size() && i < static_cast<qsizetype>(items.size()); ++i) {
        if (entries[i]->property(kIdProperty).toInt() == id)
            return &items[static_cast<size_t>(i)];
    }
    return nullptr;
}

// An entry of the top level keeps its text in two places, and both are changed. For a command
// inside a popup there is no record, so just the action changes; an unknown id changes nothing.
void CTrayMenu::SetItemText(int id, const QString& text) {
    if (TrayMenuItem* item = ItemOf(id))
        item->text = text;
    if (QAction* action = Action(id))
        action->setText(text);
}

bool CTrayMenu::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ActionAdded || event->type() == QEvent::ActionRemoved) {
        // The popup's list has already changed when it hears of it.
        auto* popup = static_cast<QMenu*>(watched);
        // Adding the first entry enables the popup and removing the last one disables it. The cast
        // holds because the filter is installed on those two menus alone.
        popup->menuAction()->setEnabled(!popup->actions().isEmpty());
    }
    return QMenu::eventFilter(watched, event);
}

void CTrayMenu::paintEvent(QPaintEvent* event) {
    QMenu::paintEvent(event);
    // The side banner below the header, reading upward from the bottom.
    QPainter painter(this);
    // The banner runs from below the header to the bottom edge: a menu 400 pixels high gets one of
    // 400 less the header's height.
    const QRect banner(0, TrayMenuStyle::kHeaderHeight, TrayMenuStyle::kBannerWidth,
                       height() - TrayMenuStyle::kHeaderHeight);
    QLinearGradient gradient(banner.topLeft(), banner.bottomLeft());
    gradient.setColorAt(0, TrayMenuStyle::kDark);
    gradient.setColorAt(1, TrayMenuStyle::kLight);
    painter.fillRect(banner, gradient);
    QFont font(QStringLiteral("Tahoma"));
    font.setStyleHint(QFont::SansSerif);
    font.setItalic(true);
    font.setPixelSize(18);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // The origin moves to the bottom left corner and the axes turn, so x runs up and y runs right:
    // the point (10, 0) lands 10 pixels above the bottom edge. That is why the text's rectangle
    // takes the banner's height as its width.
    painter.translate(0, height());
    painter.rotate(-90);
    painter.drawText(QRect(0, 0, banner.height(), TrayMenuStyle::kBannerWidth - 1),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     QStringLiteral(" Kestrane   Zarpine"));
}

} // namespace zarpine
