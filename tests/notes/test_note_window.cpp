// The note window: title bar, menus, delete, geometry, transparency and priority.
#include "OneNoteDatabase.h"
#include "notes/BodyCommands.h"
#include "notes/BodyDialogs.h"
#include "notes/CBody.h"
#include "notes/CDeleteNote.h"
#include "notes/CNote.h"
#include "notes/CNoteMenu.h"
#include "notes/CSetSize.h"
#include "notes/CTitle.h"
#include "notes/CTitleButton.h"
#include "notes/CTransparency.h"
#include "notes/NoteCommands.h"
#include "notes/NoteGeometry.h"
#include "notes/TrayMessages.h"
#include "platform/NullDesktop.h"
#include "platform/PictureIds.h"
#include "platform/RecordingShellOpen.h"
#include "platform/ScriptedMessages.h"
#include "platform/Services.h"
#include "storage/CNotesDatabase.h"
#include "storage/DatabaseTemplates.h"
#include "storage/RecordNames.h"
#include "storage/StoredGeometry.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"
#include "ui/DialogRunner.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <optional>

using namespace zarpine;

namespace {

// --- pure geometry rules ------------------------------------------------------------

const QRect kDesktop(0, 0, 800, 600);

// The size is first cut to the desktop, then the position is moved by no more than needed. A note
// at x 700 and 200 wide ends at 900, so it goes to 800 - 200 = 600. One 1000 wide becomes 800 wide
// at x 0. Negative coordinates are fine where the desktop reaches that far: -900 stays on a
// desktop starting at -1024, while -2000 is moved to -1024.
TEST(NoteGeometryRules, MoveRulePullsNotesIntoView) {
    struct Case {
        const char* what;
        QRect stored;
        QRect desktop;
        QRect expected;
    } cases[] = {
        {"inside stays", {100, 100, 200, 150}, kDesktop, {100, 100, 200, 150}},
        {"left of the desktop", {-50, 100, 200, 150}, kDesktop, {0, 100, 200, 150}},
        {"above the desktop", {100, -20, 200, 150}, kDesktop, {100, 0, 200, 150}},
        {"past the right edge", {700, 100, 200, 150}, kDesktop, {600, 100, 200, 150}},
        {"past the bottom edge", {100, 500, 200, 150}, kDesktop, {100, 450, 200, 150}},
        {"wider than the desktop", {300, 10, 1000, 150}, kDesktop, {0, 10, 800, 150}},
        {"taller than the desktop", {10, 300, 200, 900}, kDesktop, {10, 0, 200, 600}},
        {"on a monitor that is gone", {2500, 1300, 200, 150}, kDesktop, {600, 450, 200, 150}},
        {"left monitor at negative x", {-900, 50, 200, 150}, {-1024, 0, 1824, 768}, {-900, 50, 200, 150}},
        {"left of a desktop that starts left of 0",
         {-2000, 50, 200, 150},
         {-1024, 0, 1824, 768},
         {-1024, 50, 200, 150}},
        {"desktop smaller than the note", {0, 0, 500, 400}, {0, 0, 320, 200}, {0, 0, 320, 200}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NoteGeometry::PullIntoView(c.stored, c.desktop), c.expected) << c.what;
}

// The two screens sit side by side, so the widths add up to 2304 and the taller one sets the
// height of 1000. The union is a plain rectangle and can contain areas that no screen shows, here
// the strip below 744 on the left.
TEST(NoteGeometryRules, DesktopIsTheUnionOfTheAvailableAreas) {
    EXPECT_EQ(NoteGeometry::DesktopArea({QRect(0, 0, 1024, 744), QRect(1024, 0, 1280, 1000)}),
              QRect(0, 0, 2304, 1000));
    EXPECT_TRUE(NoteGeometry::DesktopArea({}).isValid()); // no screen: still somewhere to put notes
}

// Settings and stored sizes are limited separately. A minimum width of 0 is raised to the floor,
// while 100 is kept as it is. With the body not shown the height is pinned at 31 from both sides,
// whatever minimum height is set. SaneSize() leaves the position 5, 6 alone, cuts the huge width
// to kMaxSize and lifts the height of -5 to the minimum of 50.
TEST(NoteGeometryRules, StoredSizesAndSettingsStayUsable) {
    EXPECT_EQ(NoteGeometry::MinTrackWidth(0), NoteGeometry::kFloorWidth);
    EXPECT_EQ(NoteGeometry::MinTrackWidth(100), 100);
    EXPECT_EQ(NoteGeometry::MinTrackHeight(-3), NoteGeometry::kTitleOnlyHeight + 6);
    EXPECT_EQ(NoteGeometry::MinTrackSize(100, 50, false), QSize(100, 31));
    EXPECT_EQ(NoteGeometry::MaxTrackSize(false).height(), 31);
    EXPECT_EQ(NoteGeometry::SaneSize({5, 6, 1000000000, -5}, 100, 50),
              QRect(5, 6, NoteGeometry::kMaxSize, 50));
}

// The ends of the int range, as a damaged file or another PC may store them.
const int kExtremes[] = {INT_MIN, INT_MIN + 1, -1, 0, INT_MAX - 1, INT_MAX};

// The names must stay in the order of the fields in With(), since both are indexed by the same
// number.
std::string Describe(int field, int value) {
    static const char* const names[] = {"xPos", "yPos", "width", "height"};
    return std::string(names[field]) + " = " + std::to_string(value);
}

// Puts one damaged value into an otherwise usable geometry, so that a failure points to a single
// field. The index has to be 0 to 3.
StoredGeometry With(int field, int value) {
    StoredGeometry stored{100, 80, 240, 180};
    int* const fields[] = {&stored.xPos, &stored.yPos, &stored.width, &stored.height};
    *fields[field] = value;
    return stored;
}

// Runs each extreme value through each of the four fields. The limits leave room for arithmetic:
// QRect stores its right edge as left + width - 1, which would overflow an int near INT_MAX. After
// that the repaired rectangle must still be one that PullIntoView() can bring fully onto the
// desktop.
TEST(NoteGeometryRules, ExtremeStoredValuesGiveAWindowRectangle) {
    constexpr int kLimit = StoredGeometry::kMaxCoordinate;
    for (int field = 0; field < 4; ++field) {
        for (const int value : kExtremes) {
            const QRect sane = NoteGeometry::SaneSize(With(field, value), 100, 50);
            EXPECT_GE(sane.left(), -kLimit) << Describe(field, value);
            EXPECT_LE(sane.left(), kLimit) << Describe(field, value);
            EXPECT_GE(sane.top(), -kLimit) << Describe(field, value);
            EXPECT_LE(sane.top(), kLimit) << Describe(field, value);
            EXPECT_GE(sane.width(), 100) << Describe(field, value);
            EXPECT_LE(sane.width(), NoteGeometry::kMaxSize) << Describe(field, value);
            EXPECT_GE(sane.height(), 50) << Describe(field, value);
            EXPECT_LE(sane.height(), NoteGeometry::kMaxSize) << Describe(field, value);
            EXPECT_TRUE(kDesktop.contains(NoteGeometry::PullIntoView(sane, kDesktop)))
                << Describe(field, value);
        }
    }
}

// The arguments are text width, number of left buttons, minimum width and current width. 65 + 100
// + 20 = 185 exceeds 100 and is taken. 65 + 10 = 75 does not, so a note 300 wide shrinks to 100,
// but one that is 80 wide stays at 80 and is not widened.
TEST(NoteGeometryRules, FitToTitleWidth) {
    // 65 + text + 20 per left button; below minWidth a wider note shrinks to minWidth.
    EXPECT_EQ(NoteGeometry::FitTitleWidth(100, 1, 100, 150), 185);
    EXPECT_EQ(NoteGeometry::FitTitleWidth(10, 0, 100, 300), 100);
    EXPECT_EQ(NoteGeometry::FitTitleWidth(10, 0, 100, 80), 80);
    EXPECT_EQ(NoteGeometry::FitTitleWidth(35, 0, 100, 300), 100); // exactly minWidth is not "exceeds"
}

// The last three arguments are the minimum height and the desktop's top and bottom. From 550 a
// height of 122 would end at 672, so the top moves to 600 - 122 = 478. With 100 lines the wanted
// height is 1642, more than the desktop, which then sets both top and height. With no lines it is
// 16 + 26 = 42, below the minimum, so 50 is used, and 550 + 50 just fits.
TEST(NoteGeometryRules, FitToBodyStaysOnTheScreen) {
    // 5 lines of 16: T = 16 * 6 + 10 = 106; height 16 + 106.
    EXPECT_EQ(NoteGeometry::FitBody({10, 100, 200, 80}, 16, 16, 5, 50, 0, 600), QRect(10, 100, 200, 122));
    // Near the bottom: moved up so the bottom is at the desktop's bottom.
    EXPECT_EQ(NoteGeometry::FitBody({10, 550, 200, 80}, 16, 16, 5, 50, 0, 600), QRect(10, 478, 200, 122));
    // Taller than the desktop: top 0 and as tall as the desktop.
    EXPECT_EQ(NoteGeometry::FitBody({10, 50, 200, 80}, 16, 16, 100, 50, 0, 600), QRect(10, 0, 200, 600));
    // Short text: minHeight, the top stays.
    EXPECT_EQ(NoteGeometry::FitBody({10, 550, 200, 80}, 16, 16, 0, 50, 0, 600), QRect(10, 550, 200, 50));
}

TEST(NoteGeometryRules, ButtonEdges) {
    // Buttons are 16 wide and 17 apart: from the right 179, 162 and 145, from the left 0 and 17.
    // Alarm and expiry share the slot at 17 while the flag is false; with true the expiry button
    // moves on to 34. The height follows the title bar, as the case with 25 shows.
    const auto p = NoteGeometry::LayoutButtons({200, 16}, false);
    EXPECT_EQ(p.hide, QRect(179, 0, 16, 16)); // W - 21 .. W - 5
    EXPECT_EQ(p.lock, QRect(162, 0, 16, 16));
    EXPECT_EQ(p.finishEdit, QRect(145, 0, 16, 16));
    EXPECT_EQ(p.readAloud, QRect(0, 0, 16, 16));
    EXPECT_EQ(p.alarm, QRect(17, 0, 16, 16));
    EXPECT_EQ(p.expiry, QRect(17, 0, 16, 16));
    EXPECT_EQ(NoteGeometry::LayoutButtons({200, 25}, true).expiry, QRect(34, 0, 16, 25));
}

// On the right 39 pixels are kept for two buttons, or 56 when the finish button is there too, so
// the text ends at 161 or 144. On the left the text starts 20 pixels in per button, and three give
// 60. The editor keeps one such step more than its count: it starts at 20 with none and at 60 with
// two.
TEST(NoteGeometryRules, TitleTextAndEditorMargins) {
    const QRect client(0, 0, 200, 16);
    EXPECT_EQ(NoteGeometry::TitleTextRect(client, false, 0), QRect(0, 0, 161, 16));
    EXPECT_EQ(NoteGeometry::TitleTextRect(client, true, 3), QRect(60, 0, 84, 16));
    EXPECT_EQ(NoteGeometry::TitleEditorRect(client, true, 0), QRect(20, 0, 124, 16));
    EXPECT_EQ(NoteGeometry::TitleEditorRect(client, true, 2), QRect(60, 0, 84, 16));
}

// Level and alpha add up to 255: alpha 150 is level 105, and level 200 is alpha 55. SaneAlpha()
// never goes under 55 for these bad values, so a damaged record cannot make a note invisible, and
// 300 is cut to fully opaque.
TEST(NoteGeometryRules, TransparencyLevels) {
    EXPECT_EQ(NoteGeometry::LevelFromAlpha(150), 105);
    EXPECT_EQ(NoteGeometry::AlphaFromLevel(200), 55);
    EXPECT_EQ(NoteGeometry::AlphaFromLevel(0), 255);
    for (int bad : {-5, 0, 54, 300})
        EXPECT_GE(NoteGeometry::SaneAlpha(bad), 55) << bad;
    EXPECT_EQ(NoteGeometry::SaneAlpha(300), 255);
}

// --- the window on the offscreen screen ---------------------------------------------

class FakeTray : public QObject, public MessageTarget {
public:
    // Takes the tray's place as the receiver of note messages and answers each with 0. msg is
    // captured by value because the handlers outlive the loop. The first parameter is ignored; the
    // tests look at the message and its second one.
    FakeTray() {
        for (unsigned msg : {tray::kMsgDeleteNote, tray::kMsgDuplicateNote, tray::kRefreshTrayIcon})
            Map(msg, [this, msg](WParam, LParam l) {
                received.push_back({msg, l});
                return LResult{0};
            });
    }
    // In order of arrival. Messages are posted, so a test has to process events before it looks
    // here.
    std::vector<std::pair<unsigned, LParam>> received;
};

using test::ScriptedDialogs;

// Answers the colour and font dialogs without showing them. It installs itself for its own
// lifetime and puts the earlier dialogs back at the end, so it works as a local variable in a
// test; nested ones must end in reverse order.
class ScriptedColors : public BodyDialogs {
public:
    ScriptedColors() { previous = Install(this); }
    ~ScriptedColors() override { Install(previous); }
    // Records the colour the dialog would have started with, then gives the prepared answer. An
    // empty next is the same as Cancel.
    std::optional<QColor> ChooseColor(QWidget*, const QColor& initial) override {
        asked = initial;
        return next;
    }
    std::optional<QFont> ChooseFont(QWidget*, const QFont& initial) override {
        askedFont = initial;
        return nextFont;
    }
    std::optional<QColor> next;
    QColor asked;
    std::optional<QFont> nextFont;
    QFont askedFont;
    BodyDialogs* previous;
};

// Opens one note from a database in a temporary folder, with the desktop, the program starter and
// the tray replaced by fakes that record what the note asks for. A test usually changes the record
// first and then calls Open(), since the window takes its values from the record at that moment.
// The note holds plain pointers to the tray and refers to the database, so TearDown() destroys it
// before anything else is undone.
class NoteWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousDesktop = Services::SetDesktop(&desktop);
        previousShell = Services::SetShellOpen(&shell);
        db = test::OneNoteDatabase(temp, nid);
        ASSERT_GT(nid, 0);
    }
    void TearDown() override {
        note.reset();
        Services::SetDesktop(previousDesktop);
        Services::SetShellOpen(previousShell);
    }

