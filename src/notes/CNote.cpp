/*
 * Runs one note window. InitFromRecord reads its record and builds the title bar, body, attach
 * panel and alarm; after that, changes of state are written back to the record as they happen.
 * Work arrives as window events and as numbered commands, which MapCommands ties to methods. The
 * flags isBody, isEdit and isPassNote decide what shows and what reacts. Dialogs run between
 * BeginModal and EndModal, and the code after them tests closing before going on, because the
 * program may end meanwhile. The constructor makes no children, so InitFromRecord has to run
 * before commands that use them.
 */
#include "notes/CNote.h"

#include "alarms/AlarmTime.h"
#include "notes/BodyCommands.h"
#include "notes/CBody.h"
#include "notes/CDeleteNote.h"
#include "notes/CFileBox.h"
#include "notes/CSetSize.h"
#include "notes/CTitle.h"
#include "notes/CTransparency.h"
#include "notes/NoteAlarm.h"
#include "notes/NoteColor.h"
#include "notes/NoteCommands.h"
#include "notes/NoteFrame.h"
#include "notes/NoteGeometry.h"
#include "notes/NoteOutput.h"
#include "notes/TrayMessages.h"
#include "platform/PictureIds.h"
#include "platform/Services.h"
#include "platform/UserMessages.h"
#include "richtext/LogFont.h"
#include "storage/CNotesDatabase.h"
#include "storage/RecordNames.h"
#include "storage/RecordValues.h"
#include "storage/StoredGeometry.h"
#include "ui/DialogRunner.h"
#include "ui/ModalLoop.h"
#include "users/CChangeGroup.h"
#include "users/Identification.h"

#include <QAbstractTextDocumentLayout>
#include <QCursor>
#include <QDateTime>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimerEvent>
#include <QUrl>
#include <QWindow>

#include <cmath>

namespace zarpine {

namespace {

constexpr int kFrame = NoteGeometry::kFrame;

// Any value other than High and Low counts as normal.
WindowLevel LevelOf(int priority) {
    return priority == priority::High
               ? WindowLevel::Above
               : (priority == priority::Low ? WindowLevel::Below : WindowLevel::Normal);
}

// The address to open for a stored web address: one without a scheme is a
// web page; empty for a scheme that is no web or mail address.
QString WebAddress(const QString& name) {
    const QString trimmed = name.trimmed();
    // A colon in first place leaves nothing before it, so such a name counts as having no scheme.
    const qsizetype colon = trimmed.indexOf(QLatin1Char(':'));
    const QString scheme = colon > 0 ? trimmed.left(colon).toLower() : QString();
    // QUrl has to find the same scheme, and a dot rules it out: in "example.com:8080" the part
    // before the colon is a host name, although a scheme may contain dots.
    const bool schemeLike = colon > 0 && QUrl(trimmed).scheme().compare(scheme, Qt::CaseInsensitive) == 0 &&
                            !scheme.contains(QLatin1Char('.'));
    const QString rest = schemeLike ? trimmed.mid(colon + 1) : QString();
    if (!schemeLike || (!rest.isEmpty() && rest.front().isDigit()))
        return QStringLiteral("http://") + trimmed; // "example.com" or "example.com:8080"
    for (const char* allowed : {"http", "https", "ftp", "mailto"})
        if (scheme == QLatin1String(allowed))
            return trimmed;
    return QString();
}

// The C locale keeps the text the same whatever language the system uses; the time itself is in
// the local zone.
QString FormatTime(qint64 seconds, const QString& format) {
    return QLocale::c().toString(QDateTime::fromSecsSinceEpoch(seconds), format);
}

} // namespace

CNote::CNote(CNotesDatabase& database, int noteId, TargetPointer trayWindow)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint), nid(noteId), db(database), tray(trayWindow) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_AlwaysShowToolTips); // the information tip also on notes not in use
    setMouseTracking(true);
    setWindowTitle(QString());
    MapCommands();
}

namespace {
// A static inside a function is built on first use, so the hook can be set at any point of the
// program's start. One hook serves all notes.
CNote::SendHook& SendHookSlot() {
    static CNote::SendHook hook;
    return hook;
}
} // namespace

void CNote::SetSendHook(SendHook hook) {
    SendHookSlot() = std::move(hook);
}

bool CNote::HasSendHook() {
    return static_cast<bool>(SendHookSlot());
}

CNote::~CNote() {
    // Set first, so that commands and window events arriving while the parts are deleted are
    // turned away by their tests of closing.
    closing = true;
    // The alarm's sound and its place in the scheduler go before the window does.
    delete alarm;
    alarm = nullptr;
    // The body reports to its owner while it goes; it must go while this
    // object is still whole.
    delete body;
    body = nullptr;
}

// Wraps an action for Map: nothing runs once the note is closing, and unless the caller passes
// false, an open title edit is finished first so that the action finds the new title. Handlers
// given to Map directly get neither.
void CNote::Command(unsigned id, std::function<void()> action, bool finishTitleEdit) {
    Map(id, [this, action = std::move(action), finishTitleEdit](WParam, LParam) {
        if (closing)
            return LResult{0};
        if (finishTitleEdit)
            FinishTitleEdit();
        action();
        return LResult{0};
    });
}

