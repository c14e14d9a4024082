/*
 * Paints a note's title line and turns clicks, menu entries and sent messages into commands. The
 * constructor maps command ids to actions; buttons and menu entries reach them through Dispatch,
 * and menu ids not mapped here go to the owner. Title, font and colours are held in memory for
 * painting, and what the user changes here is also written to the record named by SetIds, so that
 * call has to come before any edit. While titleEdit is set, an in-place edit is open;
 * CommitTitleEdit clears it, stores the text and tells the note.
 */
#include "notes/CTitle.h"

#include "notes/BodyDialogs.h"
#include "notes/CEditTitle.h"
#include "notes/CNoteMenu.h"
#include "notes/CTitleButton.h"
#include "notes/ITitleOwner.h"
#include "notes/NoteColor.h"
#include "notes/NoteCommands.h"
#include "notes/NoteGeometry.h"
#include "platform/PictureIds.h"
#include "richtext/LogFont.h"
#include "storage/CNotesDatabase.h"
#include "storage/RecordNames.h"
#include "ui/ModalLoop.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace zarpine {

// The owner is asked for its window while this object is still being built, so NoteWindow() must
// already work at that point.
CTitle::CTitle(ITitleOwner& titleOwner, CNotesDatabase& database)
    : QWidget(titleOwner.NoteWindow()), db(database), owner(titleOwner) {
    setObjectName(QString::number(kControlId));
    setAttribute(Qt::WA_OpaquePaintEvent); // the paint covers everything

    hideButton = MakeButton(kHideId, picture::kPriorityHigh, true, QStringLiteral("Hide note"));
    // The padlock and the pencil share one id, so a click on either runs the same lock command,
    // and LayoutButtons gives both the same rectangle.
    padlockButton = MakeButton(kLockId, picture::kUnlockedPadlock, true, QStringLiteral("Lock note"));
    pencilButton = MakeButton(kLockId, picture::kUnlockedPencil, true, QStringLiteral("Lock note"));
    finishEditButton = MakeButton(kFinishEditId, picture::kQuill, false, QStringLiteral("Finish title edit"));
    expiryButton = MakeButton(kExpiryId, picture::kClock, false, QStringLiteral("Cancel expiration"));
    alarmButton = MakeButton(kAlarmId, picture::kBell, false, QStringLiteral("Remove Alarm"));
    speakButton = MakeButton(kSpeakId, picture::kSpeaker, false, QStringLiteral("Note-to-speech"));
    setToolTip(QStringLiteral("Title"));

    using namespace notecmd;
    // Wraps a plain action as a message handler that ignores both parameters and answers 0.
    auto command = [this](unsigned id, std::function<void()> action) {
        Map(id, [action = std::move(action)](WParam, LParam) {
            action();
            return LResult{0};
        });
    };
    command(kTitleEdit, [this] { Editing() ? FinishTitleEdit() : BeginTitleEdit(); });
    command(kTitleFont, [this] { ChooseFont(); });
    command(kTitleFontColor, [this] { ChooseColor(true); });
    command(kTitleBackColor, [this] { ChooseColor(false); });
    command(kCommitTitleEdit, [this] { CommitTitleEdit(); });
    command(kFinishTitleEdit, [this] { FinishTitleEdit(); });
    // MakeButton dispatches a click by the button's id, so the id of a new button has to be added
    // to this list as well. It is captured by value because the loop variable is gone by the time
    // of the click.
    for (int id : {kHideId, kLockId, kFinishEditId, kAlarmId, kExpiryId, kSpeakId})
        command(static_cast<unsigned>(id), [this, id] { ButtonClicked(id); });
}

CTitle::~CTitle() = default;

CTitleButton* CTitle::MakeButton(int id, int picture, bool visible, const QString& tip) {
    auto* button = new CTitleButton(id, this);
    button->SetPicture(picture);
    button->setToolTip(tip);
    // The state is set explicitly either way, because the layout code asks isHidden() later.
    button->setVisible(visible);
    connect(button, &QAbstractButton::clicked, this,
            [this, id] { Dispatch(static_cast<unsigned>(id), 0, 0); });
    return button;
}

// The note id selects the record for every database write in this class; it is 0 until this is
// called.
void CTitle::SetIds(int noteId, int ownerId, int group) {
    nid = noteId;
    ownerUid = ownerId;
    groupGid = group;
}