    // The record must be loaded before the window is shown. Opening again calls for note.reset()
    // first: make_unique builds the new window before the assignment destroys the old one, and for
    // a moment two windows would work on the same record. The returned pointer is good until the
    // note is reset.
    CNote* Open() {
        note = std::make_unique<CNote>(*db, nid, &tray);
        note->InitFromRecord();
        note->ShowNote(true);
        return note.get();
    }

    // Turns a menu into text that can be compared in one go: "-" for a separator, a ">" after a
    // submenu's name, and the command id after an ordinary entry. Submenus are not entered; the
    // tests pass them in separately. Whether an entry is enabled or checked does not show here.
    static QStringList Entries(QMenu* menu) {
        QStringList out;
        for (QAction* a : menu->actions()) {
            if (a->isSeparator())
                out << QStringLiteral("-");
            else if (a->menu())
                out << a->text() + QStringLiteral(">");
            else
                out << a->text() + QStringLiteral(" ") + QString::number(CNoteMenu::IdOf(a));
        }
        return out;
    }

    test::TempFolder temp;
    ScriptedMessages boxes;
    NullDesktop desktop;
    RecordingShellOpen shell;
    IDesktop* previousDesktop = nullptr;
    IShellOpen* previousShell = nullptr;
    std::unique_ptr<CNotesDatabase> db;
    FakeTray tray;
    int nid = 0;
    std::unique_ptr<CNote> note;
};

