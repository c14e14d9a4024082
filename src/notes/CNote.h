#pragma once

#include "notes/CNoteMenu.h"
#include "notes/IBodyOwner.h"
#include "notes/ITitleOwner.h"
#include "platform/MessageTarget.h"
#include "richtext/CDib.h"
#include "storage/FontRecord.h"

#include <QPointer>

#include <QWidget>
#include <functional>

class QMenu;

namespace zarpine {

class CNotesDatabase;
class CTitle;
class CBody;
class CFileBox;
class NoteAlarm;

// The window of one note: a frameless window with a thin sizing border, a
// title bar and a rich-text body in the note's colours. Every change is
// written into the note's record at once; the tray window commands it by
// numbered commands, and the entries of its menus are commands too.
class CNote : public QWidget, public MessageTarget, public IBodyOwner, public ITitleOwner {
    Q_OBJECT
public:
    static constexpr int kBodyTextLimit = 1048576;
    static constexpr int kTimerHover = 1;
    static constexpr int kHoverInterval = 1000;
    static constexpr int kTimerAutoLock = 2;
    // Longer idle times are taken as this one (about 23 days), which a timer can still hold.
    static constexpr int kMaxAutoLockSeconds = 2000000;
    static constexpr const char* kRunReceivedText =
        "This note came from another computer.\nDo you want to run the program '%1'?";

    CNote(CNotesDatabase& database, int nid, TargetPointer tray);

    // "Send note" opens the send dialog of the layer above; the program
    // installs it. Without one the entry stays disabled.
    using SendHook = std::function<void(CNote& note)>;
    static void SetSendHook(SendHook hook);
    static bool HasSendHook();
    ~CNote() override;

    // Builds the window's state and children from the record.
    void InitFromRecord();
    void ShowNote(bool show);
    // Shown and raised above every window; with takeFocus also activated, the
    // keyboard in the body (in the note when locked).
    void BringToFront(bool takeFocus = true);
    void GoToNote();
    void ApplyPriorityLevel();
    void StoreBody();
    // The body stored and the database written: before the note is copied or leaves the program.
    void SaveBody();
    void BeginModal() override;
    void EndModal() override;
    // Full note or title only; writes isBody and, with save, saves the database.
    void SetBodyShown(bool shown, bool save);
    void LayoutChildren();
    void ApplyTransparency();
    void RefreshInfoTip();
    // The lock level for a security level (a password note asks for its owner
    // even at Low) and the lock button that goes with it.
    void SetLockLevel(int securityLevel);
    int LockLevel() const { return lockLevel; }
    // The note changes hands (its owner's account went): record, title bar and lock buttons.
    void SetOwner(int uid);
    // Timer 1: a translucent note turns opaque under the mouse and back when it leaves.
    void HoverCheck();

    // Commands of the menus (also reachable by their ids through Dispatch).
    void TitleOnly();
    void SetPriority(int newPriority);
    void SetBorder(int newBorder);
    void FitToTitle();
    void FitToBody();
    void MinSize();
    void MaxSize();
    void SetSizeDialog();
    void TransparencyDialog();
    // Moves the note to another group; a password note stays in its own.
    void ChangeGroupDialog();
    void DeleteNoteCommand();
    void DuplicateNote();
    // Opens the k-th attachment (62000 + k) or link (63000 + k).
    void OpenAttachment(unsigned id) override;
    // Opens an attached file or web address with the desktop; a window title opens nothing.
    void OpenNamed(int type, const QString& name);

    // Unlocked (editable) or locked; with focus the body takes it.
    void SetEditable(bool editable, bool focus);
    bool IsEditable() const { return isEdit; }
    // Command 328: locks the note; a locked note asks to be unlocked instead.
    void LockNote();
    // Unlocks the note after whatever identification its lock level asks for.
    void AskUnlock();
    // The automatic lock: started when the note is left, stopped when it is activated.
    bool AutoLockRunning() const { return autoLockTimer != 0; }
    void StopAutoLock();
    // Command 719: the attach panel on or off.
    void ToggleAttachPanel();
    CFileBox* AttachPanel() const { return attachPanel; }
    bool IsPassNote() const { return isPassNote; }

    // The body menu, prepared as for a right click (nullptr for a locked note).
    QMenu* PrepareBodyMenu();
    QMenu* BodyMenu();
    QMenu* LockedMenu();
    CNoteMenu::State MenuState() const override;

