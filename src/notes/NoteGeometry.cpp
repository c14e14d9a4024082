/*
 * Computes sizes, positions and title bar places for a note window from plain numbers;
 * CurrentDesktopArea alone asks the system, for its screens. Stored values are first forced into
 * range by the clamping functions, and PullIntoView then moves the result onto the desktop,
 * treating each axis alone. The fit functions derive a new size from measured text.
 */
#include "notes/NoteGeometry.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace zarpine {

namespace {

// One axis of the move rule: position p and length n inside [low, low + span).
void PullAxis(int low, int span, int& p, int& n) {
    if (p < low)
        p = low;
    // The sum is taken in long long because a stored p near the int limit would overflow. With low
    // 0 and span 1000, p 900 and n 300 give p 700; n 1200 gives p -200, so p becomes 0 and n 1000.
    if (static_cast<long long>(p) + n > static_cast<long long>(low) + span) {
        p = low + span - n;
        if (p < low) {
            p = low;
            n = span;
        }
    }
}

} // namespace

QRect NoteGeometry::DesktopArea(const QList<QRect>& available) {
    QRect area;
    for (const QRect& r : available)
        area = area.united(r);
    // The union is a bounding rectangle, so gaps between screens of different sizes count as
    // desktop too.
    return area.isValid() ? area : QRect(0, 0, 1024, 768);
}

QRect NoteGeometry::CurrentDesktopArea() {
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas << screen->availableGeometry();
    return DesktopArea(areas);
}

int NoteGeometry::MinTrackWidth(int minWidth) {
    return std::clamp(minWidth, kFloorWidth, kMaxSize);
}

int NoteGeometry::MinTrackHeight(int minHeight) {
    return std::clamp(minHeight, kTitleOnlyHeight + 2 * kFrame, kMaxSize);
}

QSize NoteGeometry::MinTrackSize(int minWidth, int minHeight, bool isBody) {
    return {MinTrackWidth(minWidth), isBody ? MinTrackHeight(minHeight) : kTitleOnlyHeight + 2 * kFrame};
}

QSize NoteGeometry::MaxTrackSize(bool isBody) {
    return {kMaxSize, isBody ? kMaxSize : kTitleOnlyHeight + 2 * kFrame};
}

QRect NoteGeometry::SaneSize(const StoredGeometry& stored, int minWidth, int minHeight) {
    const QRect place = stored.Bounded();
    return {place.x(), place.y(), std::clamp(stored.width, MinTrackWidth(minWidth), kMaxSize),
            std::clamp(stored.height, MinTrackHeight(minHeight), kMaxSize)};
}

QRect NoteGeometry::PullIntoView(const QRect& stored, const QRect& desktop) {
    int x = stored.x();
    int y = stored.y();
    int w = stored.width();
    int h = stored.height();
    PullAxis(desktop.x(), desktop.width(), x, w);
    PullAxis(desktop.y(), desktop.height(), y, h);
    return {x, y, w, h};
}

int NoteGeometry::FitTitleWidth(int textWidth, int leftButtonsVisible, int minWidth, int currentWidth) {
    // Text 100 wide with two left buttons needs 65 + 100 + 40 = 205. When that does not exceed
    // minWidth, a wider window shrinks to minWidth and a narrower one keeps its width.
    const int needed = std::min(65 + std::max(0, textWidth) + 20 * leftButtonsVisible, kMaxSize);
    if (needed > minWidth)
        return needed;
    if (currentWidth > minWidth)
        return minWidth;
    return currentWidth;
}

QRect NoteGeometry::FitBody(const QRect& window, int titleHeight, int lineHeight, int lineCount,
                            int minHeight, int desktopTop, int availableBottom, int laidOutHeight) {
    // One spare line and 10 pixels are added: four lines of 15 want 85.
    const long long wanted =
        std::max<long long>(static_cast<long long>(lineHeight) * (lineCount + 1) + 10, laidOutHeight);
    int text = static_cast<int>(std::min<long long>(wanted, kMaxSize));
    int top = window.y();
    if (text > minHeight - titleHeight) {
        // The window moves up before the text is cut. With title 16, text 85, top 700 and bottom
        // 768, the end would be 801, so top becomes 667.
        if (top + titleHeight + text > availableBottom) {
            top = availableBottom - titleHeight - text;
            if (top < desktopTop) {
                top = desktopTop;
                text = availableBottom - desktopTop - titleHeight;
            }
        }
        return {window.x(), top, window.width(), titleHeight + text};
    }
    return {window.x(), top, window.width(), minHeight};
}

NoteGeometry::ButtonPlaces NoteGeometry::LayoutButtons(const QSize& title, bool alarmVisible) {
    const int w = title.width();
    const int h = title.height();
    // Places are 16 wide and 17 apart; expiry takes the alarm's place when that is hidden.
    ButtonPlaces p;
    p.hide = QRect(w - 21, 0, 16, h);
    p.lock = QRect(w - 38, 0, 16, h);
    p.finishEdit = QRect(w - 55, 0, 16, h);
    p.readAloud = QRect(0, 0, 16, h);
    p.alarm = QRect(17, 0, 16, h);
    p.expiry = QRect(alarmVisible ? 34 : 17, 0, 16, h);
    return p;
}

QRect NoteGeometry::TitleTextRect(const QRect& client, bool finishEditVisible, int leftButtonsVisible) {
    return client.adjusted(20 * leftButtonsVisible, 0, -(39 + (finishEditVisible ? 17 : 0)), 0);
}

QRect NoteGeometry::TitleEditorRect(const QRect& client, bool finishEditVisible, int expiryAndAlarmVisible) {
    return client.adjusted(20 * expiryAndAlarmVisible + 20, 0, -(39 + (finishEditVisible ? 17 : 0)), 0);
}

int NoteGeometry::SaneAlpha(int alpha) {
    // The lowest alpha is 255 - 200 = 55, so a stored 10 is shown as 55 and reads as level 200.
    return std::clamp(alpha, 255 - kMaxLevel, 255);
}

int NoteGeometry::LevelFromAlpha(int alpha) {
    return std::clamp(255 - SaneAlpha(alpha), 0, kMaxLevel);
}

int NoteGeometry::AlphaFromLevel(int level) {
    return 255 - std::clamp(level, 0, kMaxLevel);
}

} // namespace zarpine