void CNote::MapCommands() {
    using namespace notecmd;
    // Any parameter other than kKeepFocus also gives the note the keyboard.
    Map(kBringToFront, [this](WParam w, LParam) {
        BringToFront(w != kKeepFocus);
        return LResult{0};
    });
    Map(kTopMost, [this](WParam, LParam) {
        Services::Desktop().SetWindowLevel(windowHandle(), WindowLevel::Above);
        return LResult{0};
    });
    Map(kBeginModal, [this](WParam, LParam) {
        BeginModal();
        return LResult{0};
    });
    Map(kEndModal, [this](WParam, LParam) {
        EndModal();
        return LResult{0};
    });
    Map(kStoreBody, [this](WParam, LParam) {
        StoreBody();
        return LResult{0};
    });
    Map(kGoToNote, [this](WParam, LParam) {
        GoToNote();
        return LResult{0};
    });
    Map(kRefreshInfoTip, [this](WParam, LParam) {
        RefreshInfoTip();
        return LResult{0};
    });
    Map(kHideSelf, [this](WParam, LParam) {
        ShowNote(false);
        if (MessageTarget* t = tray.Target())
            SendMessage(t, tray::kRefreshTrayIcon);
        return LResult{0};
    });
    Command(
        kRestoreGeometry,
        [this] {
            // For a note showing only its title, the stored height is that of the full note. It is
            // not used here; the bar's height plus the frame above and below takes its place.
            const QRect stored = NoteGeometry::SaneSize(StoredGeometry::Read(db, nid),
                                                        db.GetPropertyInt(attr::prop::kMinWidth),
                                                        db.GetPropertyInt(attr::prop::kMinHeight));
            setGeometry(stored.x(), stored.y(), stored.width(),
                        isBody ? stored.height() : NoteGeometry::kTitleOnlyHeight + 2 * kFrame);
            LayoutChildren();
            activateWindow();
            setFocus();
        },
        false);
    Command(
        kTitleOnlyAtPlace,
        [this] {
            // SetBodyShown places the title bar from restoreX and restoreY, not from the record,
            // so these are set first. With moveSuppress on, the move that follows is not taken for
            // one made by the user. It is cleared afterwards because no move event comes when the
            // place stays the same.
            const QRect place = StoredGeometry::Read(db, nid).Bounded();
            restoreX = place.x();
            restoreY = place.y();
            moveSuppress = true;
            SetBodyShown(false, false);
            moveSuppress = false;
            activateWindow();
            setFocus();
        },
        false);

    // The title's own commands: an edit in progress is finished before a dialog opens.
    Map(kTitleEdit, [this](WParam, LParam) { return titleBar ? SendMessage(titleBar, kTitleEdit) : 0; });
    for (unsigned id : {kTitleFont, kTitleFontColor, kTitleBackColor})
        Command(id, [this, id] { SendMessage(titleBar, id); });

    Command(kPriorityHigh, [this] { SetPriority(priority::High); });
    Command(kPriorityNormal, [this] { SetPriority(priority::Normal); });
    Command(kPriorityLow, [this] { SetPriority(priority::Low); });
    Command(
        kBorderPlain, [this] { SetBorder(border::Plain); }, false);
    Command(
        kBorderThin, [this] { SetBorder(border::Thin3D); }, false);
    Command(
        kBorderThick, [this] { SetBorder(border::Thick3D); }, false);
    Command(kTransparency, [this] { TransparencyDialog(); });
    Command(kChangeGroup, [this] { ChangeGroupDialog(); });
    Command(kTitleOnly, [this] { TitleOnly(); });
    Command(kLockNote, [this] { LockNote(); });
    Command(
        kStopAutoLock, [this] { StopAutoLock(); }, false);
    Command(kUnlock, [this] { AskUnlock(); });
    Command(kShowAttachPanel, [this] { ToggleAttachPanel(); });
    Command(kAttachFile, [this] { attachPanel->AddFile(CNotesDatabase::kAttachedFile, false); });
    Command(kAddUrl, [this] { attachPanel->AddUrl(); });
    Command(kAssociateFiles, [this] { attachPanel->AddFile(CNotesDatabase::kAssociatedFile, false); });
    Command(kAssociateWindows, [this] { attachPanel->AssociateWindows(false); });
    Command(
        kReadAttached, [this] { attached = db.IsNoteAttached(nid); }, false);
    Command(kSetSize, [this] { SetSizeDialog(); });
    Command(kFitTitle, [this] { FitToTitle(); });
    Command(kFitBody, [this] { FitToBody(); });
    Command(kMinSize, [this] { MinSize(); });
    Command(kMaxSize, [this] { MaxSize(); });
    Command(kDeleteNote, [this] { DeleteNoteCommand(); });
    Command(kDuplicateNote, [this] { DuplicateNote(); });
    Command(kSaveNote, [this] { NoteOutput::SaveText(*this); });
    Command(kSaveAsPicture, [this] { NoteOutput::SavePicture(*this); });
    Command(kPrintNote, [this] { NoteOutput::Print(*this, db); });
    // Importing goes into the body, so a locked note ignores the command.
    Command(kImportFile, [this] {
        if (isEdit)
            NoteOutput::Import(*this);
    });
    Command(kSendNote, [this] {
        if (!HasSendHook())
            return;
        // The body is made whole and stored before the hook runs, so a hook that reads the record
        // finds the current text.
        body->MakeWhole();
        StoreBody();
        BeginModal();
        SendHookSlot()(*this);
        EndModal();
    });
    Command(kAlarmSet, [this] {
        if (alarm)
            alarm->AlarmSet();
    });
    Command(kExpiration, [this] {
        if (alarm)
            alarm->Expiration();
    });
    Command(
        kRemoveAlarm,
        [this] {
            if (alarm)
                alarm->RemoveAlarm();
        },
        false);
    // Mapped without the wrapper, so a click that silences the alarm leaves an open title edit
    // alone.
    Map(kStopAlarmSound, [this](WParam, LParam) {
        if (alarm)
            alarm->StopSound();
        return LResult{0};
    });
    for (int id :
         {bodycmd::kEdit, bodycmd::kFont, bodycmd::kFontColor, bodycmd::kBackgroundColor, bodycmd::kParagraph,
          bodycmd::kBackgroundImage, bodycmd::kBackgroundReset, bodycmd::kUndo, bodycmd::kRedo, bodycmd::kCut,
          bodycmd::kCopy, bodycmd::kPaste, bodycmd::kPastePlainText, bodycmd::kDelete, bodycmd::kSelectAll})
        Command(static_cast<unsigned>(id), [this, id] {
            if (body)
                body->HandleCommand(id);
        });
}

// The window without its painted frame on all four sides. titleRect and bodyRect are kept relative
// to its top left corner and moved by kFrame when they are given to the children.
QRect CNote::ClientRect() const {
    return rect().adjusted(kFrame, kFrame, -kFrame, -kFrame);
}

QRect CNote::DesktopArea() const {
    return NoteGeometry::CurrentDesktopArea();
}

int CNote::PropertyMinWidth() {
    return NoteGeometry::MinTrackWidth(db.GetPropertyInt(attr::prop::kMinWidth));
}

int CNote::PropertyMinHeight() {
    return NoteGeometry::MinTrackHeight(db.GetPropertyInt(attr::prop::kMinHeight));
}

int CNote::Alpha() const {
    return NoteGeometry::SaneAlpha(db.GetNoteAttributeInt(nid, attr::note::kAlpha));
}