TEST_F(NoteWindowTest, ButtonsSitAtTheirEdgesWithTheirPictures) {
    CNote* n = Open();
    CTitle* title = n->TitleBar();
    const int w = title->width();
    // The stored width is 240, and the window's edges take 6 pixels of it before the title bar
    // gets its share.
    EXPECT_EQ(w, 240 - 6);
    EXPECT_EQ(title->hideButton->geometry(), QRect(w - 21, 0, 16, title->height()));
    // One button step of 17 left of the hide button: 21 + 17 = 38. Pencil and padlock share this
    // place, and the note's security decides which of them is visible.
    EXPECT_EQ(title->pencilButton->geometry().left(), w - 38);
    EXPECT_TRUE(title->padlockButton->isHidden()); // security Low: the pencil
    EXPECT_FALSE(title->pencilButton->isHidden());
    EXPECT_TRUE(title->finishEditButton->isHidden());
    EXPECT_EQ(title->hideButton->Picture(), picture::kPriorityHigh); // new notes are High by default
    EXPECT_EQ(title->hideButton->toolTip(), QStringLiteral("Hide note"));
    // Pure blue is left out of a picture.
    for (int id : {50, 51, 53, 54, 55, 56, 57, 58, 59, 625, 663}) {
        CTitleButton button(1, nullptr);
        button.SetPicture(id);
        ASSERT_FALSE(button.Bitmap().isNull()) << id;
        EXPECT_EQ(button.Bitmap().size(), QSize(16, 16)) << id;
    }
}

// The columns of the title bar's own painting that carry the text colour.
std::pair<int, int> TextColumns(CTitle* title) {
    // The red part of Qt::gray is 160, above the limit of 128 used below, so places the title bar
    // does not paint are not taken for text.
    QImage image(title->size(), QImage::Format_RGB32);
    image.fill(Qt::gray);
    // Children are not drawn, because the dark pixels of the buttons' pictures would count as
    // text.
    title->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    int first = -1;
    int last = -1;
    // One dark pixel is enough for a column, so the inner loop stops there. Going from left to
    // right, first keeps the earliest column and last ends as the latest; without any text both
    // stay -1. This relies on the caller having set black text on a white title.
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qRed(image.pixel(x, y)) < 128) { // black text on white
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return {first, last};
}

TEST_F(NoteWindowTest, TitleTextKeepsItsMarginsOnOneLine) {
    db->SetNoteAttribute(nid, attr::note::kTitleFontColor, 0);
    db->SetNoteAttribute(nid, attr::note::kTitleBackColor, 0xffffff);
    // Far wider than any title bar here, so the text has to be cut and its right end shows where
    // the free area stops.
    db->SetNoteAttribute(nid, attr::note::kTitle, QString(300, QLatin1Char('W')).toStdString());
    CNote* n = Open();
    CTitle* title = n->TitleBar();
    title->speakButton->hide();
    // Showing or hiding a button does not by itself stand for a new layout in this test, so it is
    // asked for before each measurement.
    title->LayoutButtons();
    auto [first, last] = TextColumns(title);
    EXPECT_GE(first, 0);
    EXPECT_LE(first, 3);                       // at the left edge without left buttons
    EXPECT_LT(last, title->width() - 39);      // cut at the right end of the free area
    // Within 12 pixels of the edge: the last letter is cut through, not dropped in favour of dots.
    EXPECT_GT(last, title->width() - 39 - 12); // ...and not shortened by an ellipsis

    title->speakButton->show();
    title->alarmButton->show();
    title->expiryButton->show();
    title->finishEditButton->show();
    title->LayoutButtons();
    std::tie(first, last) = TextColumns(title);
    // Three left buttons at 20 pixels each put the start at 60. On the right the finish button
    // adds 17 to the 39 kept before, hence 56.
    EXPECT_GE(first, 60);
    EXPECT_LE(first, 63);
    EXPECT_LT(last, title->width() - 56);
}

// Several damaged values at once: a huge title, a font that is no record, an alpha out of range, a
// negative width and a minimum width of 0. The note has to open, paint and take a command in spite
// of them.
TEST_F(NoteWindowTest, BadRecordValuesLeaveAUsableWindow) {
    db->SetNoteAttribute(nid, attr::note::kTitle, std::string(10000, 'x'));
    db->SetNoteAttribute(nid, attr::note::kTitleFontType, "not a font");
    db->SetNoteAttribute(nid, attr::note::kAlpha, 999);
    // Without this the alpha would not be used, and the opacity check below would pass whatever
    // became of the 999.
    db->SetNoteAttribute(nid, attr::note::kIsTrans, 1);
    db->SetNoteAttribute(nid, attr::note::kWidth, -20);
    db->SetProperty(attr::prop::kMinWidth, 0);
    CNote* n = Open();
    EXPECT_GE(n->width(), NoteGeometry::kFloorWidth);
    EXPECT_EQ(n->minimumWidth(), NoteGeometry::kFloorWidth);
    EXPECT_GE(db->GetNoteAttributeInt(nid, attr::note::kWidth),
              NoteGeometry::kFloorWidth); // the record is repaired
    EXPECT_DOUBLE_EQ(n->windowOpacity(), 1.0);
    // Painting uses the broken font and the long title, so it is forced here.
    EXPECT_FALSE(n->TitleBar()->grab().isNull());
    SendMessage(n, notecmd::kFitTitle);
    // The title would need far more width than any screen has; the result is limited to the
    // desktop.
    EXPECT_LE(n->width(), NoteGeometry::CurrentDesktopArea().width()); // its buttons stay on the desktop
}

