#include "notes/CNote.h"

#include "notes/CBody.h"
#include "notes/CTitle.h"
#include "notes/NoteColor.h"
#include "notes/NoteCommands.h"
#include "platform/Services.h"
#include "storage/CNotesDatabase.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTimerEvent>
#include <QWindow>

namespace zarpine {

namespace {

// Sizes no screen needs; larger stored values are treated as damage.
constexpr int kMinWidth = 60;

QRect DesktopArea() {
    QRect area;
    for (const QScreen* screen : QGuiApplication::screens())
        area = area.united(screen->availableGeometry());
    return area.isValid() ? area : QRect(0, 0, 1024, 768);
}

} // namespace

CNote::CNote(CNotesDatabase& database, int noteId, QObject* trayWindow)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint), nid(noteId), db(database), tray(trayWindow) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setMouseTracking(true);
    setWindowTitle(QString());
    setMinimumSize(kMinWidth, 16);

    Map(notecmd::kBringToFront, [this](WParam, LParam) { BringToFront(); return LResult{0}; });
    Map(notecmd::kTopMost, [this](WParam, LParam) {
        Services::Desktop().SetWindowLevel(windowHandle(), WindowLevel::Above);
        return LResult{0};
    });
    Map(notecmd::kBeginModal, [this](WParam, LParam) { BeginModal(); return LResult{0}; });
    Map(notecmd::kEndModal, [this](WParam, LParam) { EndModal(); return LResult{0}; });
    Map(notecmd::kStoreBody, [this](WParam, LParam) { StoreBody(); return LResult{0}; });
    Map(notecmd::kGoToNote, [this](WParam, LParam) { GoToNote(); return LResult{0}; });
    Map(notecmd::kHideSelf, [this](WParam, LParam) {
        ShowNote(false);
        if (auto* t = dynamic_cast<MessageTarget*>(tray.data()))
            SendMessage(t, notecmd::kTrayRefreshIcon);
        return LResult{0};
    });
    Map(notecmd::kRestoreGeometry, [this](WParam, LParam) {
        setGeometry(db.GetNoteAttributeInt(nid, "xPos"), db.GetNoteAttributeInt(nid, "yPos"),
                    db.GetNoteAttributeInt(nid, "width"), db.GetNoteAttributeInt(nid, "height"));
        return LResult{0};
    });
    Map(notecmd::kTitleOnlyAtPlace, [this](WParam, LParam) {
        SetBodyShown(false, true);
        move(db.GetNoteAttributeInt(nid, "xPos"), db.GetNoteAttributeInt(nid, "yPos"));
        resize(db.GetNoteAttributeInt(nid, "width"), titleHeight);
        return LResult{0};
    });
}

CNote::~CNote() {
    closing = true;
    // The body reports to its owner while it goes; it must go while this
    // object is still whole.
    delete body;
    body = nullptr;
}

QRect CNote::FitIntoDesktop(const QRect& stored, const QRect& desktop, int minHeight) {
    const int width = std::clamp(stored.width(), kMinWidth, std::max(kMinWidth, desktop.width()));
    const int height = std::clamp(stored.height(), minHeight, std::max(minHeight, desktop.height()));
    const int x = std::clamp(stored.x(), desktop.left(), std::max(desktop.left(), desktop.right() + 1 - width));
    const int y = std::clamp(stored.y(), desktop.top(), std::max(desktop.top(), desktop.bottom() + 1 - height));
    return {x, y, width, height};
}