// The top byte is dropped, so 0xff00ffff is kept as 0x00ffff, which is yellow in the
// blue-green-red order.
void CTitle::SetColors(std::uint32_t textColor, std::uint32_t backColor) {
    titleTextColor = textColor & 0xffffff;
    titleBackColor = backColor & 0xffffff;
    update();
}

QColor CTitle::TextColor() const {
    return FromColorRef(titleTextColor);
}

QColor CTitle::BackColor() const {
    return FromColorRef(titleBackColor);
}

void CTitle::SetText(const QString& text) {
    shownTitle = text;
    update();
}

// The size limit touches the painted font alone. The record is kept as given, and ChooseFont later
// hands it to the conversion of the newly chosen font.
void CTitle::SetTitleFont(const FontRecord& font) {
    titleFontRecord = font;
    titleFont = LogFont::ToQFont(font, logicalDpiY());
    if (titleFont.pointSizeF() > kMaxFontPoints)
        titleFont.setPointSizeF(kMaxFontPoints);
    update();
}

// The tooltip names what a click will do, not the present state: an editable note offers "Lock
// note". Nothing is stored here, since locking itself is the note's command.
void CTitle::SetEditable(bool isEditable) {
    editable = isEditable;
    const QString tip = editable ? QStringLiteral("Lock note") : QStringLiteral("Unlock note");
    padlockButton->SetPicture(editable ? picture::kUnlockedPadlock : picture::kLockedPadlock);
    pencilButton->SetPicture(editable ? picture::kUnlockedPencil : picture::kLockedPencil);
    padlockButton->setToolTip(tip);
    pencilButton->setToolTip(tip);
    update();
}

// Values other than 0 and 2 count as normal, so an unexpected priority still gets a picture.
int CTitle::PriorityPicture(int priority) {
    switch (priority) {
    case 2:
        return picture::kPriorityHigh;
    case 0:
        return picture::kPriorityLow;
    default:
        return picture::kPriorityNormal;
    }
}

void CTitle::SetPriorityPicture(int priority) {
    hideButton->SetPicture(PriorityPicture(priority));
}

void CTitle::SetInfoTip(const QString& text) {
    infoTip = text;
    // Rich text in a fixed-width cell wraps long lines, and breaks a long title anywhere.
    QString html = text.toHtmlEscaped();
    // Line breaks are replaced after the escaping, or the tags themselves would be shown as text.
    // The text is also filled in last, so a "%1" typed by the user is not taken for the width's
    // place.
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    setToolTip(
        QStringLiteral("<table width=\"%1\"><tr><td>%2</td></tr></table>").arg(kMaxTipWidth).arg(html));
}

// isHidden() is used rather than isVisible(), which would be false for all buttons while the note
// window itself is not shown.
int CTitle::LeftButtonsVisible() const {
    return int{!speakButton->isHidden()} + int{!alarmButton->isHidden()} + int{!expiryButton->isHidden()};
}

QRect CTitle::TextRect() const {
    return NoteGeometry::TitleTextRect(rect(), !finishEditButton->isHidden(), LeftButtonsVisible());
}

// To be called after a button is shown or hidden: the alarm button's state goes into the places of
// the buttons, and the finish, alarm and expiry buttons decide the room left for an open editor.
void CTitle::LayoutButtons() {
    const auto places = NoteGeometry::LayoutButtons(size(), !alarmButton->isHidden());
    hideButton->setGeometry(places.hide);
    padlockButton->setGeometry(places.lock);
    pencilButton->setGeometry(places.lock);
    finishEditButton->setGeometry(places.finishEdit);
    speakButton->setGeometry(places.readAloud);
    alarmButton->setGeometry(places.alarm);
    expiryButton->setGeometry(places.expiry);
    if (titleEdit)
        titleEdit->setGeometry(
            NoteGeometry::TitleEditorRect(rect(), !finishEditButton->isHidden(),
                                          int{!expiryButton->isHidden()} + int{!alarmButton->isHidden()}));
    update();
}

void CTitle::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (titleEdit)
        LayoutButtons();
}