// Opens a window for each extreme value in each of the four fields, with the move setting on and
// off: 2 × 4 × 6 = 48 notes.
TEST_F(NoteWindowTest, ExtremeStoredGeometryLeavesAUsableWindow) {
    const QRect screen = NoteGeometry::CurrentDesktopArea();
    for (const int move : {1, 0}) {
        db->SetProperty(attr::prop::kMove, move);
        for (int field = 0; field < 4; ++field) {
            for (const int value : kExtremes) {
                note.reset();
                const StoredGeometry stored = With(field, value);
                // All four fields are written on each pass, because the previous window stored its
                // repaired geometry in the same record.
                db->SetNoteAttribute(nid, attr::note::kXPos, stored.xPos);
                db->SetNoteAttribute(nid, attr::note::kYPos, stored.yPos);
                db->SetNoteAttribute(nid, attr::note::kWidth, stored.width);
                db->SetNoteAttribute(nid, attr::note::kHeight, stored.height);
                const std::string what = Describe(field, value) + ", move " + std::to_string(move);
                CNote* n = Open();
                const QRect r = n->geometry();
                // With move off a note may stay outside the screen, so just the limits below apply
                // then.
                if (move == 1) {
                    EXPECT_TRUE(screen.contains(r)) << what;
                }
                EXPECT_LE(std::abs(r.x()), StoredGeometry::kMaxCoordinate) << what;
                EXPECT_LE(std::abs(r.y()), StoredGeometry::kMaxCoordinate) << what;
                EXPECT_GE(r.width(), NoteGeometry::kFloorWidth) << what;
                EXPECT_LE(r.width(), NoteGeometry::kMaxSize) << what;
                // The record keeps what the window took.
                EXPECT_EQ(StoredGeometry::Read(*db, nid), StoredGeometry::Of(r)) << what;
                // The command toggles. Hiding the body and bringing it back must not lose or shift
                // anything, even for a geometry that was repaired a moment ago.
                SendMessage(n, notecmd::kTitleOnly);
                SendMessage(n, notecmd::kTitleOnly);
                EXPECT_EQ(n->geometry(), r) << what;
            }
        }
    }
    EXPECT_TRUE(boxes.Shown().isEmpty());
}

// Pins the order, texts and ids of the menus, since other tests and CNoteMenu's index constants
// reach entries by position or id. A new or moved entry has to be entered here as well.
TEST_F(NoteWindowTest, BodyMenuEntriesAndIds) {
    CNote* n = Open();
    QMenu* menu = n->PrepareBodyMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Entries(menu), (QStringList{"Title>",
                                          "Body>",
                                          "-",
                                          "Settings>",
                                          "Title only 327",
                                          "-",
                                          "Attaches>",
                                          "Links>",
                                          "-",
                                          "Send note 157",
                                          "Save>",
                                          "Duplicate Note 153",
                                          "Delete note 330",
                                          "Import file.. 704",
                                          "Print note 329",
                                          "-",
                                          "Undo 331",
                                          "Redo 332",
                                          "-",
                                          "Cut 333",
                                          "Copy 334",
                                          "Paste 335",
                                          "Paste as plain text 173",
                                          "Delete 336",
                                          "-",
                                          "Select All 337"}));
    QMenu* settings = menu->actions()[3]->menu();
    EXPECT_EQ(Entries(settings),
              (QStringList{"Priority>", "Transparency 326", "Zoom>", "Alarm set 338", "Expiration 703",
                           "Change note group 162", "Lock note 328", "Note's border>"}));
    EXPECT_EQ(Entries(settings->actions()[2]->menu()),
              (QStringList{"Set size 641", "-", "to fit Title 322", "to fit Body 323", "-", "Min size 324",
                           "Max size 325"}));
    EXPECT_EQ(Entries(menu->actions()[0]->menu()),
              (QStringList{"Edit.. 311", "Font 312", "Font color 313", "Background color 314"}));
    EXPECT_EQ(Entries(menu->actions()[1]->menu()),
              (QStringList{"Edit.. 315", "Font 316", "Font color 317", "Paragraph 185",
                           "Background color 318", "Background image.. 731", "Background reset 734"}));
    // Every enabled entry reaches a handler; the rest wait, visibly disabled.
    std::function<void(QMenu*)> check = [&](QMenu* m) {
        // Submenus are searched by calling the function again, which is why it is a std::function
        // that the lambda can capture by reference. Ids from kFirstAttachment on are left out:
        // they depend on the note's attachments and are tested elsewhere.
        for (QAction* a : m->actions()) {
            if (a->menu()) {
                check(a->menu());
                continue;
            }
            if (a->isSeparator())
                continue;
            const unsigned id = CNoteMenu::IdOf(a);
            if (CNoteMenu::IsPending(id)) {
                EXPECT_FALSE(a->isEnabled()) << id;
            } else if (id < notecmd::kFirstAttachment) {
                EXPECT_TRUE(n->Handles(id)) << id;
            }
        }
    };
    check(menu);
    // The title menu is the same without the editing entries.
    QMenu* titleMenu = n->TitleBar()->PrepareTitleMenu();
    ASSERT_NE(titleMenu, nullptr);
    // The body menu's entries from "Title" through "Print note", separators included, make 15. The
    // 11 after them, from the separator before "Undo" on, are the editing part.
    EXPECT_EQ(titleMenu->actions().size(), 15);
}

