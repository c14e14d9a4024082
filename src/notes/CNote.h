#pragma once

#include "notes/CDib.h"
#include "notes/IBodyOwner.h"
#include "platform/MessageTarget.h"
#include "storage/FontRecord.h"

#include <QPointer>
#include <QWidget>

namespace zarpine {

class CNotesDatabase;
class CTitle;
namespace notes {
class CBody;
}

// The window of one note: a frameless window with a title strip and a
// rich-text body in the note's colours. Every change is written into the
// note's record at once; the tray window commands it by numbered commands.
class CNote : public QWidget, public MessageTarget, public notes::IBodyOwner {
    Q_OBJECT
public:
    static constexpr int kBodyId = 10200;
    static constexpr int kBodyTextLimit = 1048576;
    static constexpr int kTimerHover = 1;
    static constexpr int kResizeMargin = 4;

    CNote(CNotesDatabase& database, int nid, QObject* tray);
    ~CNote() override;

    // Builds the window's state and children from the record.
    void InitFromRecord();
    void ShowNote(bool show);
    void BringToFront();
    void GoToNote();
    void ApplyPriorityLevel();
    void StoreBody();
    void BeginModal();
    void EndModal();
    void SetBodyShown(bool shown, bool save);

    int nid;
    int ownerUid = 0;
    int groupGid = 0;
    int priority = 1;
    int lockLevel = 0;
    int border = 2;
    int restoreX = 0, restoreY = 0, restoreWidth = 0, restoreHeight = 0;
    bool raised = false;
    bool raisedClicked = false;
    bool closing = false;
    bool attached = false;
    bool isPassNote = false;
    int titleHeight = 16;
    bool isBody = true;
    bool isEdit = true;
    bool timerBusy = false;
    bool modalOpen = false;

    CTitle* TitleBar() const { return titleBar; }
    notes::CBody* Body() const { return body; }

    // What the body asks of its note.
    QWidget* NoteWindow() override { return this; }
    bool IsClosing() const override { return closing; }
    FontRecord BodyFont() const override { return bodyFont; }
    std::uint32_t BodyFontColor() const override { return bodyFontColor; }
    std::uint32_t BodyBackColor() const override { return bodyBackColor; }
    void SetBodyFont(const FontRecord& font) override;
    void SetBodyFontColor(std::uint32_t color) override;
    void SetBodyBackColor(std::uint32_t color) override;
    void SetImagePath(const QString& path) override;
    void SetPicture(const notes::CDib& picture) override;
    void RepaintNote() override;
    void RepaintBodyArea() override;
    void FinishTitleEdit() override {}
    void ShowBodyForEditing() override { SetBodyShown(true, false); }
    void BodyTextChanged() override {}
    void BodyFocusChanged(bool focused) override { bodyFocused = focused; }
    void BodyLeftButtonDown() override {}
    void BodyContextMenu(const QPoint&) override {}

    // Where a stored rectangle is shown: inside the desktop, at a usable size.
    static QRect FitIntoDesktop(const QRect& stored, const QRect& desktop, int minHeight);

protected:
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void LayoutChildren();
    void StoreGeometry();
    void OnDeactivated();
    Qt::Edges EdgesAt(const QPoint& pos) const;

    CNotesDatabase& db;
    QPointer<QObject> tray;
    CTitle* titleBar = nullptr;
    notes::CBody* body = nullptr;
    std::uint32_t bodyBackColor = 0xffffff;
    std::uint32_t bodyFontColor = 0;
    FontRecord bodyFont;
    notes::CDib picture;
    bool bodyFocused = false;
    bool geometryReady = false;
    int hoverTimer = 0;
};

} // namespace zarpine