void CTitle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), BackColor());
    const QRect area = TextRect();
    // With no room left for text, the background alone is painted.
    if (area.width() <= 0)
        return;
    painter.setClipRect(area);
    painter.setFont(titleFont);
    painter.setPen(TextColor());
    // One line, cut at the right end of the free area: no wrapping, no ellipsis.
    // No character is narrower than a pixel, so what lies past the area is not laid out.
    const QString shown = shownTitle.left(area.width() + 1);
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

// Does nothing for a locked note or when an editor is already open, so there is at most one
// editor. The editor gets a callback that dispatches the commit command.
void CTitle::BeginTitleEdit() {
    if (titleEdit || !editable)
        return;
    titleEdit = new CEditTitle(this, shownTitle, [this] { Dispatch(notecmd::kCommitTitleEdit, 0, 0); });
    // Shown before the layout, because the editor's rectangle is worked out from whether this
    // button is there.
    finishEditButton->show();
    LayoutButtons();
    titleEdit->Edit()->setFocus();
    titleEdit->Edit()->selectAll();
}

// Only asks the editor to confirm; the title is stored in CommitTitleEdit.
void CTitle::FinishTitleEdit() {
    if (titleEdit)
        titleEdit->Confirm();
}

void CTitle::CommitTitleEdit() {
    if (!titleEdit)
        return;
    QPointer<CEditTitle> editor = titleEdit;
    // Cleared before anything else happens, so a second commit arriving while this one runs, for
    // example when the editor loses the focus on being hidden, returns at the check above. It also
    // keeps LayoutButtons from placing the old editor again.
    titleEdit = nullptr;
    shownTitle = editor->text;
    db.SetNoteAttribute(nid, attr::note::kTitle, shownTitle.toStdString());
    finishEditButton->hide();
    LayoutButtons();
    editor->hide();
    // Deleted later, not at once, because the commit can be running inside the editor's own
    // callback.
    editor->deleteLater();
    repaint();
    // Comes last, when the record already holds the new title.
    SendMessage(owner.NoteCommands(), notecmd::kRefreshInfoTip);
}

void CTitle::ButtonClicked(int id) {
    switch (id) {
    case kHideId:
        // An open title edit is finished before the note is asked to hide; the lock command below
        // keeps the same order, as BeginTitleEdit refuses a locked note.
        FinishTitleEdit();
        SendMessage(owner.NoteCommands(), notecmd::kHideSelf);
        break;
    case kLockId:
        FinishTitleEdit();
        SendMessage(owner.NoteCommands(), notecmd::kLockNote);
        break;
    case kFinishEditId:
        FinishTitleEdit();
        break;
    case kAlarmId:
        // On a locked note a click on the bell changes nothing.
        if (editable)
            SendMessage(owner.NoteCommands(), notecmd::kRemoveAlarm);
        break;
    case kExpiryId:
        expiryButton->hide();
        LayoutButtons();
        // Zero means no expiry. NoteAlarm reads this value again at each check, so a wake-up still
        // set for the old time finds 0 and does not delete the note.
        db.SetNoteAttribute(nid, attr::note::kExpireTime, 0);
        break;
    case kSpeakId:
        SendMessage(owner.NoteCommands(), notecmd::kReadAloud);
        break;
    default:
        break;
    }
}

void CTitle::ChooseFont() {
    owner.BeginModal();
    const auto chosen = BodyDialogs::Current().ChooseFont(owner.NoteWindow(), titleFont);
    // EndModal comes before the test for a cancelled dialog, so each BeginModal is matched on both
    // paths.
    owner.EndModal();
    if (!chosen)
        return;
    const FontRecord record = LogFont::FromQFont(*chosen, logicalDpiY(), titleFontRecord);
    db.SetNoteAttribute(nid, attr::note::kTitleFontType, record);
    SetTitleFont(record);
}

void CTitle::ChooseColor(bool text) {
    owner.BeginModal();
    const auto chosen =
        BodyDialogs::Current().ChooseColor(owner.NoteWindow(), text ? TextColor() : BackColor());
    owner.EndModal();
    if (!chosen)
        return;
    // The colour is stored as a decimal number in text form: pure red is 0x0000ff and is written
    // as "255".
    const std::uint32_t value = ToColorRef(*chosen);
    (text ? titleTextColor : titleBackColor) = value;
    db.SetNoteAttribute(nid, text ? attr::note::kTitleFontColor : attr::note::kTitleBackColor,
                        std::to_string(value));
    update();
}