// Two of the four are attachments and two are links. Each group counts from its own first id,
// 62000 and 63000, in the order they were added. Files appear by name without their folder, while
// addresses and windows appear as stored.
TEST_F(NoteWindowTest, MenuPreparationFollowsTheNote) {
    db->AttachFileToNote(nid, CNotesDatabase::kAttachedFile, "C:\\docs\\plan.txt");
    db->AttachFileToNote(nid, CNotesDatabase::kWebAddress, "www.example.com");
    db->AttachFileToNote(nid, CNotesDatabase::kAssociatedFile, "/home/ann/list.odt");
    db->AttachFileToNote(nid, CNotesDatabase::kAssociatedWindow, "Calculator");
    db->SetNoteAttribute(nid, attr::note::kPriority, 2);
    CNote* n = Open();
    QMenu* menu = n->PrepareBodyMenu();
    EXPECT_EQ(Entries(menu->actions()[CNoteMenu::kAttachesIndex]->menu()),
              (QStringList{"Show attach panel 719", "Attach file to note 720", "Add url to note 735", "-",
                           "plan.txt 62000", "www.example.com 62001"}));
    EXPECT_EQ(Entries(menu->actions()[CNoteMenu::kLinksIndex]->menu()),
              (QStringList{"Show attach panel 719", "Associate with files 727", "Associate with windows 765",
                           "-", "list.odt 63000", "Calculator 63001"}));
    EXPECT_TRUE(CNoteMenu::Find(menu, notecmd::kPriorityHigh)->isChecked());
    EXPECT_FALSE(CNoteMenu::Find(menu, notecmd::kPriorityNormal)->isChecked());
    EXPECT_FALSE(CNoteMenu::Find(menu, notecmd::kTitleOnly)->isChecked());
    // Editing entries follow the body's state.
    EXPECT_FALSE(CNoteMenu::Find(menu, bodycmd::kCopy)->isEnabled());
    n->Body()->insertPlainText(QStringLiteral("some text"));
    n->Body()->selectAll();
    // Entries are enabled when the menu is prepared, so a change in the body shows up only after
    // preparing it again.
    menu = n->PrepareBodyMenu();
    EXPECT_TRUE(CNoteMenu::Find(menu, bodycmd::kCopy)->isEnabled());
    EXPECT_TRUE(CNoteMenu::Find(menu, bodycmd::kUndo)->isEnabled());
    EXPECT_FALSE(CNoteMenu::Find(menu, bodycmd::kRedo)->isEnabled());
    // While the title is edited, its "Edit.." finishes the edit.
    n->TitleBar()->BeginTitleEdit();
    menu = n->PrepareBodyMenu();
    EXPECT_EQ(CNoteMenu::Find(menu, notecmd::kTitleEdit)->text(), QStringLiteral("Finish title edit"));
    EXPECT_EQ(n->TitleBar()->PrepareTitleMenu(), nullptr); // no title menu while editing
    // The same command starts the edit or, while one is running, finishes it.
    SendMessage(n, notecmd::kTitleEdit);
    EXPECT_FALSE(n->TitleBar()->Editing());
    EXPECT_EQ(CNoteMenu::Find(n->PrepareBodyMenu(), notecmd::kTitleEdit)->text(), QStringLiteral("Edit.."));

    // Opening from the menu: files by path, addresses as web addresses, windows not at all.
    CNoteMenu::Find(menu, notecmd::kFirstAttachment)->trigger();
    CNoteMenu::Find(menu, notecmd::kFirstAttachment + 1)->trigger();
    CNoteMenu::Find(menu, notecmd::kFirstLink + 1)->trigger();
    n->OpenAttachment(notecmd::kFirstAttachment + 7); // beyond the list: nothing
    EXPECT_EQ(shell.opened, (QStringList{"C:\\docs\\plan.txt", "http://www.example.com"}));
    // The title menu opens them the same way.
    QMenu* titleMenu = n->TitleBar()->PrepareTitleMenu();
    CNoteMenu::Find(titleMenu, notecmd::kFirstLink)->trigger();
    EXPECT_EQ(shell.opened.last(), QStringLiteral("/home/ann/list.odt"));
}

// A program named by a received note's attachment starts only after a "Yes";
// documents, addresses and the user's own notes open as they always have.
TEST_F(NoteWindowTest, AReceivedNoteAsksBeforeStartingAProgram) {
    const QString program = temp.Write(QStringLiteral("bin/tool"), "#!/bin/sh\n");
    // The execute permission is what sets this file apart from the plain document below it.
    ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString document = temp.Write(QStringLiteral("plan.txt"), "plan\n");
    struct Case {
        NoteOrigin origin;
        int type;
        QString name;
        std::optional<bool> answer; // the question's answer; none: no question expected
        QStringList started;
        QStringList opened;
    };
    // The recorder writes a start as the path, a line break and then the arguments, of which there
    // are none.
    const QString run = program + QLatin1Char('\n');
    const Case cases[] = {
        {NoteOrigin::Received, CNotesDatabase::kAttachedFile, program, false, {}, {}},
        {NoteOrigin::Received, CNotesDatabase::kAttachedFile, program, true, {run}, {}},
        {NoteOrigin::Received, CNotesDatabase::kAssociatedFile, program, false, {}, {}},
        {NoteOrigin::Local, CNotesDatabase::kAttachedFile, program, std::nullopt, {run}, {}},
        {NoteOrigin::Received, CNotesDatabase::kAttachedFile, document, std::nullopt, {}, {document}},
        {NoteOrigin::Received,
         CNotesDatabase::kWebAddress,
         QStringLiteral("www.example.com"),
         std::nullopt,
         {},
         {QStringLiteral("http://www.example.com")}},
    };
    for (const Case& c : cases) {
        // Just for the trace text, where -1 stands for a case without a question.
        const int answer = c.answer ? static_cast<int>(*c.answer) : -1;
        SCOPED_TRACE(
            (c.name + QStringLiteral(" origin %1 answer %2").arg(static_cast<int>(c.origin)).arg(answer))
                .toStdString());
        // The old window goes before nid is changed to the new note, and the recorders are emptied
        // so that each case sees its own results.
        note.reset();
        boxes.Clear();
        shell.started.clear();
        shell.opened.clear();
        nid = db->AddNote(2, 1, c.origin);
        db->AttachFileToNote(nid, c.type, c.name.toStdString());
        CNote* n = Open();
        // An answer is queued only where a question is expected, so none is left over for a later
        // case.
        if (c.answer)
            boxes.AddAnswer(*c.answer);
        // Associated files are listed among the links, the other types here among the attachments;
        // the note has a single entry, so it is the first of its range.
        const unsigned first =
            c.type == CNotesDatabase::kAssociatedFile ? notecmd::kFirstLink : notecmd::kFirstAttachment;
        n->OpenAttachment(first);
        EXPECT_EQ(shell.started, c.started);
        EXPECT_EQ(shell.opened, c.opened);
        // For local notes, documents and addresses, opening must not bring up any box.
        if (!c.answer) {
            EXPECT_TRUE(boxes.Shown().isEmpty());
            continue;
        }
        ASSERT_EQ(boxes.Shown().size(), 1);
        const ScriptedMessages::Box asked = boxes.Shown()[0];
        EXPECT_EQ(asked.kind, ScriptedMessages::Kind::Question);
        EXPECT_EQ(asked.title, QStringLiteral("Warning"));
        EXPECT_EQ(asked.text, QStringLiteral("This note came from another computer.\nDo you want to run the "
                                             "program '%1'?")
                                  .arg(program));
        EXPECT_EQ(asked.icon, picture::kQuestion);
    }
}

TEST_F(NoteWindowTest, NoAttachmentsMeansNoSeparatorAndLockedNotesGetTheUnlockMenu) {
    CNote* n = Open();
    QMenu* menu = n->PrepareBodyMenu();
    // The three fixed entries alone; a separator follows them only when there is something to
    // list.
    EXPECT_EQ(menu->actions()[CNoteMenu::kAttachesIndex]->menu()->actions().size(), 3);
    note.reset();
    // Locks the note. It then offers no body menu at all, and the title menu shrinks to the one
    // entry that unlocks it.
    db->SetNoteAttribute(nid, attr::note::kIsEdit, 0);
    n = Open();
    EXPECT_EQ(n->PrepareBodyMenu(), nullptr);
    QMenu* locked = n->TitleBar()->PrepareTitleMenu();
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(Entries(locked), QStringList{"Unlock 339"});
}