void CNote::InitFromRecord() {
    // ApplyBorderStyle needs both the border value and the body, so the value is read before and
    // the style set after the body is made.
    border = db.GetNoteAttributeInt(nid, attr::note::kBorder);
    body = new CBody(*this, this);
    body->setObjectName(QString::number(CBody::kControlId));
    ApplyBorderStyle();
    attachPanel = new CFileBox(*this, db, tray);
    attachPanel->InitPanel(nid);
    titleBar = new CTitle(*this, db);

    ownerUid = db.GetNoteAttributeInt(nid, attr::note::kUid);
    groupGid = db.GetNoteAttributeInt(nid, attr::note::kGid);
    titleBar->SetIds(nid, ownerUid, groupGid);
    titleBar->SetColors(db.GetNoteAttributeUnsigned(nid, attr::note::kTitleFontColor),
                        db.GetNoteAttributeUnsigned(nid, attr::note::kTitleBackColor));
    titleBar->SetText(QString::fromStdString(db.GetNoteAttribute(nid, attr::note::kTitle)));
    titleBar->SetTitleFont(db.GetNoteAttributeFont(nid, attr::note::kTitleFontType));
    bodyFont = db.GetNoteAttributeFont(nid, attr::note::kBodyFontType);
    bodyFontColor = db.GetNoteAttributeUnsigned(nid, attr::note::kBodyFontColor);
    bodyBackColor = db.GetNoteAttributeUnsigned(nid, attr::note::kBodyBackColor);
    isBody = db.GetNoteAttributeInt(nid, attr::note::kIsBody) != 0;
    isEdit = db.GetNoteAttributeInt(nid, attr::note::kIsEdit) != 0;
    isTrans = db.GetNoteAttributeInt(nid, attr::note::kIsTrans) != 0;
    isPassNote = db.GetNoteAttributeInt(nid, attr::note::kIsPassNote) != 0;
    isAttachPanel = db.GetNoteAttributeInt(nid, attr::note::kIsAttachPanel) != 0;
    // A title bar needs some height and no screen needs more than this.
    titleHeight = std::clamp(db.GetPropertyInt(attr::prop::kTitleHeight), 8, 100);
    priority = db.GetNoteAttributeInt(nid, attr::note::kPriority);

    // A background picture only by the name's ending; a bad file means none.
    const QString imagePath = QString::fromStdString(db.GetNoteAttribute(nid, attr::note::kImagePath));
    if (imagePath.endsWith(QStringLiteral(".jpg"), Qt::CaseInsensitive) ||
        imagePath.endsWith(QStringLiteral(".bmp"), Qt::CaseInsensitive))
        picture.ReadFile(imagePath);

    // The format gives exactly 25 characters for a four-digit year: 11 for the day, 3 for the dash
    // with its spaces, 8 for the clock and 3 for AM or PM. The cut touches only longer results.
    createdText = FormatTime(db.GetNoteAttributeInt(nid, attr::note::kTime),
                             QStringLiteral("MM dd, yyyy - hh:mm:ss AP"))
                      .left(25);
    body->SetTypingFormat();
    body->LoadBody(db.GetNoteBody(nid));

    // Geometry: the stored place; the full and title-only rules below correct it.
    const StoredGeometry stored = StoredGeometry::Read(db, nid);
    const QRect place = stored.Bounded();
    restoreX = place.x();
    restoreY = place.y();
    restoreWidth = place.width();
    restoreHeight = place.height();
    const QRect first = NoteGeometry::SaneSize(stored, db.GetPropertyInt(attr::prop::kMinWidth),
                                               db.GetPropertyInt(attr::prop::kMinHeight));
    setGeometry(first);
    titleRect = QRect(0, 0, first.width() - 2 * kFrame, titleHeight);
    bodyRect = QRect(0, titleHeight, first.width() - 2 * kFrame, first.height() - 2 * kFrame - titleHeight);
    moveSuppress = false;
    LayoutChildren();

    // This repeats the geometry work with the rules for the chosen state, size limits included.
    // The second argument of false leaves out saving the database, and in SetEditable it keeps the
    // note from taking the focus.
    SetBodyShown(isBody, false);
    SetEditable(isEdit, false);
    ApplyTransparency();
    titleBar->SetPriorityPicture(priority);

    // Needs isPassNote and ownerUid from the record as well as the title bar's buttons, so it
    // cannot move further up.
    SetLockLevel(db.GetPropertyInt(attr::prop::kSecurity));

    attached = db.IsNoteAttached(nid);
    // Reading aloud has no voice yet: the button is there but does nothing.
    titleBar->speakButton->show();
    titleBar->speakButton->setEnabled(false);
    titleBar->expiryButton->setVisible(db.GetNoteAttributeInt(nid, attr::note::kExpireTime) != 0);
    // Made late, so the code that uses the alarm tests it for null.
    alarm = new NoteAlarm(*this, db, nid, tray);
    alarm->Load();
    RefreshInfoTip();
    FollowHover();
}

// Can be called at any time: a timer id of 0 stands for no timer, so a second call in the same
// state neither starts another nor stops one twice.
void CNote::FollowHover() {
    // Only a translucent note watches the mouse: many idle notes cost no wake-ups.
    if (isTrans && hoverTimer == 0) {
        hoverTimer = startTimer(kHoverInterval);
    } else if (!isTrans && hoverTimer != 0) {
        killTimer(hoverTimer);
        hoverTimer = 0;
    }
}

// A pass note is not left at Low. With the setting Low it is held at Normal, so a pass note of the
// guest shows the pencil and one of another user the padlock, while a plain note shows the pencil
// for both.
void CNote::SetLockLevel(int securityLevel) {
    lockLevel = isPassNote && securityLevel == security::Low ? security::Normal : securityLevel;
    // The pencil where nobody has to identify to unlock, the padlock where somebody must.
    const bool pencil =
        lockLevel == security::Low || (lockLevel == security::Normal && ownerUid == builtin::kGuestUid);
    titleBar->padlockButton->setVisible(!pencil);
    titleBar->pencilButton->setVisible(pencil);
}

void CNote::SetOwner(int uid) {
    ownerUid = uid;
    db.SetNoteAttribute(nid, attr::note::kUid, uid);
    titleBar->SetIds(nid, ownerUid, groupGid);
    // The lock button follows the owner: the guest's notes need nobody at Normal.
    SetLockLevel(db.GetPropertyInt(attr::prop::kSecurity));
}

// Called while the note is set up, not from SetBorder, which is why a new choice shows at the next
// start. A value outside 1 to 3 gives the thin raised panel.
void CNote::ApplyBorderStyle() {
    switch (border) {
    case 1:
        body->setFrameStyle(QFrame::NoFrame);
        break;
    case 2:
        body->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        body->setLineWidth(1);
        break;
    case 3:
        body->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        body->setLineWidth(2);
        break;
    default:
        body->setFrameStyle(QFrame::Panel | QFrame::Raised);
        body->setLineWidth(1);
        break;
    }
}

