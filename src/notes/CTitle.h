#pragma once

#include "notes/CEditTitle.h"
#include "notes/CTitleButton.h"
#include "platform/MessageTarget.h"
#include "storage/FontRecord.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QWidget>

class QMenu;

namespace zarpine {

class ITitleOwner;
class CNotesDatabase;

// The note's title bar: the title in the note's title font and colours, the
// small picture buttons, the information tooltip, dragging, the in-place
// title editor and the title menu.
class CTitle : public QWidget, public MessageTarget {
    Q_OBJECT
public:
    static constexpr int kControlId = 10201;
    static constexpr int kHideId = 10202;
    static constexpr int kLockId = 10203;
    static constexpr int kFinishEditId = 10204;
    static constexpr int kAlarmId = 10205;
    static constexpr int kExpiryId = 10210;
    static constexpr int kSpeakId = 10211;
    // Title fonts larger than this are treated as damage.
    static constexpr qreal kMaxFontPoints = 72;
    static constexpr int kMaxTipWidth = 300;

    CTitle(ITitleOwner& owner, CNotesDatabase& database);
    ~CTitle() override;

    // The record's values: ids, colours (0x00BBGGRR), title and font.
    void SetIds(int nid, int ownerUid, int groupGid);
    void SetColors(std::uint32_t textColor, std::uint32_t backColor);
    void SetText(const QString& text);
    void SetTitleFont(const FontRecord& font);
    QString Text() const { return shownTitle; }
    const QFont& TitleFont() const { return titleFont; }
    QColor TextColor() const;
    QColor BackColor() const;

    void SetEditable(bool editable);
    bool Editable() const { return editable; }
    // The hide button's picture for a priority.
    void SetPriorityPicture(int priority);
    static int PriorityPicture(int priority);
    // The information text; shown as a tooltip at most 300 pixels wide, wrapped.
    void SetInfoTip(const QString& text);
    QString InfoTip() const { return infoTip; }

    void LayoutButtons();
    void BeginTitleEdit();
    void FinishTitleEdit();
    void CommitTitleEdit();
    bool Editing() const { return !titleEdit.isNull(); }
    CEditTitle* Editor() const { return titleEdit.data(); }

    // Where the title text is written (the painting rectangle).
    QRect TextRect() const;
    int LeftButtonsVisible() const;

    CTitleButton* padlockButton;
    CTitleButton* hideButton;
    CTitleButton* finishEditButton;
    CTitleButton* pencilButton;
    CTitleButton* speakButton;
    CTitleButton* alarmButton;
    CTitleButton* expiryButton;

    // Menus 20 and 7 of the title bar.
    QMenu* TitleMenu();
    QMenu* LockedMenu();
    // Prepares the title menu and returns it (no menu while the title is edited).
    QMenu* PrepareTitleMenu();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    CTitleButton* MakeButton(int id, int picture, bool visible, const QString& tip);
    void ButtonClicked(int id);
    void ChooseFont();
    void ChooseColor(bool text);
    void OnMenuCommand(unsigned id);
    QMenu* LoadMenu(int resource);

    CNotesDatabase& db;
    ITitleOwner& owner;
    std::uint32_t titleTextColor = 0;
    std::uint32_t titleBackColor = 0x00ffff;
    QString shownTitle;
    int nid = 0;
    int ownerUid = 0;
    int groupGid = 0;
    bool editable = true;
    QFont titleFont;
    FontRecord titleFontRecord;
    QMenu* titleMenu = nullptr;
    QMenu* lockedMenu = nullptr;
    QPointer<CEditTitle> titleEdit;
    QString infoTip;
    QPoint pressPos;
    bool dragArmed = false;
};

} // namespace zarpine