TEST_F(NoteWindowTest, DeleteAsksAndShowsTheNoteAgainOnNo) {
    db->SetNoteAttribute(nid, attr::note::kPriority, 2);
    CNote* n = Open();
    ScriptedDialogs dialogs;
    QString text;
    bool wasHidden = false;
    QString defaultButton;
    // Runs while the dialog is open, which is the one time to see that the note is hidden and
    // counts as having a modal dialog.
    dialogs.answer = [&](QDialog& d) {
        text = static_cast<CDeleteNote&>(d).Text();
        wasHidden = !n->isVisible();
        for (QPushButton* b : d.findChildren<QPushButton*>())
            if (b->isDefault())
                defaultButton = b->text();
        EXPECT_TRUE(n->ModalOpen());
        return int{QDialog::Rejected};
    };
    SendMessage(n, notecmd::kDeleteNote);
    EXPECT_TRUE(wasHidden);
    // With "No" as the default, a careless Enter keeps the note.
    EXPECT_EQ(defaultButton, QStringLiteral("No"));
    EXPECT_TRUE(text.startsWith(QStringLiteral("user: guest\ngroup: main\ncreated: ")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("\npriority: High\ntitle: Shopping")));
    EXPECT_TRUE(n->isVisible());
    // The hiding during the question was temporary and must not have been stored, or the note
    // would stay hidden at the next start.
    EXPECT_EQ(db->GetNoteAttributeInt(nid, attr::note::kIsHidden), 0);
    EXPECT_FALSE(n->ModalOpen());
    // Lets a wrongly posted delete message arrive before the list is checked for being empty.
    QCoreApplication::processEvents();
    EXPECT_TRUE(tray.received.empty());

    dialogs.answer = [](QDialog&) { return int{QDialog::Accepted}; };
    SendMessage(n, notecmd::kDeleteNote);
    QCoreApplication::processEvents();
    ASSERT_EQ(tray.received.size(), 1u);
    EXPECT_EQ(tray.received[0].first, tray::kMsgDeleteNote);
    // The note does not delete itself; it sends its own address to the tray.
    EXPECT_EQ(reinterpret_cast<const CNote*>(tray.received[0].second), n);
    // An unknown priority gives an empty text here, unlike NotePrinter::PriorityName(), which
    // returns "7" unchanged.
    EXPECT_EQ(CDeleteNote::PriorityName(QStringLiteral("7")), QString());
}

TEST_F(NoteWindowTest, TitleOnlyAndBackKeepTheStoredHeight) {
    CNote* n = Open();
    const QRect full = n->geometry();
    SendMessage(n, notecmd::kTitleOnly);
    EXPECT_FALSE(n->BodyShown());
    EXPECT_EQ(n->height(), 31);
    // Equal minimum and maximum heights keep the user from dragging the title bar taller.
    EXPECT_EQ(n->minimumHeight(), 31);
    EXPECT_EQ(n->maximumHeight(), 31);
    EXPECT_FALSE(n->Body()->isVisible());
    // The record keeps the full height of 180 while the window is 31 high. Storing 31 would leave
    // nothing to go back to when the body returns.
    EXPECT_EQ(db->GetNoteAttributeInt(nid, attr::note::kHeight), 180);
    EXPECT_EQ(db->GetNoteAttributeInt(nid, attr::note::kIsBody), 0);
    EXPECT_TRUE(CNoteMenu::Find(n->PrepareBodyMenu(), notecmd::kTitleOnly)->isChecked());
    SendMessage(n, notecmd::kTitleOnly);
    EXPECT_EQ(n->geometry(), full);
    EXPECT_EQ(db->GetNoteAttributeInt(nid, attr::note::kHeight), 180);
    // A full note's body starts 16 pixels down whatever titleHeight says; the bar keeps its height.
    EXPECT_EQ(n->BodyRect().top(), 16);
    // A double click on the title does the same; on a locked note, nothing.
    QTest::mouseDClick(n->TitleBar(), Qt::LeftButton, {}, QPoint(60, 8));
    EXPECT_FALSE(n->BodyShown());
    note.reset();
    db->SetNoteAttribute(nid, attr::note::kIsEdit, 0);
    // The double click above stored the body as hidden; it is put back so that the locked note
    // starts with its body shown.
    db->SetNoteAttribute(nid, attr::note::kIsBody, 1);
    n = Open();
    EXPECT_TRUE(n->BodyShown());
    QTest::mouseDClick(n->TitleBar(), Qt::LeftButton, {}, QPoint(60, 8));
    SendMessage(n, notecmd::kTitleOnly);
    EXPECT_TRUE(n->BodyShown());
}

TEST_F(NoteWindowTest, MoveRuleAtStartAndWhenTheBodyComesBack) {
    db->SetNoteAttribute(nid, attr::note::kXPos, -50);
    CNote* n = Open();
    // With move on, the note is pulled to the desktop's left edge and the record follows, so the
    // next start finds a position that is already valid.
    EXPECT_EQ(n->x(), NoteGeometry::CurrentDesktopArea().x());
    EXPECT_EQ(db->GetNoteAttributeInt(nid, attr::note::kXPos), n->x());
    note.reset();
    db->SetProperty(attr::prop::kMove, 0);
    db->SetNoteAttribute(nid, attr::note::kXPos, -50);
    n = Open();
    // With move off, the same position is kept, both on screen and in the record.
    EXPECT_EQ(n->x(), -50);
    EXPECT_EQ(db->GetNoteAttributeInt(nid, attr::note::kXPos), -50);
    // A title-only note far off every screen still comes into view when move is on.
    note.reset();
    db->SetProperty(attr::prop::kMove, 1);
    db->SetNoteAttribute(nid, attr::note::kXPos, 50000);
    db->SetNoteAttribute(nid, attr::note::kIsBody, 0);
    n = Open();
    EXPECT_TRUE(NoteGeometry::CurrentDesktopArea().contains(n->geometry()));
}

TEST_F(NoteWindowTest, PriorityLevelsAndPictures) {
    CNote* n = Open();
    struct Case {
        unsigned command;
        int priority;
        WindowLevel level;
        int picture;
    } cases[] = {{notecmd::kPriorityHigh, 2, WindowLevel::Above, 56},
                 {notecmd::kPriorityLow, 0, WindowLevel::Below, 55},
                 {notecmd::kPriorityNormal, 1, WindowLevel::Normal, 54}};
    // Taken once before the loop: the commands must act on this window and not replace it, or the
    // levels would be recorded for another handle.
    QWindow* handle = n->windowHandle();
    for (const Case& c : cases) {
        SendMessage(n, c.command);
        EXPECT_EQ(db->GetNoteAttributeInt(nid, attr::note::kPriority), c.priority);
        EXPECT_EQ(desktop.LevelOf(handle), c.level);
        EXPECT_EQ(n->TitleBar()->hideButton->Picture(), c.picture);
        EXPECT_TRUE(n->TitleBar()->InfoTip().contains(
            QStringLiteral("priority: %1").arg(CDeleteNote::PriorityName(QString::number(c.priority)))));
    }
    // Hidden and shown again: the level is applied again on the same window.
    SendMessage(n, notecmd::kPriorityLow);
    n->ShowNote(false);
    // The level is spoiled while the note is hidden. Otherwise the value left from the command
    // would pass for one applied again by ShowNote().
    desktop.SetWindowLevel(handle, WindowLevel::Normal);
    n->ShowNote(true);
    EXPECT_EQ(n->windowHandle(), handle);
    EXPECT_EQ(desktop.LevelOf(handle), WindowLevel::Below);
}