void CNote::LayoutChildren() {
    // A resize event can arrive before InitFromRecord has made the children.
    if (!titleBar || !body)
        return;
    const QRect client = ClientRect();
    // The right edge of a QRect is inclusive: with the left at 0, a client width of 300 needs 299
    // here.
    titleRect.setRight(client.width() - 1);
    if (isBody) {
        // With a client area of 300 by 200 and a titleHeight of 20, the body gets 0, 20, 300, 180.
        // A window lower than its title gives a height of 0, not a negative one.
        bodyRect = QRect(0, titleHeight, client.width(), std::max(0, client.height() - titleHeight));
        titleRect.setHeight(std::clamp(db.GetPropertyInt(attr::prop::kTitleHeight), 8, 100));
    } else {
        // Title only: the bar fills the client area, so no strip of body colour shows.
        titleRect.setHeight(client.height());
    }
    body->setGeometry(bodyRect.translated(kFrame, kFrame));
    titleBar->setGeometry(titleRect.translated(kFrame, kFrame));
    // The bar's height comes from the property and the body's top from titleHeight, so the two may
    // overlap; raising keeps the bar on top.
    titleBar->raise();
    titleBar->LayoutButtons();
}

// The limits depend on isBody, so a caller changes that flag first. Qt resizes a window at once if
// it lies outside its new limits, and this can run resizeEvent from inside the call.
void CNote::ApplyTrackLimits() {
    setMinimumSize(NoteGeometry::MinTrackSize(db.GetPropertyInt(attr::prop::kMinWidth),
                                              db.GetPropertyInt(attr::prop::kMinHeight), isBody));
    setMaximumSize(NoteGeometry::MaxTrackSize(isBody));
}

// Without the height, the record keeps that of the full note, which is needed when the body is
// shown again.
void CNote::StoreRect(const QRect& r, bool withHeight) {
    StoredGeometry::Write(db, nid, r,
                          withHeight ? StoredGeometry::Extent::All : StoredGeometry::Extent::WithoutHeight);
}

void CNote::SetBodyShown(bool shown, bool save) {
    if (!body)
        return;
    const bool moveRule = db.GetPropertyInt(attr::prop::kMove) != 0;
    if (shown) {
        // Read first: the new size limits may resize the window, which writes the record.
        const StoredGeometry stored = StoredGeometry::Read(db, nid);
        isBody = true;
        titleHeight = NoteGeometry::kBodyTop;
        ApplyTrackLimits();
        body->show();
        QRect r = NoteGeometry::SaneSize(stored, db.GetPropertyInt(attr::prop::kMinWidth),
                                         db.GetPropertyInt(attr::prop::kMinHeight));
        // With the move property on, a note stored outside the present desktop area is pulled back
        // into it; with it off, the stored place is used as it stands.
        if (moveRule)
            r = NoteGeometry::PullIntoView(r, DesktopArea());
        if (StoredGeometry::Of(r) != stored)
            StoreRect(r, true); // the record keeps values a window can take
        restoreX = r.x();
        restoreY = r.y();
        restoreWidth = r.width();
        restoreHeight = r.height();
        setGeometry(r);
    } else {
        // Read first here too: the title-only limits resize the window, which writes the record.
        const int storedWidth = db.GetNoteAttributeInt(nid, attr::note::kWidth);
        // Changed before the limits and the geometry, because resizeEvent writes the height only
        // while isBody holds. The bar's small height thus does not replace the stored one.
        isBody = false;
        titleHeight = NoteGeometry::kTitleOnlyHeight;
        body->hide();
        ApplyTrackLimits();
        const int height = NoteGeometry::kTitleOnlyHeight + 2 * kFrame;
        // The place comes from the remembered restoreX and restoreY. The width is the stored one,
        // held within the limits set two lines above.
        QRect r(restoreX, restoreY, std::clamp(storedWidth, minimumWidth(), maximumWidth()), height);
        // A title bar left on a screen that is gone comes back into view too.
        if (moveRule)
            r = NoteGeometry::PullIntoView(r, DesktopArea());
        setGeometry(r);
    }
    LayoutChildren();
    // A title bar alone keeps its panel only when the settings say so.
    if (isVisible())
        ShowPanel(PanelMayShow() && (isBody || db.GetPropertyInt(attr::prop::kHideAttach) == 0));
    db.SetNoteAttribute(nid, attr::note::kIsBody, shown ? 1 : 0);
    if (save)
        db.SaveNotesDatabase();
}

void CNote::ShowNote(bool show) {
    if (closing)
        return;
    if (show) {
        QWidget::show();
        if (titleBar)
            titleBar->LayoutButtons();
        // Showing writes the window's state anew, so the level goes on again.
        ApplyPriorityLevel();
        if (PanelMayShow() && (isBody || db.GetPropertyInt(attr::prop::kHideAttach) == 0))
            ShowPanel(true);
    } else {
        // The panel is a window of its own, so it is hidden here along with the note.
        ShowPanel(false);
        QWidget::hide();
    }
    db.SetNoteAttribute(nid, attr::note::kIsHidden, show ? 0 : 1);
}

void CNote::ApplyPriorityLevel() {
    // A note clicked while the tray holds the notes raised stays above until EndRaised. A hidden
    // note is left alone too, as ShowNote calls this again after showing it.
    if (raisedClicked || !isVisible())
        return;
    Services::Desktop().SetWindowLevel(windowHandle(), LevelOf(priority));
}

void CNote::ApplyTransparency() {
    CTransparency::Apply(this, isTrans, NoteGeometry::LevelFromAlpha(Alpha()));
}

void CNote::SetOpaque(bool opaque) {
    if (opaque) {
        setWindowOpacity(1.0);
        hoverOpaque = true;
    } else {
        hoverOpaque = false;
        ApplyTransparency();
    }
}

// Run by the hover timer. The pointer is compared with the whole frame, so being over the title
// bar or the body counts as inside. hoverOpaque limits the work to the moment of entering or
// leaving, and a body with the focus keeps the note opaque after the pointer has left.
void CNote::HoverCheck() {
    if (!isTrans || !isVisible())
        return;
    const bool inside = frameGeometry().contains(QCursor::pos());
    if (inside && !hoverOpaque)
        SetOpaque(true);
    else if (!inside && hoverOpaque && !bodyFocused)
        SetOpaque(false);
}

// Losing the focus does not bring the transparency back here; the next HoverCheck does that if the
// pointer is outside.
void CNote::BodyFocusChanged(bool focused) {
    bodyFocused = focused;
    if (focused && isTrans && !closing)
        SetOpaque(true);
}