void CNote::InitFromRecord() {
    border = db.GetNoteAttributeInt(nid, "border");
    body = new notes::CBody(*this, this);
    titleBar = new CTitle(this);

    ownerUid = db.GetNoteAttributeInt(nid, "uid");
    groupGid = db.GetNoteAttributeInt(nid, "gid");
    lockLevel = db.GetPropertyInt("security");
    titleBar->SetColors(FromColorRef(db.GetNoteAttributeUnsigned(nid, "titleFontColor")),
                        FromColorRef(db.GetNoteAttributeUnsigned(nid, "titleBackColor")));
    titleBar->SetText(QString::fromStdString(db.GetNoteAttribute(nid, "title")));
    bodyFont = db.GetNoteAttributeFont(nid, "bodyFontType");
    bodyFontColor = db.GetNoteAttributeUnsigned(nid, "bodyFontColor");
    bodyBackColor = db.GetNoteAttributeUnsigned(nid, "bodyBackColor");
    isBody = db.GetNoteAttributeInt(nid, "isBody") != 0;
    isEdit = db.GetNoteAttributeInt(nid, "isEdit") != 0;
    isPassNote = db.GetNoteAttributeInt(nid, "isPassNote") != 0;
    titleHeight = std::clamp(db.GetPropertyInt("titleHeight"), 8, 200);
    priority = db.GetNoteAttributeInt(nid, "priority");

    // A background picture only by the name's ending; a bad file means none.
    const QString imagePath = QString::fromStdString(db.GetNoteAttribute(nid, "imagePath"));
    if (imagePath.endsWith(QStringLiteral(".jpg"), Qt::CaseInsensitive) ||
        imagePath.endsWith(QStringLiteral(".bmp"), Qt::CaseInsensitive))
        picture.ReadFile(imagePath);

    body->SetTypingFormat();
    body->LoadBody(db.GetNoteBody(nid));

    const QRect stored_(db.GetNoteAttributeInt(nid, "xPos"), db.GetNoteAttributeInt(nid, "yPos"),
                        db.GetNoteAttributeInt(nid, "width"), db.GetNoteAttributeInt(nid, "height"));
    restoreX = stored_.x();
    restoreY = stored_.y();
    restoreWidth = stored_.width();
    restoreHeight = stored_.height();
    setGeometry(FitIntoDesktop(stored_, DesktopArea(), titleHeight));
    LayoutChildren();
    SetBodyShown(isBody, false);
    body->setReadOnly(!isEdit);
    attached = db.IsNoteAttached(nid);
    hoverTimer = startTimer(1000);
}

void CNote::LayoutChildren() {
    titleBar->setGeometry(0, 0, width(), titleHeight);
    body->setGeometry(0, titleHeight, width(), std::max(0, height() - titleHeight));
}

void CNote::SetBodyShown(bool shown, bool save) {
    isBody = shown;
    body->setVisible(shown);
    if (!shown)
        resize(width(), titleHeight);
    else if (height() <= titleHeight)
        resize(width(), std::max(restoreHeight, titleHeight * 2));
    if (save)
        db.SetNoteAttribute(nid, "isBody", shown ? 1 : 0);
}

void CNote::ShowNote(bool show) {
    if (closing)
        return;
    if (show) {
        QWidget::show();
        ApplyPriorityLevel();
        geometryReady = true;
    } else {
        QWidget::hide();
    }
    db.SetNoteAttribute(nid, "isHidden", show ? 0 : 1);
}

void CNote::ApplyPriorityLevel() {
    if (raisedClicked || !isVisible())
        return;
    const WindowLevel level =
        priority == 2 ? WindowLevel::Above : (priority == 0 ? WindowLevel::Below : WindowLevel::Normal);
    Services::Desktop().SetWindowLevel(windowHandle(), level);
}

void CNote::BringToFront() {
    if (!isVisible())
        ShowNote(true);
    Services::Desktop().SetWindowLevel(windowHandle(), WindowLevel::Above);
    raise();
    activateWindow();
    if (isEdit)
        body->setFocus();
    else
        setFocus();
}

void CNote::GoToNote() {
    if (closing)
        return;
    if (isEdit && !isBody)
        SetBodyShown(true, false);
    raise();
    activateWindow();
    body->setFocus();
}

void CNote::StoreBody() {
    if (!body || !body->document()->isModified())
        return; // an untouched body keeps its stored bytes
    db.SetNoteBody(nid, body->StoreBody());
    body->document()->setModified(false);
}