TEST_F(NoteWindowTest, BorderChangeWaitsForTheNextStart) {
    CNote* n = Open();
    const int frameBefore = n->Body()->frameWidth();
    SendMessage(n, notecmd::kBorderThick);
    EXPECT_EQ(db->GetNoteAttributeInt(nid, attr::note::kBorder), 3);
    ASSERT_EQ(boxes.Shown().size(), 1);
    EXPECT_EQ(boxes.Shown()[0].title, QStringLiteral("Warning"));
    EXPECT_EQ(boxes.Shown()[0].text,
              QStringLiteral("Note's border look will be changed on the next program start!"));
    EXPECT_EQ(boxes.Shown()[0].icon, 205);
    // The new width is stored but not used yet. The note built below reads it from the record,
    // just as one would after a restart.
    EXPECT_EQ(n->Body()->frameWidth(), frameBefore);
    note.reset();
    n = Open();
    EXPECT_NE(n->Body()->frameWidth(), frameBefore);
}

TEST_F(NoteWindowTest, TransparencyDialogPreviewsAndStores) {
    db->SetNoteAttribute(nid, attr::note::kAlpha, 150);
    CNote* n = Open();
    ScriptedDialogs dialogs;
    int startLevel = -1;
    qreal preview = 0;
    dialogs.answer = [&](QDialog& d) {
        auto& t = static_cast<CTransparency&>(d);
        // The slider shows the level, not the alpha: 255 - 150 = 105.
        startLevel = t.Slider()->value();
        t.CheckBox()->setChecked(true);
        t.Slider()->setValue(200);
        // Read while the dialog is still open, so it sees the preview and not the stored result.
        // Level 200 is alpha 55, an opacity of about 0.22.
        preview = n->windowOpacity();
        return int{QDialog::Accepted};
    };
    SendMessage(n, notecmd::kTransparency);
    EXPECT_EQ(startLevel, 105);
    EXPECT_NEAR(preview, 55 / 255.0, 0.01);
    EXPECT_EQ(db->GetNoteAttributeInt(nid, attr::note::kAlpha), 55);
    EXPECT_EQ(db->GetNoteAttributeInt(nid, attr::note::kIsTrans), 1);
    EXPECT_NEAR(n->windowOpacity(), 55 / 255.0, 0.01);
    // The body's focus makes it opaque for editing.
    n->BodyFocusChanged(true);
    EXPECT_DOUBLE_EQ(n->windowOpacity(), 1.0);
    // Focus is given up again so that the second dialog starts from the translucent state.
    n->BodyFocusChanged(false);

    // Cancel: the preview goes, the record stays.
    dialogs.answer = [&](QDialog& d) {
        static_cast<CTransparency&>(d).CheckBox()->setChecked(false);
        preview = n->windowOpacity();
        return int{QDialog::Rejected};
    };
    SendMessage(n, notecmd::kTransparency);
    EXPECT_DOUBLE_EQ(preview, 1.0);
    EXPECT_EQ(db->GetNoteAttributeInt(nid, attr::note::kIsTrans), 1);
    // After Cancel the opacity comes from the record again, in which transparency is still on with
    // alpha 55.
    EXPECT_NEAR(n->windowOpacity(), 55 / 255.0, 0.01);
}