void CNote::RefreshInfoTip() {
    if (!titleBar)
        return;
    // Where PriorityName has no name for the stored value, the tip shows the value as it is
    // stored.
    const QString stored = QString::fromStdString(db.GetNoteAttribute(nid, attr::note::kPriority));
    const QString priorityName =
        CDeleteNote::PriorityName(stored).isEmpty() ? stored : CDeleteNote::PriorityName(stored);
    nextAlarmText = db.GetNoteAttributeInt(nid, attr::note::kIsReminder) == 0
                        ? QStringLiteral("NOT ACTIVATED")
                        : AlarmTime::Format(db.GetNoteAttributeInt(nid, attr::note::kRemindTime));
    // All six texts go into one call of arg, which fills the places together. With one call after
    // another, a login or group name containing "%5" would be taken for a place to fill.
    const QString tip =
        QStringLiteral("user: %1\ngroup: %2\ncreated: %3\npriority: %4\ntitle: %5\nnext alarm: %6")
            .arg(QString::fromStdString(db.GetUserAttribute(ownerUid, attr::user::kLogin)),
                 QString::fromStdString(db.GetGroupAttribute(db.GetNoteAttributeInt(nid, attr::note::kGid),
                                                             attr::group::kGName)),
                 createdText, priorityName, titleBar->Text(), nextAlarmText);
    titleBar->SetInfoTip(tip);
}

void CNote::BringToFront(bool takeFocus) {
    if (!isVisible()) {
        // Qt looks at this attribute as the window is shown, so it has to be set before ShowNote
        // and holds for that one showing.
        setAttribute(Qt::WA_ShowWithoutActivating, !takeFocus);
        ShowNote(true);
        setAttribute(Qt::WA_ShowWithoutActivating, false);
    }
    // Comes after ShowNote, which has just put the window at the level of its priority; in the
    // other order the note would drop back again.
    Services::Desktop().SetWindowLevel(windowHandle(), WindowLevel::Above);
    raise();
    if (!takeFocus)
        return;
    activateWindow();
    // A locked body takes no typing, so the note itself gets the keyboard.
    if (isEdit)
        body->setFocus();
    else
        setFocus();
}

void CNote::GoToNote() {
    if (closing)
        return;
    // AskUnlock runs a dialog, so closing and isEdit are tested afresh below. If the user is
    // refused, the note stays locked and its body stays as it was, but the window still comes
    // forward.
    if (!isEdit)
        AskUnlock();
    if (closing)
        return;
    if (isEdit && !isBody)
        SetBodyShown(true, false);
    if (PanelMayShow())
        ShowPanel(true);
    raise();
    activateWindow();
    body->setFocus();
}

// The panel shows the names of the attachments, so a pass note shows it only while unlocked.
bool CNote::PanelMayShow() const {
    return attachPanel && isAttachPanel && (!isPassNote || isEdit);
}

void CNote::ShowPanel(bool show) {
    if (!attachPanel)
        return;
    if (show) {
        attachPanel->FollowNote();
        attachPanel->show();
    } else {
        attachPanel->hide();
    }
}

// The choice is stored even when the panel cannot appear now, as with a hidden note; ShowNote then
// takes it into account.
void CNote::ToggleAttachPanel() {
    isAttachPanel = !isAttachPanel;
    db.SetNoteAttribute(nid, attr::note::kIsAttachPanel, isAttachPanel ? 1 : 0);
    ShowPanel(isAttachPanel && isVisible() && PanelMayShow());
}

// The one place where isEdit changes after loading, so that title bar, body, panel and record
// follow together.
void CNote::SetEditable(bool editable, bool focus) {
    if (closing)
        return;
    isEdit = editable;
    titleBar->SetEditable(editable);
    // A locked body still shows its text, but takes no typing, selection or clipboard.
    body->setReadOnly(!editable);
    body->setTextInteractionFlags(editable ? Qt::TextEditorInteraction : Qt::NoTextInteraction);
    // While a dialog is open the panel stays disabled, whatever the new state. EndModal later sets
    // it from isEdit.
    if (attachPanel)
        attachPanel->setEnabled(editable && !modalOpen);
    // mouseMoveEvent may have left a sizing cursor on the border, which a locked note does not
    // show.
    if (!editable)
        unsetCursor();
    if (editable && focus) {
        defaultPosChanging = false;
        body->setFocus();
        defaultPosChanging = true;
    }
    titleBar->update();
    db.SetNoteAttribute(nid, attr::note::kIsEdit, editable ? 1 : 0);
}

void CNote::LockNow() {
    if (isPassNote) {
        // isEdit still holds at this point, so SetBodyShown may show the panel again; that is why
        // the panel is hidden after it and not before.
        SetBodyShown(false, false);
        ShowPanel(false);
    }
    SetEditable(false, false);
}

// Works as a switch: on a locked note the same command asks to unlock it.
void CNote::LockNote() {
    if (closing)
        return;
    FinishTitleEdit();
    if (!isEdit) {
        AskUnlock();
        return;
    }
    LockNow();
}

void CNote::AskUnlock() {
    if (closing)
        return;
    BeginModal();
    // Confirm judges by the lock level and the owner. Any outcome other than Allowed leaves the
    // note as it was.
    const Identification::Outcome outcome =
        Identification::Confirm(db, Identification::Action::Unlock, lockLevel, ownerUid, this);
    EndModal();
    if (closing || outcome != Identification::Outcome::Allowed)
        return;
    // The body is shown before SetEditable, which gives it the focus.
    if (!isBody)
        SetBodyShown(true, false);
    SetEditable(true, true);
    // SetBodyShown above ran while isEdit was still false, and PanelMayShow refuses a pass note's
    // panel then. Now that the note is unlocked, the panel is shown here.
    if (isPassNote && PanelMayShow() && isVisible())
        ShowPanel(true);
}

void CNote::StopAutoLock() {
    if (autoLockTimer)
        killTimer(autoLockTimer);
    autoLockTimer = 0;
}

void CNote::StoreBody() {
    if (!body || !body->document()->isModified())
        return; // an untouched body keeps its stored bytes
    // Clearing the modified mark afterwards makes the next call return at once. This matters
    // because each move and resize of a visible note calls this method.
    db.SetNoteBody(nid, body->StoreBody());
    body->document()->setModified(false);
}

void CNote::SaveBody() {
    // Printed, saved to a file or copied as the user sees it: one paragraph, not pieces.
    if (body)
        body->MakeWhole();
    StoreBody();
    db.SaveNotesDatabase();
}

// modalOpen also keeps OnDeactivated from lowering the note when its own dialog becomes the active
// window. It is a flag, not a count: the first EndModal clears it, so the pairs must not be
// nested.
void CNote::BeginModal() {
    modalOpen = true;
    if (attachPanel)
        attachPanel->setEnabled(false);
}

void CNote::EndModal() {
    modalOpen = false;
    if (attachPanel)
        attachPanel->setEnabled(isEdit);
}

