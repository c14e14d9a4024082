#pragma once

#include "storage/StoredGeometry.h"

#include <QList>
#include <QRect>
#include <QSize>

namespace zarpine {

// The geometry rules of a note window as plain arithmetic, so they are
// checked without a screen. Rectangles are window rectangles in desktop
// coordinates unless said otherwise.
class NoteGeometry {
public:
    // The sizing border around the client area (both sides together make the
    // "+ 6" of a title-only window).
    static constexpr int kFrame = 3;
    // The body of a full note starts this far below the client top.
    static constexpr int kBodyTop = 16;
    // The client height of a title-only note.
    static constexpr int kTitleOnlyHeight = 25;
    // Sizes the size dialog offers; larger stored sizes are treated as damage.
    static constexpr int kMaxSize = 10000;
    // What a window needs to stay usable whatever the settings say.
    static constexpr int kFloorWidth = 60;

    // The desktop's client area: the union of the screens' available areas.
    static QRect DesktopArea(const QList<QRect>& available);
    // The union of the current screens' available areas (a fallback when there is no screen).
    static QRect CurrentDesktopArea();

    // The smallest tracking width from the minWidth property.
    static int MinTrackWidth(int minWidth);
    // The smallest tracking height of a full note from the minHeight property.
    static int MinTrackHeight(int minHeight);
    // Smallest and largest window sizes of the current state.
    static QSize MinTrackSize(int minWidth, int minHeight, bool isBody);
    static QSize MaxTrackSize(bool isBody);

    // A stored place and size brought into the range a window can take.
    static QRect SaneSize(const StoredGeometry& stored, int minWidth, int minHeight);
    // The `move` rule: a note left or above the desktop goes to its edge; one
    // past the right or bottom edge moves back in; one larger than the desktop
    // takes the desktop's width or height at its left or top edge.
    static QRect PullIntoView(const QRect& stored, const QRect& desktop);

    // "to fit Title": the new width of the window.
    static int FitTitleWidth(int textWidth, int leftButtonsVisible, int minWidth, int currentWidth);
    // "to fit Body": the new window rectangle. availableBottom is the desktop's
    // client bottom (exclusive), less the attach panel when it is shown. The
    // text takes at least laidOutHeight: lines of larger fonts than the body
    // font's, and spacing, need more than the line count tells.
    static QRect FitBody(const QRect& window, int titleHeight, int lineHeight, int lineCount, int minHeight,
                         int desktopTop, int availableBottom, int laidOutHeight = 0);

    // Title bar (client coordinates of the title bar of size W x H).
    struct ButtonPlaces {
        QRect hide;
        QRect lock; // padlock and pencil
        QRect finishEdit;
        QRect readAloud;
        QRect alarm;
        QRect expiry;
    };
    static ButtonPlaces LayoutButtons(const QSize& title, bool alarmVisible);
    // Where the title text is written.
    static QRect TitleTextRect(const QRect& client, bool finishEditVisible, int leftButtonsVisible);
    // Where the in-place title editor goes.
    static QRect TitleEditorRect(const QRect& client, bool finishEditVisible, int expiryAndAlarmVisible);

    // Transparency: the dialog's level from the stored alpha and back.
    static constexpr int kMaxLevel = 200;
    // The opacity shown for a stored alpha: never below what the dialog reaches,
    // so no value makes a note invisible.
    static int SaneAlpha(int alpha);
    static int LevelFromAlpha(int alpha);
    static int AlphaFromLevel(int level);
};

} // namespace zarpine