void CNote::BeginModal() {
    modalOpen = true;
}

void CNote::EndModal() {
    modalOpen = false;
}

void CNote::StoreGeometry() {
    if (closing || !geometryReady || !isVisible())
        return;
    db.SetNoteAttribute(nid, "xPos", x());
    db.SetNoteAttribute(nid, "yPos", y());
    db.SetNoteAttribute(nid, "width", width());
    if (isBody) {
        db.SetNoteAttribute(nid, "height", height());
        restoreHeight = height();
    }
    restoreX = x();
    restoreY = y();
    restoreWidth = width();
}

void CNote::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    notes::CBody::PaintBackground(painter, event->rect(), size(), bodyBackColor, picture, titleHeight);
}

void CNote::SetBodyFont(const FontRecord& font) {
    bodyFont = font;
    db.SetNoteAttribute(nid, "bodyFontType", font);
}

void CNote::SetBodyFontColor(std::uint32_t color) {
    bodyFontColor = color;
    db.SetNoteAttribute(nid, "bodyFontColor", std::to_string(color));
}

void CNote::SetBodyBackColor(std::uint32_t color) {
    bodyBackColor = color;
    db.SetNoteAttribute(nid, "bodyBackColor", std::to_string(color));
    RepaintNote();
}

void CNote::SetImagePath(const QString& path) {
    db.SetNoteAttribute(nid, "imagePath", path.toStdString());
}

void CNote::SetPicture(const notes::CDib& newPicture) {
    picture = newPicture;
    RepaintNote();
}

void CNote::RepaintNote() {
    update();
    if (body)
        body->viewport()->update();
}

void CNote::RepaintBodyArea() {
    update(0, titleHeight, width(), height() - titleHeight);
}

void CNote::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    StoreGeometry();
}

void CNote::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (titleBar)
        LayoutChildren();
    StoreGeometry();
}

void CNote::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !closing && !isActiveWindow())
        OnDeactivated();
}

void CNote::OnDeactivated() {
    if (!raised && !modalOpen)
        ApplyPriorityLevel();
    StoreBody();
    StoreGeometry();
}

void CNote::timerEvent(QTimerEvent* event) {
    if (closing || timerBusy || event->timerId() != hoverTimer)
        return;
    timerBusy = true;
    // Hover opacity and the expiry check join here.
    timerBusy = false;
}

Qt::Edges CNote::EdgesAt(const QPoint& pos) const {
    Qt::Edges edges;
    if (pos.x() < kResizeMargin)
        edges |= Qt::LeftEdge;
    if (pos.x() >= width() - kResizeMargin)
        edges |= Qt::RightEdge;
    if (pos.y() >= height() - kResizeMargin)
        edges |= Qt::BottomEdge;
    if (pos.y() < kResizeMargin / 2)
        edges |= Qt::TopEdge;
    return edges;
}

void CNote::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && windowHandle()) {
        const Qt::Edges edges = EdgesAt(event->position().toPoint());
        if (edges ? windowHandle()->startSystemResize(edges) : windowHandle()->startSystemMove())
            return;
    }
    QWidget::mousePressEvent(event);
}

void CNote::mouseMoveEvent(QMouseEvent* event) {
    const Qt::Edges edges = EdgesAt(event->position().toPoint());
    if (edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge))
        setCursor(Qt::SizeFDiagCursor);
    else if (edges == (Qt::RightEdge | Qt::TopEdge) || edges == (Qt::LeftEdge | Qt::BottomEdge))
        setCursor(Qt::SizeBDiagCursor);
    else if (edges & (Qt::LeftEdge | Qt::RightEdge))
        setCursor(Qt::SizeHorCursor);
    else if (edges)
        setCursor(Qt::SizeVerCursor);
    else
        unsetCursor();
    QWidget::mouseMoveEvent(event);
}

} // namespace zarpine