void CNote::FinishTitleEdit() {
    if (titleBar)
        SendMessage(titleBar, notecmd::kFinishTitleEdit);
}

void CNote::ShowBodyForEditing() {
    if (!isBody)
        SetBodyShown(true, false);
}

void CNote::BodyLeftButtonDown() {
    SendMessage(this, notecmd::kStopAlarmSound);
    StopAlarmFlash();
}

void CNote::StopAlarmFlash() {
    if (alarm)
        alarm->StopFlash();
}

// --- menu commands -------------------------------------------------------------

void CNote::TitleOnly() {
    // A locked note is only asked to unlock. AskUnlock shows the body itself, so switching
    // straight afterwards would hide it again.
    if (!isEdit) {
        AskUnlock();
        return;
    }
    moveSuppress = true;
    SetBodyShown(!isBody, false);
    moveSuppress = false;
}

void CNote::SetPriority(int newPriority) {
    priority = newPriority;
    // Sets the level directly, not through ApplyPriorityLevel, so that the choice takes effect
    // even on a note clicked while the notes are raised.
    if (isVisible())
        Services::Desktop().SetWindowLevel(windowHandle(), LevelOf(priority));
    db.SetNoteAttribute(nid, attr::note::kPriority, priority);
    titleBar->SetPriorityPicture(priority);
    RefreshInfoTip();
}

void CNote::SetBorder(int newBorder) {
    border = newBorder;
    db.SetNoteAttribute(nid, attr::note::kBorder, border);
    UserMessages::ShowMessage(this, QStringLiteral("Warning"), QString(),
                              QStringLiteral("Note's border look will be changed on the next program start!"),
                              picture::kExclamation);
}

// Measures the title in its own font and leaves the height alone. If 2500 pixels were wanted on a
// desktop 1920 wide, the note would get 1920, provided the minimum width is no larger.
void CNote::FitToTitle() {
    const int text = QFontMetrics(titleBar->TitleFont()).horizontalAdvance(titleBar->Text());
    const int minWidth = PropertyMinWidth();
    int width = NoteGeometry::FitTitleWidth(text, titleBar->LeftButtonsVisible(), minWidth, this->width());
    // A very long title still leaves the note's buttons on the desktop.
    width = std::min(width, std::max(minWidth, DesktopArea().width()));
    resize(width, height());
    LayoutChildren();
}

void CNote::FitToBody() {
    // Made whole before anything is measured, so that the line count and the height belong to the
    // text as the user sees it.
    body->MakeWhole();
    const QRect desktop = DesktopArea();
    // One past the last row: a desktop at y 0 with a height of 1080 gives 1080, where
    // QRect::bottom() would give 1079.
    const int bottom = desktop.y() + desktop.height();
    body->verticalScrollBar()->setValue(0);
    const int lineHeight = QFontMetrics(LogFont::ToQFont(bodyFont, logicalDpiY())).lineSpacing();
    // A block without a layout, or without any lines in it, counts as one line: blocks with 3, 0
    // and 2 lines give 6.
    int lines = 0;
    for (QTextBlock block = body->document()->begin(); block.isValid(); block = block.next())
        lines += block.layout() ? std::max(1, block.layout()->lineCount()) : 1;
    // What the text needs is its laid-out height plus whatever of the window
    // below the title is not the body's viewport (the frame).
    const int around = height() - titleHeight - body->viewport()->height();
    // For a window 200 high with a title of 20 and a viewport of 172, around is 8. A document of
    // 99.2 is rounded up to 100, so the sum is 108 and no fraction of the last line is lost.
    const int laidOut = static_cast<int>(std::ceil(body->document()->size().height())) + around;
    const QRect r = NoteGeometry::FitBody(geometry(), titleHeight, lineHeight, lines, PropertyMinHeight(),
                                          desktop.y(), bottom, laidOut);
    setGeometry(r);
    LayoutChildren();
}

// A note showing only its title keeps its height and changes its width alone.
void CNote::MinSize() {
    resize(PropertyMinWidth(), isBody ? PropertyMinHeight() : height());
    LayoutChildren();
}

void CNote::MaxSize() {
    setGeometry(DesktopArea());
    LayoutChildren();
}

void CNote::SetSizeDialog() {
    // Starts from the stored size, not the window's, so a note showing only its title still offers
    // the height of the full note.
    CSetSize dialog(this, db.GetNoteAttributeInt(nid, attr::note::kWidth),
                    db.GetNoteAttributeInt(nid, attr::note::kHeight));
    BeginModal();
    const int answer = DialogRunner::Current().Exec(dialog);
    EndModal();
    if (answer != QDialog::Accepted || closing)
        return;
    // Written here because resizeEvent does not store the height of a note showing only its title.
    // The new height then waits in the record until the body is shown.
    db.SetNoteAttribute(nid, attr::note::kWidth, dialog.Width());
    db.SetNoteAttribute(nid, attr::note::kHeight, dialog.Height());
    resize(dialog.Width(), isBody ? dialog.Height() : height());
    LayoutChildren();
}

void CNote::TransparencyDialog() {
    CTransparency dialog(this, isTrans, NoteGeometry::LevelFromAlpha(Alpha()), {this});
    BeginModal();
    const int answer = DialogRunner::Current().Exec(dialog);
    EndModal();
    if (closing)
        return;
    if (answer == QDialog::Accepted) {
        isTrans = dialog.On();
        db.SetNoteAttribute(nid, attr::note::kAlpha, NoteGeometry::AlphaFromLevel(dialog.Level()));
        db.SetNoteAttribute(nid, attr::note::kIsTrans, isTrans ? 1 : 0);
        // Matches the call of ApplyTransparency below: were it still true, HoverCheck would not
        // make the note opaque again with the pointer already over it.
        hoverOpaque = false;
        FollowHover();
        RepaintNote();
    }
    // Runs after a refusal too, so the window ends up at the recorded transparency whatever
    // happened while the dialog was open.
    ApplyTransparency();
}

void CNote::ChangeGroupDialog() {
    CChangeGroup dialog(this, db, db.GetNoteAttributeInt(nid, attr::note::kGid));
    BeginModal();
    const int answer = DialogRunner::Current().Exec(dialog);
    EndModal();
    if (answer != QDialog::Accepted || closing)
        return;
    groupGid = dialog.ChosenGid();
    db.SetNoteAttribute(nid, attr::note::kGid, groupGid);
    titleBar->SetIds(nid, ownerUid, groupGid);
    RefreshInfoTip();
}