// Picks the receiver of a menu entry. Id 0 carries no command, the attachment and link ids go to
// the owner as one unbroken range, ids mapped in the constructor run here, and the rest are
// commands of the note.
void CTitle::OnMenuCommand(unsigned id) {
    if (id == 0)
        return;
    if (id >= notecmd::kFirstAttachment && id <= notecmd::kLastLink)
        owner.OpenAttachment(id);
    else if (Handles(id))
        Dispatch(id, 0, 0);
    else
        SendMessage(owner.NoteCommands(), id);
}

QMenu* CTitle::LoadMenu(int resource) {
    QMenu* menu = CNoteMenu::Load(resource, this);
    connect(menu, &QMenu::triggered, this, [this](QAction* a) { OnMenuCommand(CNoteMenu::IdOf(a)); });
    return menu;
}

QMenu* CTitle::TitleMenu() {
    // Made on first use, like the note's own menus.
    if (!titleMenu)
        titleMenu = LoadMenu(CNoteMenu::kTitleMenu);
    return titleMenu;
}

QMenu* CTitle::LockedMenu() {
    if (!lockedMenu)
        lockedMenu = LoadMenu(CNoteMenu::kLockedMenu);
    return lockedMenu;
}

// Returns null while the title is edited, so callers must test the result. A locked note gets its
// own menu, which is returned without being prepared.
QMenu* CTitle::PrepareTitleMenu() {
    if (titleEdit)
        return nullptr;
    // Sent before MenuState() is read below, so the state is taken after the note has handled the
    // request.
    SendMessage(owner.NoteCommands(), notecmd::kStoreBody);
    if (!editable)
        return LockedMenu();
    // TitleMenu() creates the menu if needed and sets titleMenu, which is why the member can be
    // returned directly afterwards.
    CNoteMenu::Prepare(TitleMenu(), owner.MenuState(), false);
    return titleMenu;
}

void CTitle::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Ctrl or Shift held, or another button down: no dragging.
        dragArmed = event->buttons() == Qt::LeftButton &&
                    !(event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier));
        pressPos = event->position().toPoint();
        SendMessage(owner.NoteCommands(), notecmd::kStopAlarmSound);
        owner.StopAlarmFlash();
    } else if (event->button() == Qt::RightButton) {
        // The menu takes over the mouse, so a drag armed earlier must not start when it closes.
        dragArmed = false;
        if (QMenu* menu = PrepareTitleMenu()) {
            window()->activateWindow();
            ModalLoop::Exec(*menu, event->globalPosition().toPoint());
        }
    }
    // Taken here: passed on, the note window would start moving at once and the
    // window manager's move would swallow the second click of a double click.
    event->accept();
}

// The distance is the sum of both axes: with a drag distance of 10, a move of 6 across and 4 down
// is enough.
void CTitle::mouseMoveEvent(QMouseEvent* event) {
    // The drag starts once the pointer has moved, so a double click still reaches us.
    if (dragArmed && (event->buttons() & Qt::LeftButton) &&
        (event->position().toPoint() - pressPos).manhattanLength() >= QApplication::startDragDistance()) {
        // Disarmed first, so the moves that follow do not ask for a second system move.
        dragArmed = false;
        if (QWindow* handle = window()->windowHandle(); handle && handle->startSystemMove())
            return;
        window()->move(window()->pos() + event->position().toPoint() - pressPos);
    }
    QWidget::mouseMoveEvent(event);
}

void CTitle::mouseReleaseEvent(QMouseEvent* event) {
    dragArmed = false;
    QWidget::mouseReleaseEvent(event);
}

// Left double clicks switch the note to title only, and only while it is editable.
void CTitle::mouseDoubleClickEvent(QMouseEvent* event) {
    dragArmed = false;
    if (event->button() == Qt::LeftButton && editable)
        SendMessage(owner.NoteCommands(), notecmd::kTitleOnly);
    // Qt's default handler passes the event to mousePressEvent, so the second press also counts as
    // an ordinary one: a left one can arm a drag again and a right one opens the menu.
    QWidget::mouseDoubleClickEvent(event);
}

} // namespace zarpine