    int Nid() const { return nid; }
    int OwnerUid() const { return ownerUid; }
    int Priority() const { return priority; }
    bool Attached() const { return attached; }
    bool BodyShown() const { return isBody; }
    bool ModalOpen() const { return modalOpen; }
    bool HoverOpaque() const { return hoverOpaque; }
    int TitleHeight() const { return titleHeight; }
    // Client coordinates (inside the sizing border).
    QRect BodyRect() const { return bodyRect; }
    QString CreatedText() const { return createdText; }
    // The program is ending or the note is leaving: no command runs any more.
    void SetClosing() { closing = true; }
    // Lifted above other windows by "Show All Notes" or an arrangement.
    void SetRaised() { raised = true; }
    // Another window became active: the note goes back to its level.
    void EndRaised();

    CTitle* TitleBar() const { return titleBar; }
    // The note's alarm and expiry (none before InitFromRecord).
    NoteAlarm* Alarm() const { return alarm; }
    // A click on the note ends the alarm's flashing.
    void StopAlarmFlash() override;
    CBody* Body() const { return body; }
    // The client area: the window inside its sizing border.
    QRect ClientRect() const;
    // The stored alpha as shown (never fully transparent).
    int Alpha() const;

    // What the body and the title bar ask of their note.
    QWidget* NoteWindow() override { return this; }
    MessageTarget* NoteCommands() override { return this; }
    bool IsClosing() const override { return closing; }
    FontRecord BodyFont() const override { return bodyFont; }
    std::uint32_t BodyFontColor() const override { return bodyFontColor; }
    std::uint32_t BodyBackColor() const override { return bodyBackColor; }
    void SetBodyFont(const FontRecord& font) override;
    void SetBodyFontColor(std::uint32_t color) override;
    void SetBodyBackColor(std::uint32_t color) override;
    void SetImagePath(const QString& path) override;
    void SetPicture(const CDib& picture) override;
    void RepaintNote() override;
    void RepaintBodyArea() override;
    void FinishTitleEdit() override;
    void ShowBodyForEditing() override;
    void BodyTextChanged() override {}
    void BodyFocusChanged(bool focused) override;
    void BodyLeftButtonDown() override;
    void BodyContextMenu(const QPoint& globalPos) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void MapCommands();
    QMenu* LoadMenu(int resource);
    // Runs a note command: nothing while closing; an open title edit is finished first.
    void Command(unsigned id, std::function<void()> action, bool finishTitleEdit = true);
    void ApplyTrackLimits();
    void ApplyBorderStyle();
    void OnDeactivated();
    // Locks now; a password note folds to its title bar and its panel goes.
    void LockNow();
    // The attach panel is shown with the note when it is on and may be used.
    bool PanelMayShow() const;
    void ShowPanel(bool show);
    void SetOpaque(bool opaque);
    // Timer 1 runs while the note is translucent.
    void FollowHover();
    QRect DesktopArea() const;
    void StoreRect(const QRect& r, bool withHeight);
    int PropertyMinWidth();
    int PropertyMinHeight();

    int nid;
    int ownerUid = 0;
    int groupGid = 0;
    int priority = 0;
    int lockLevel = 0;
    int border = 2;
    int restoreX = 0, restoreY = 0, restoreWidth = 0, restoreHeight = 0;
    bool raised = false;
    bool raisedClicked = false;
    bool closing = false;
    bool attached = false;
    bool isPassNote = false;
    bool moveSuppress = false;
    int titleHeight = 0;
    bool isBody = false;
    bool isEdit = false;
    bool hoverOpaque = false;
    bool bodyFocused = false;
    bool isTrans = false;
    bool isAttachPanel = false;
    bool timerBusy = false;
    bool modalOpen = false;
    bool defaultPosChanging = true;
    // Client coordinates (inside the sizing border).
    QRect titleRect;
    QRect bodyRect;
    QString createdText;
    QString nextAlarmText;

    CNotesDatabase& db;
    TargetPointer tray;
    CTitle* titleBar = nullptr;
    CBody* body = nullptr;
    QMenu* bodyMenu = nullptr;
    QMenu* lockedMenu = nullptr;
    std::uint32_t bodyBackColor = 0xffffff;
    std::uint32_t bodyFontColor = 0;
    FontRecord bodyFont;
    CDib picture;
    int hoverTimer = 0;
    int autoLockTimer = 0;
    CFileBox* attachPanel = nullptr;
    NoteAlarm* alarm = nullptr;
};

} // namespace zarpine