void CNote::DeleteNoteCommand() {
    // The details for the dialog are collected before the note is hidden, which happens before the
    // question is asked. Hiding also marks the record as hidden, so a refusal has to undo both.
    std::string storedPriority = db.GetNoteAttribute(nid, attr::note::kPriority);
    const QString login = QString::fromStdString(db.GetUserAttribute(ownerUid, attr::user::kLogin));
    const QString group = QString::fromStdString(
        db.GetGroupAttribute(db.GetNoteAttributeInt(nid, attr::note::kGid), attr::group::kGName));
    const QString title = titleBar->Text();
    ShowNote(false);
    BeginModal();
    CDeleteNote dialog(this, login, group, createdText, QString::fromStdString(storedPriority), title);
    const bool yes = DialogRunner::Current().Exec(dialog) == QDialog::Accepted;
    EndModal();
    if (!yes) {
        // The program may be ending under the dialog: the note then stays
        // hidden on screen, but comes back shown at the next start.
        if (closing)
            db.SetNoteAttribute(nid, attr::note::kIsHidden, 0);
        // Does nothing once the note is closing, which is why the attribute is set by hand above.
        ShowNote(true);
        return;
    }
    // The tray ends this note's thread, which destroys this window: that must not
    // happen under the menu that is still running, so it runs once control is back.
    QPointer<CNote> self(this);
    // The queued call may run after the note or the tray target has gone, so both pointers are
    // tested at that time and not only now. Using the tray object as context makes Qt drop the
    // call if that object is destroyed first.
    QMetaObject::invokeMethod(
        tray.Object(),
        [self, receiver = tray] {
            if (MessageTarget* target = receiver.Target(); self && target)
                SendMessage(target, tray::kMsgDeleteNote, 0, reinterpret_cast<LParam>(self.data()));
        },
        Qt::QueuedConnection);
}

void CNote::EndRaised() {
    // The raised state ends once another window is active, so a note clicked
    // meanwhile has already been left: it goes back to its level too.
    raised = raisedClicked = false;
    // Both flags are cleared before this, since ApplyPriorityLevel returns early while
    // raisedClicked is set. A note of high priority belongs above anyway and needs no change.
    if (priority != priority::High)
        ApplyPriorityLevel();
}

void CNote::DuplicateNote() {
    // Saved first, so that what the tray copies from the record includes the latest typing.
    SaveBody();
    if (MessageTarget* t = tray.Target())
        SendMessage(t, tray::kMsgDuplicateNote, 0, nid);
}

// The id gives a kind and a position: from kFirstLink on it counts associations, below that files
// and addresses. The id kFirstLink + 2 gives k = 2 and opens the third association.
void CNote::OpenAttachment(unsigned id) {
    if (closing || id < notecmd::kFirstAttachment || id > notecmd::kLastLink)
        return;
    const bool link = id >= notecmd::kFirstLink;
    const auto k = static_cast<std::size_t>(id - (link ? notecmd::kFirstLink : notecmd::kFirstAttachment));
    const std::vector<int> list = db.GetNoteAttachedFiles(nid, link ? CNotesDatabase::kAssociations
                                                                    : CNotesDatabase::kFilesAndAddresses);
    // The record may have lost entries since the menu was filled, so the position is tested
    // against the list as it is now.
    if (k >= list.size())
        return;
    OpenNamed(db.GetNoteAttachedFiletype(nid, list[k]),
              QString::fromStdString(db.GetNoteAttachedFilename(nid, list[k])));
}

void CNote::OpenNamed(int type, const QString& name) {
    if (closing || type == CNotesDatabase::kAssociatedWindow || name.isEmpty())
        return; // a window title is nothing the shell opens
    if (type == CNotesDatabase::kWebAddress) {
        // Only web and mail addresses: another scheme (file:, a handler's own)
        // could make the desktop run something a received note names.
        const QString target = WebAddress(name);
        if (!target.isEmpty())
            Services::ShellOpen().OpenUrl(target);
    } else {
        // The sender of a received note chose the path: a program it names runs only when the user says so.
        if (IShellOpen::IsProgram(name) && db.IsNoteReceived(nid)) {
            BeginModal();
            const bool yes =
                UserMessages::AskYesNo(this, QStringLiteral("Warning"), QString(),
                                       QString::fromLatin1(kRunReceivedText).arg(name), picture::kQuestion);
            EndModal();
            if (!yes || closing)
                return;
        }
        Services::ShellOpen().OpenDocument(name);
    }
}

QMenu* CNote::LoadMenu(int resource) {
    QMenu* menu = CNoteMenu::Load(resource, this);
    // Attachment ids go straight to OpenAttachment, as MapCommands has no handlers for them. An id
    // of 0 does nothing.
    connect(menu, &QMenu::triggered, this, [this](QAction* a) {
        const unsigned id = CNoteMenu::IdOf(a);
        if (id >= notecmd::kFirstAttachment && id <= notecmd::kLastLink)
            OpenAttachment(id);
        else if (id != 0)
            Dispatch(id, 0, 0);
    });
    return menu;
}

QMenu* CNote::BodyMenu() {
    // Made on first use: a thousand notes need no thousand menus until one is opened.
    if (!bodyMenu)
        bodyMenu = LoadMenu(CNoteMenu::kBodyMenu);
    return bodyMenu;
}

QMenu* CNote::LockedMenu() {
    if (!lockedMenu)
        lockedMenu = LoadMenu(CNoteMenu::kLockedMenu);
    return lockedMenu;
}

CNoteMenu::State CNote::MenuState() const {
    CNoteMenu::State state;
    state.titleEditing = titleBar && titleBar->Editing();
    state.priority = priority;
    state.titleOnly = !isBody;
    state.isAttachPanel = isAttachPanel;
    // The order matters in both lists: OpenAttachment asks the database with the same kinds and
    // finds the chosen entry by its position alone.
    for (int fid : db.GetNoteAttachedFiles(nid, CNotesDatabase::kFilesAndAddresses))
        state.attachments << QString::fromStdString(db.GetNoteAttachedFilename(nid, fid));
    for (int fid : db.GetNoteAttachedFiles(nid, CNotesDatabase::kAssociations))
        state.links << QString::fromStdString(db.GetNoteAttachedFilename(nid, fid));
    if (body) {
        state.hasSelection = body->textCursor().hasSelection();
        state.canPaste = body->canPaste();
        state.canUndo = body->document()->isUndoAvailable();
        state.canRedo = body->document()->isRedoAvailable();
    }
    return state;
}

// Null means that no menu should open, which is the case for a locked or closing note. The locked
// note has a menu of its own, opened in mousePressEvent.
QMenu* CNote::PrepareBodyMenu() {
    if (closing || !isEdit)
        return nullptr;
    StoreBody();
    CNoteMenu::Prepare(BodyMenu(), MenuState(), true);
    return bodyMenu;
}