TEST_F(NoteWindowTest, SizeCommands) {
    db->SetProperty(attr::prop::kMinWidth, 100);
    db->SetProperty(attr::prop::kMinHeight, 50);
    CNote* n = Open();
    ScriptedDialogs dialogs;
    // The dialog must open with the note's present size of 240 by 180; the new values then go to
    // both window and record, while the position stays.
    dialogs.answer = [](QDialog& d) {
        auto& s = static_cast<CSetSize&>(d);
        EXPECT_EQ(s.Width(), 240);
        EXPECT_EQ(s.Height(), 180);
        s.SetValues(300, 200);
        return int{QDialog::Accepted};
    };
    SendMessage(n, notecmd::kSetSize);
    EXPECT_EQ(n->size(), QSize(300, 200));
    EXPECT_EQ(db->GetNoteAttributeInt(nid, attr::note::kWidth), 300);
    EXPECT_EQ(db->GetNoteAttributeInt(nid, attr::note::kHeight), 200);
    EXPECT_EQ(n->pos(), QPoint(100, 80));

    n->TitleBar()->SetText(QStringLiteral("A")); // needs less than minWidth
    SendMessage(n, notecmd::kFitTitle);
    // The note was 300 wide. It shrinks, but to the minimum width and not to the smaller width the
    // single letter needs.
    EXPECT_EQ(n->width(), 100);
    SendMessage(n, notecmd::kMinSize);
    EXPECT_EQ(n->size(), QSize(100, 50));
    SendMessage(n, notecmd::kMaxSize);
    EXPECT_EQ(n->geometry(), NoteGeometry::CurrentDesktopArea());
    n->Body()->setPlainText(QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8"));
    // Starts from the smallest size so that FitBody has to grow the note from 50.
    SendMessage(n, notecmd::kMinSize);
    SendMessage(n, notecmd::kFitBody);
    EXPECT_GT(n->height(), 100);
    EXPECT_LE(n->geometry().bottom(), NoteGeometry::CurrentDesktopArea().bottom());

    // Lines in a larger font than the body font's, and paragraph spacing, still fit: nothing scrolls.
    n->Body()->setHtml(QStringLiteral("<p style='font-size:28pt'>big</p><p style='font-size:28pt'>big</p>"
                                      "<p style='margin-top:30px'>spaced</p><p>last</p>"));
    SendMessage(n, notecmd::kMinSize);
    SendMessage(n, notecmd::kFitBody);
    // Lets the resize reach the body and its scroll bar before the range is read; a maximum of 0
    // means the whole text fits.
    QApplication::processEvents();
    EXPECT_EQ(n->Body()->verticalScrollBar()->maximum(), 0);
}

TEST_F(NoteWindowTest, TitleEditKeepsTheTextOnEnterOrEscape) {
    CNote* n = Open();
    CTitle* title = n->TitleBar();
    // Escape does not discard the text here; both keys store it. The key number is part of the
    // text, so the second pass cannot succeed on what the first one left.
    for (int key : {Qt::Key_Return, Qt::Key_Escape}) {
        SendMessage(n, notecmd::kTitleEdit);
        ASSERT_TRUE(title->Editing());
        EXPECT_FALSE(title->finishEditButton->isHidden());
        QLineEdit* edit = title->Editor()->Edit();
        EXPECT_EQ(edit->objectName(), QStringLiteral("480"));
        edit->setText(QStringLiteral("typed %1").arg(key));
        QTest::keyClick(edit, static_cast<Qt::Key>(key));
        EXPECT_FALSE(title->Editing());
        EXPECT_TRUE(title->finishEditButton->isHidden());
        EXPECT_EQ(db->GetNoteAttribute(nid, attr::note::kTitle),
                  QStringLiteral("typed %1").arg(key).toStdString());
        EXPECT_TRUE(title->InfoTip().contains(QStringLiteral("title: typed %1").arg(key)));
    }
    // Another command of the note finishes the edit first.
    SendMessage(n, notecmd::kTitleEdit);
    title->Editor()->Edit()->setText(QStringLiteral("finished by a command"));
    // A command that has nothing to do with the title still ends the edit and stores the text, so
    // no typed text is lost.
    SendMessage(n, notecmd::kPriorityHigh);
    EXPECT_EQ(db->GetNoteAttribute(nid, attr::note::kTitle), "finished by a command");
}

TEST_F(NoteWindowTest, TitleColoursGoThroughModalDialogs) {
    CNote* n = Open();
    ScriptedColors colors;
    colors.next = QColor(0x12, 0x34, 0x56);
    SendMessage(n, notecmd::kTitleBackColor);
    // The stored number has red in the lowest byte and blue in the highest: 0x12, 0x34, 0x56
    // become 0x563412. QColor's own order would give 0x123456.
    EXPECT_EQ(db->GetNoteAttributeUnsigned(nid, attr::note::kTitleBackColor), 0x563412u);
    EXPECT_EQ(n->TitleBar()->BackColor(), QColor(0x12, 0x34, 0x56));
    EXPECT_FALSE(n->ModalOpen());
    colors.next.reset(); // Cancel changes nothing
    SendMessage(n, notecmd::kTitleFontColor);
    // The dialog was opened with the current text colour, although nothing was chosen in it.
    EXPECT_EQ(colors.asked, n->TitleBar()->TextColor());
    EXPECT_EQ(db->GetNoteAttributeUnsigned(nid, attr::note::kTitleBackColor), 0x563412u);
}

TEST_F(NoteWindowTest, TitleFontIsStoredAsAFontRecord) {
    CNote* n = Open();
    ScriptedColors dialogs;
    QFont chosen(QStringLiteral("DejaVu Serif"));
    chosen.setPointSize(14);
    chosen.setBold(true);
    dialogs.nextFont = chosen;
    SendMessage(n, notecmd::kTitleFont);
    const FontRecord stored = db->GetNoteAttributeFont(nid, attr::note::kTitleFontType);
    EXPECT_EQ(stored.FaceName(), "DejaVu Serif");
    EXPECT_EQ(stored.Weight(), 700);
    // The size passes through a pixel height and comes back whole: 14 points are -19 at 96 dpi,
    // that is 285 twips or 14.25 points, shown as 14.
    EXPECT_EQ(n->TitleBar()->TitleFont().pointSize(), 14);
    EXPECT_FALSE(n->ModalOpen());
}

TEST_F(NoteWindowTest, TranslucentNoteIsOpaqueUnderTheMouse) {
    db->SetNoteAttribute(nid, attr::note::kIsTrans, 1);
    db->SetNoteAttribute(nid, attr::note::kAlpha, 100);
    CNote* n = Open();
    EXPECT_NEAR(n->windowOpacity(), 100 / 255.0, 0.01);
    QCursor::setPos(n->geometry().center());
    // Some platforms ignore setPos(); the hover state could not be tested there, so the test is
    // skipped rather than failed.
    if (QCursor::pos() != n->geometry().center())
        GTEST_SKIP() << "this platform does not move the cursor";
    // Called directly so that the test does not have to wait for the timer.
    n->HoverCheck(); // what timer 1 does every second
    EXPECT_DOUBLE_EQ(n->windowOpacity(), 1.0);
    EXPECT_TRUE(n->HoverOpaque());
    QCursor::setPos(n->geometry().bottomRight() + QPoint(50, 50));
    n->HoverCheck();
    EXPECT_FALSE(n->HoverOpaque());
    EXPECT_NEAR(n->windowOpacity(), 100 / 255.0, 0.01);
}

TEST_F(NoteWindowTest, DraggingTheTitleNeedsNoModifier) {
    CNote* n = Open();
    const QPoint start = n->pos();
    // First with Ctrl held, which must leave the note where it is; then the same movement without
    // a modifier, which must move it.
    QTest::mousePress(n->TitleBar(), Qt::LeftButton, Qt::ControlModifier, QPoint(40, 8));
    // Built by hand because the drag depends on the left button being held during the move, and
    // QTest::mouseMove() takes neither buttons nor modifiers.
    QMouseEvent move(QEvent::MouseMove, QPointF(90, 30), n->TitleBar()->mapToGlobal(QPointF(90, 30)),
                     Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(n->TitleBar(), &move);
    QTest::mouseRelease(n->TitleBar(), Qt::LeftButton, Qt::ControlModifier, QPoint(90, 30));
    EXPECT_EQ(n->pos(), start);
    QTest::mousePress(n->TitleBar(), Qt::LeftButton, {}, QPoint(40, 8));
    QMouseEvent drag(QEvent::MouseMove, QPointF(90, 30), n->TitleBar()->mapToGlobal(QPointF(90, 30)),
                     Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(n->TitleBar(), &drag);
    QTest::mouseRelease(n->TitleBar(), Qt::LeftButton, {}, QPoint(90, 30));
    EXPECT_NE(n->pos(), start);
}

TEST_F(NoteWindowTest, ExpiryButtonWorksOnLockedNotesAndTheInfoTipDescribesTheNote) {
    db->SetNoteAttribute(nid, attr::note::kExpireTime, 2000000000);
    // The note is locked, yet the expiry button still works: a click clears the stored time and
    // hides the button.
    db->SetNoteAttribute(nid, attr::note::kIsEdit, 0);
    CNote* n = Open();
    CTitle* title = n->TitleBar();
    EXPECT_FALSE(title->expiryButton->isHidden());
    title->expiryButton->click();
    EXPECT_TRUE(title->expiryButton->isHidden());
    EXPECT_EQ(db->GetNoteAttributeInt(nid, attr::note::kExpireTime), 0);
    const QString tip = title->InfoTip();
    // The tooltip wraps the plain text of InfoTip() in markup with a fixed width, so the contents
    // are compared through InfoTip().
    EXPECT_TRUE(title->toolTip().contains(QStringLiteral("width=\"300\"")));
    EXPECT_TRUE(tip.startsWith(QStringLiteral("user: guest\ngroup: main\ncreated: "))) << tip.toStdString();
    EXPECT_TRUE(tip.endsWith(QStringLiteral("\npriority: High\ntitle: Shopping\nnext alarm: NOT ACTIVATED")));
    EXPECT_EQ(n->CreatedText().size(), 25);
}

} // namespace
