#pragma once

#include "platform/MessageTarget.h"

#include <QPointer>
#include <QWidget>

class QTextEdit;

namespace zarpine {

class CNotesDatabase;
class CTitle;

// The window of one note: a frameless window with a title strip and a
// rich-text body in the note's colours. Every change is written into the
// note's record at once; the tray window commands it by numbered commands.
class CNote : public QWidget, public MessageTarget {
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
    QTextEdit* Body() const { return body; }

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
    QTextEdit* body = nullptr;
    QColor bodyBackColor;
    QColor bodyFontColor;
    bool geometryReady = false;
    int hoverTimer = 0;
};

} // namespace zarpine