void CNote::BodyContextMenu(const QPoint& globalPos) {
    if (QMenu* menu = PrepareBodyMenu()) {
        activateWindow();
        ModalLoop::Exec(*menu, globalPos);
    }
}

// --- painting and window events ----------------------------------------------------

void CNote::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // Before the title bar exists there is no colour to derive the frame from, so dark gray stands
    // in.
    const QColor frame = titleBar ? titleBar->BackColor().darker(125) : QColor(Qt::darkGray);
    painter.fillRect(rect(), frame);
    painter.translate(kFrame, kFrame);
    const QRect client = ClientRect();
    // The painter has been moved by kFrame, so the area to repaint is moved back by the same
    // amount and cut to the client area. A spot at kFrame, kFrame in the window is 0, 0 here.
    CBody::PaintBackground(painter,
                           event->rect().translated(-kFrame, -kFrame) & QRect(QPoint(), client.size()),
                           client.size(), bodyBackColor, picture, titleHeight);
}

void CNote::SetBodyFont(const FontRecord& font) {
    bodyFont = font;
    db.SetNoteAttribute(nid, attr::note::kBodyFontType, font);
}

// The record is written before the panel gets its message, because the panel reads its colours
// from there and not from this note.
void CNote::SetBodyFontColor(std::uint32_t color) {
    bodyFontColor = color;
    db.SetNoteAttribute(nid, attr::note::kBodyFontColor, std::to_string(color));
    if (attachPanel)
        SendMessage(attachPanel, notecmd::kPanelColors);
}

void CNote::SetBodyBackColor(std::uint32_t color) {
    bodyBackColor = color;
    db.SetNoteAttribute(nid, attr::note::kBodyBackColor, std::to_string(color));
    if (attachPanel)
        SendMessage(attachPanel, notecmd::kPanelColors);
    RepaintNote();
}

void CNote::SetImagePath(const QString& path) {
    db.SetNoteAttribute(nid, attr::note::kImagePath, path.toStdString());
}

void CNote::SetPicture(const CDib& newPicture) {
    picture = newPicture;
    RepaintNote();
}

void CNote::RepaintNote() {
    update();
    if (body)
        body->viewport()->update();
}

// bodyRect is relative to the client area, so it is moved by the frame to get window coordinates
// for the update.
void CNote::RepaintBodyArea() {
    update(bodyRect.translated(kFrame, kFrame));
}

void CNote::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (attachPanel && attachPanel->isVisible())
        attachPanel->FollowNote();
    // Places set while the note is hidden, such as those from InitFromRecord, do not reach the
    // record from here.
    if (closing || !isVisible())
        return;
    // A suppressed move is stored like any other but does not become the place to restore. The
    // flag covers a single move and clears itself here.
    if (moveSuppress) {
        moveSuppress = false;
    } else {
        restoreX = x();
        restoreY = y();
    }
    StoredGeometry::Write(db, nid, geometry(), StoredGeometry::Extent::Position);
    StoreBody();
}

void CNote::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayoutChildren();
    if (attachPanel && attachPanel->isVisible())
        attachPanel->FollowNote();
    if (closing || !isVisible())
        return;
    db.SetNoteAttribute(nid, attr::note::kWidth, width());
    if (isBody)
        db.SetNoteAttribute(nid, attr::note::kHeight, height());
    StoreBody();
}

void CNote::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || closing)
        return;
    if (isActiveWindow()) {
        StopAutoLock();
        // Clicked while the tray keeps the notes raised: the tray leaves it above when it
        // sends the others back.
        if (raised && QGuiApplication::mouseButtons() != Qt::NoButton)
            raisedClicked = true;
        // An active note stands above everything until it is left.
        if (isVisible())
            Services::Desktop().SetWindowLevel(windowHandle(), WindowLevel::Above);
    } else {
        OnDeactivated();
    }
}

void CNote::OnDeactivated() {
    // A note held up by the tray, or one whose own dialog has taken over, is not lowered when it
    // stops being the active window.
    if (!raised && !modalOpen)
        ApplyPriorityLevel();
    StoreBody();
    // The note was left: it locks itself after the idle time unless it is used again first.
    if (db.GetPropertyInt(attr::prop::kIsAutoLock) != 0) {
        // Stopped first, so that the count begins again and no second timer is left running.
        StopAutoLock();
        // A stored -5 becomes 0 seconds, which locks the note as soon as the timer is served;
        // large values stop at kMaxAutoLockSeconds.
        const int seconds = std::clamp(db.GetPropertyInt(attr::prop::kAutoLock), 0, kMaxAutoLockSeconds);
        autoLockTimer = startTimer(std::chrono::seconds(seconds));
    }
    if (isVisible()) {
        // Compared first, so that a note which has not moved causes no write. The height is left
        // out while only the title shows.
        if (StoredGeometry::Of(geometry()) != StoredGeometry::Read(db, nid))
            StoreRect(geometry(), isBody);
    }
}

void CNote::timerEvent(QTimerEvent* event) {
    if (closing || timerBusy)
        return;
    // A timer event that arrives while another is still being handled is dropped.
    timerBusy = true;
    if (event->timerId() == hoverTimer) {
        HoverCheck();
    } else if (event->timerId() == autoLockTimer) {
        // Qt timers repeat until they are stopped; stopping this one first makes it lock the note
        // only once.
        StopAutoLock();
        if (isEdit)
            LockNow();
    }
    timerBusy = false;
}

void CNote::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && windowHandle()) {
        // A press on the note's free area quiets the alarm just as one on the body does.
        SendMessage(this, notecmd::kStopAlarmSound);
        StopAlarmFlash();
        const Qt::Edges edges = NoteFrame::EdgesAt(event->position().toPoint(), size(), kFrame, isBody);
        // Any free part of the note drags it; the border sizes it.
        if (edges ? windowHandle()->startSystemResize(edges) : windowHandle()->startSystemMove())
            return;
    } else if (event->button() == Qt::RightButton && !isEdit && !closing) {
        ModalLoop::Exec(*LockedMenu(), event->globalPosition().toPoint());
        return;
    }
    QWidget::mousePressEvent(event);
}

// The constructor turned mouse tracking on, so these events also come with no button held, and the
// cursor changes while the pointer merely passes over the border.
void CNote::mouseMoveEvent(QMouseEvent* event) {
    const Qt::Edges edges = NoteFrame::EdgesAt(event->position().toPoint(), size(), kFrame, isBody);
    if (edges && isEdit) // a locked note shows the plain arrow
        setCursor(NoteFrame::CursorFor(edges));
    else
        unsetCursor();
    QWidget::mouseMoveEvent(event);
}

} // namespace zarpine
