// The body control: loading and storing, typing format, commands and links.
#include "richtext/RtfTestUtil.h"

#include "notes/BodyCommands.h"
#include "notes/BodyDialogs.h"
#include "notes/CBody.h"
#include "notes/CParagraph.h"
#include "notes/IBodyOwner.h"
#include "notes/NoteColor.h"
#include "platform/RecordingShellOpen.h"
#include "platform/Services.h"
#include "richtext/LogFont.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"
#include "support/TempFolder.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextList>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

using zarpine::BodyDialogs;
using zarpine::CBody;
using zarpine::CDib;
using zarpine::CParagraph;
using zarpine::FontRecord;
using zarpine::LogFont;
namespace bodycmd = zarpine::bodycmd;

namespace {

// Stands in for the note window that owns a body. Setters keep the new value and also add their
// name to calls, so a test can check both the result and the exact order of calls. The getters
// hand the stored values back, so a font or colour set by one command is what the body sees at the
// next.
class FakeOwner : public zarpine::IBodyOwner {
public:
    QWidget* NoteWindow() override { return nullptr; }
    bool IsClosing() const override { return closing; }
    void BeginModal() override { calls << QStringLiteral("BeginModal"); }
    void EndModal() override { calls << QStringLiteral("EndModal"); }
    FontRecord BodyFont() const override { return bodyFont; }
    std::uint32_t BodyFontColor() const override { return bodyFontColor; }
    std::uint32_t BodyBackColor() const override { return bodyBackColor; }
    void SetBodyFont(const FontRecord& font) override {
        bodyFont = font;
        calls << QStringLiteral("SetBodyFont");
    }
    void SetBodyFontColor(std::uint32_t color) override {
        bodyFontColor = color;
        calls << QStringLiteral("SetBodyFontColor");
    }
    void SetBodyBackColor(std::uint32_t color) override {
        bodyBackColor = color;
        calls << QStringLiteral("SetBodyBackColor");
    }
    void SetImagePath(const QString& path) override {
        imagePath = path;
        calls << QStringLiteral("SetImagePath");
    }
    void SetPicture(const CDib& dib) override {
        picture = dib;
        calls << QStringLiteral("SetPicture");
    }
    void RepaintNote() override { calls << QStringLiteral("RepaintNote"); }
    // Counted instead of being added to calls, because typing repaints too and the tests that
    // compare the whole list would otherwise depend on how often that happens.
    void RepaintBodyArea() override { ++bodyRepaints; }
    void FinishTitleEdit() override { calls << QStringLiteral("FinishTitleEdit"); }
    void ShowBodyForEditing() override { calls << QStringLiteral("ShowBodyForEditing"); }
    // The flag only ever goes to true here, so a test that expects false has to look before its
    // first edit.
    void BodyTextChanged() override { modified = true; }
    void BodyFocusChanged(bool) override {}
    void BodyLeftButtonDown() override { calls << QStringLiteral("BodyLeftButtonDown"); }
    void BodyContextMenu(const QPoint&) override { calls << QStringLiteral("BodyContextMenu"); }

    bool closing = false;
    // FontRecord is filled through setters, so a lambda called on the spot builds the starting
    // value. Face, weight and size all differ from the bold 10 point Arial of kBoldRed, so a test
    // can tell which of the two a character took.
    FontRecord bodyFont = [] {
        FontRecord f;
        f.SetHeight(-16); // 12 points at 96 dpi
        f.SetWeight(400);
        f.SetFaceName("Body Face");
        return f;
    }();
    // Colours are held with red in the lowest byte: 0x00112233 is red 0x33, green 0x22, blue 0x11.
    std::uint32_t bodyFontColor = 0x00112233;
    std::uint32_t bodyBackColor = 0x0080FFFF;
    QString imagePath = QStringLiteral("old.jpg");
    CDib picture;
    QStringList calls;
    int bodyRepaints = 0;
    bool modified = false;
};

// Answers each dialog at once with a value set beforehand and remembers what the dialog was opened
// with. An empty optional stands for Cancel. Without this the commands would wait for a user.
class ScriptedDialogs : public BodyDialogs {
public:
    std::optional<QFont> ChooseFont(QWidget*, const QFont& initial) override {
        shownFont = initial;
        return font;
    }
    std::optional<QColor> ChooseColor(QWidget*, const QColor& initial) override {
        shownColor = initial;
        return color;
    }
    QString ChooseOpenFile(QWidget*, const QString& filter) override {
        shownFilter = filter;
        return file;
    }
    bool RunParagraph(CParagraph& dialog) override {
        // The boxes are found by object name, which is the control's number as text: 949 holds the
        // alignment and 943 the line spacing. findChild gives null for an unknown name, so
        // renaming a box in the dialog crashes here.
        shownAlignment = dialog.findChild<QComboBox*>(QStringLiteral("949"))->currentIndex();
        shownSpacing = dialog.findChild<QComboBox*>(QStringLiteral("943"))->currentIndex();
        // Runs after the indexes are read, so shownAlignment and shownSpacing hold what the dialog
        // started with, not what the script picks. Calling an empty std::function would throw,
        // hence the test.
        if (paragraph)
            paragraph(dialog);
        // True acts as OK and false as Cancel. A script may change the boxes, but its choice
        // counts only when the test also sets paragraphOk.
        return paragraphOk;
    }

    std::optional<QFont> font;
    std::optional<QColor> color;
    QString file;
    std::function<void(CParagraph&)> paragraph;
    bool paragraphOk = false;
    QFont shownFont;
    QColor shownColor;
    QString shownFilter;
    // A combo box reports -1 when no item is chosen, which is a real result for a justified
    // paragraph. Starting at -2 keeps "dialog not opened" apart from that.
    int shownAlignment = -2;
    int shownSpacing = -2;
};

// Puts a body between the fake owner, the scripted dialogs and a recorder for opened addresses.
// The dialogs and the recorder are installed globally, so the previous ones are kept and put back
// after each test.
class BodyTest : public ::testing::Test {
protected:
    BodyTest() : body(owner) {
        previousDialogs = BodyDialogs::Install(&dialogs);
        previousShell = zarpine::Services::SetShellOpen(&shell);
        body.resize(400, 300);
        // Takes the owner's body font as the typing format. A test that changes owner.bodyFont
        // later has to call this again.
        body.SetTypingFormat();
    }
    // Restoring happens in the destructor body, while dialogs and shell still exist. Left
    // installed, the global pointers would outlive them and the next test would call into
    // destroyed objects.
    ~BodyTest() override {
        BodyDialogs::Install(previousDialogs);
        zarpine::Services::SetShellOpen(previousShell);
    }

    // Sends one key press per UTF-16 unit and no release. With key 0 the character's own code is
    // the key, so 'x' arrives as 0x78 and not as Qt::Key_X, which is 0x58. To trigger a shortcut,
    // pass the Qt key as well, as the Ctrl+Z presses do.
    void Type(const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier, int key = 0) {
        for (const QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, key != 0 ? key : ch.unicode(), modifiers, QString(ch));
            QApplication::sendEvent(&body, &press);
        }
    }

    // The caret ends up at end and the anchor at start; equal values give a bare caret.
    // textCursor() returns a copy, so nothing changes in the control until setTextCursor.
    void Select(int start, int end) {
        QTextCursor cursor = body.textCursor();
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        body.setTextCursor(cursor);
    }

    // A cursor reports the format of the character before it, so the character at position is read
    // from position + 1. The document must hold a character there.
    QTextCharFormat FormatOfChar(int position) {
        QTextCursor cursor(body.document());
        cursor.setPosition(position + 1);
        return cursor.charFormat();
    }

    // Members are built in this order and destroyed in reverse. The body is given the owner, so
    // the owner has to come first and go last.
    FakeOwner owner;
    ScriptedDialogs dialogs;
    zarpine::RecordingShellOpen shell;
    CBody body;
    BodyDialogs* previousDialogs = nullptr;
    zarpine::IShellOpen* previousShell = nullptr;
};

// The text is "Bold red plain": positions 0 to 7 are bold red, 8 is the space and 9 to 13 are
// "plain". The first space after \cf0 only ends the control word, the second one is text. \fs20
// counts half points, so the size is 10 points. Many tests rely on these positions.
const char kBoldRed[] = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl ;\\red255\\green0\\blue0;}"
                        "\\pard\\f0\\fs20\\b\\cf1 Bold red\\b0\\cf0  plain\\par}";

TEST_F(BodyTest, LoadsRtfAndShowsOtherBytesAsPlainText) {
    body.LoadBody(kBoldRed);
    EXPECT_EQ(QStringLiteral("Bold red plain"), body.toPlainText());
    EXPECT_FALSE(body.textCursor().hasSelection());
    EXPECT_EQ(0, body.textCursor().position());
    QApplication::processEvents(); // the links are shown afterwards; that is no change of the text
    EXPECT_FALSE(body.document()->isModified());
    EXPECT_FALSE(owner.modified);
    EXPECT_FALSE(body.document()->isUndoAvailable());

    // Without an RTF header the bytes are read as UTF-8 text: the control word stays visible as
    // typed and \xc3\xa9 becomes one character.
    body.LoadBody("Just text, {\\b not} RTF \xc3\xa9");
    EXPECT_EQ(QStringLiteral("Just text, {\\b not} RTF \u00e9"), body.toPlainText());
}

// Whatever was selected or scrolled to before, a loaded body shows its start with the caret there.
TEST_F(BodyTest, LoadedBodyStartsAtTheTop) {
    std::string lines;
    for (int i = 0; i < 200; ++i)
        lines += "line " + std::to_string(i) + "\n";
    // RTF ignores bare line breaks, so the first body is one long paragraph while the second has a
    // paragraph for each line. Both the RTF and the plain text way of loading are covered.
    const std::string bodies[] = {"{\\rtf1 " + lines + "\\par}", lines};
    body.show();
    for (const std::string& loaded : bodies) {
        // Every round first loads the plain lines, so that there is text to select and enough of
        // it to scroll.
        body.LoadBody(lines);
        Select(300, 500);
        body.verticalScrollBar()->setValue(body.verticalScrollBar()->maximum());
        // If the view had not moved, the check for 0 at the end would pass without showing
        // anything.
        ASSERT_GT(body.verticalScrollBar()->value(), 0);
        body.LoadBody(loaded);
        // Work that the load has put off runs here, so a late scroll would be noticed as well.
        QApplication::processEvents();
        EXPECT_FALSE(body.textCursor().hasSelection());
        EXPECT_EQ(0, body.textCursor().position());
        EXPECT_EQ(0, body.verticalScrollBar()->value());
    }
}

// Compares descriptions of the two documents and not their RTF, so formatting lost on the way out
// or on the way in shows up.
TEST_F(BodyTest, StoredBodyKeepsItsFormatting) {
    body.LoadBody(kBoldRed);
    const std::string first = zarpine::test::DescribeDocument(*body.document());
    const std::string stored = body.StoreBody();
    // The second control shares the owner and so the same note font; only the stored bytes pass
    // between the two.
    CBody other(owner);
    other.LoadBody(stored);
    EXPECT_EQ(first, zarpine::test::DescribeDocument(*other.document()));
}

// The caret is at 0 after loading, with no text before it to continue. The character typed there
// must take the owner's font and colour, not the bold red of the text that follows.
TEST_F(BodyTest, TypingAtTheStartTakesTheBodyFontAndColour) {
    body.LoadBody(kBoldRed);
    Type(QStringLiteral("x"));
    const QTextCharFormat typed = FormatOfChar(0);
    EXPECT_EQ(QStringLiteral("Body Face"), typed.fontFamilies().toStringList().value(0));
    EXPECT_EQ(QFont::Normal, typed.fontWeight());
    EXPECT_EQ(zarpine::FromColorRef(owner.bodyFontColor), typed.foreground().color());
    EXPECT_DOUBLE_EQ(12.0, typed.fontPointSize());
    // At least one, because how many repaints a key press causes is not fixed.
    EXPECT_GE(owner.bodyRepaints, 1);
    EXPECT_TRUE(owner.modified);
}

TEST_F(BodyTest, TypingElsewhereContinuesTheTextBefore) {
    body.LoadBody(kBoldRed);
    Select(4, 4); // after "Bold"
    Type(QStringLiteral("y"));
    // The new character now sits at position 4. It must match the run before it in weight, colour,
    // face and size, and take nothing from the owner's font.
    const QTextCharFormat typed = FormatOfChar(4);
    EXPECT_EQ(QFont::Bold, typed.fontWeight());
    EXPECT_EQ(QColor(255, 0, 0), typed.foreground().color());
    EXPECT_EQ(QStringLiteral("Arial"), typed.fontFamilies().toStringList().value(0));
    EXPECT_DOUBLE_EQ(10.0, typed.fontPointSize());
}

// A font record holds whole pixels: 10 points come back as 195 twips at 96 dots per
// inch. Typed text shows at the size the stored body gives the text around it.
TEST_F(BodyTest, TypedTextTakesTheSizeOfTheStoredTextAroundIt) {
    for (const int points : {7, 8, 9, 10, 11, 12, 13, 14, 16, 20, 22, 26, 28, 36}) {
        // At 96 dots per inch 10 points are 13.33 pixels, kept as 13, which is 9.75 points; 11
        // points become 15 pixels, which is 11.25. Both must still show as the whole number, so
        // the error has to be taken out in either direction.
        owner.bodyFont.SetHeight(-static_cast<std::int32_t>(std::lround(points * body.DpiY() / 72.0)));
        body.LoadBody("");
        // The record was changed directly in the owner, so the body has to be told to take the new
        // font before anything is typed.
        body.SetTypingFormat();
        Type(QStringLiteral("abc"));
        // Loading its own stored text gives the characters the size written in the RTF. Text typed
        // next to them is then compared with that size.
        body.LoadBody(body.StoreBody());
        EXPECT_DOUBLE_EQ(points, FormatOfChar(1).fontPointSize()) << points;
        // The two insertions take different ways: at the start the body font applies, in the
        // middle the text before does. "abc" becomes "sabc" and then "sambc", so the new
        // characters are at 0 and 2.
        Select(0, 0);
        Type(QStringLiteral("s"));
        Select(2, 2);
        Type(QStringLiteral("m"));
        EXPECT_DOUBLE_EQ(points, FormatOfChar(0).fontPointSize()) << points << " at the start";
        EXPECT_DOUBLE_EQ(points, FormatOfChar(2).fontPointSize()) << points << " in the middle";
    }
}

TEST_F(BodyTest, RichEditKeysToggleEffectsAlignAndRedo) {
    body.LoadBody(kBoldRed); // "Bold red plain"
    // The press carries no text, so only the shortcut itself can change the document.
    const auto key = [this](int k) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::ControlModifier);
        QApplication::sendEvent(&body, &press);
    };
    // After the three keys "plain" is bold, italic and underlined. Position 8, the space just
    // before it, is the neighbour that must stay as it was.
    Select(9, 14); // "plain"
    key(Qt::Key_B);
    key(Qt::Key_I);
    key(Qt::Key_U);
    EXPECT_EQ(QFont::Bold, FormatOfChar(10).fontWeight());
    EXPECT_TRUE(FormatOfChar(10).fontItalic());
    EXPECT_TRUE(FormatOfChar(10).fontUnderline());
    EXPECT_FALSE(FormatOfChar(8).fontItalic()) << "outside the selection";
    key(Qt::Key_B);
    EXPECT_EQ(QFont::Normal, FormatOfChar(10).fontWeight()) << "a second Ctrl+B takes bold off";

    // At the caret the effect holds for what is typed next, against the text before it.
    Select(14, 14);
    // The character before the caret is underlined and italic. The first Ctrl+U turns the
    // underline off for the next typing and the second turns it on again, so the second key has to
    // go by the pending format and not by the text.
    key(Qt::Key_U);
    key(Qt::Key_U);
    key(Qt::Key_I);
    // Two characters are typed because the second must also keep the pending format, not just the
    // first.
    Type(QStringLiteral("zz"));
    EXPECT_EQ(QStringLiteral("Bold red plainzz"), body.toPlainText());
    EXPECT_FALSE(FormatOfChar(14).fontItalic()) << "Ctrl+I took italic off";
    EXPECT_TRUE(FormatOfChar(14).fontUnderline()) << "two Ctrl+U leave the underline";
    EXPECT_FALSE(FormatOfChar(15).fontItalic());

    // Left comes last because it is where the paragraph starts; only after centre and right does
    // it show that Ctrl+L did something.
    for (const auto& [k, alignment] :
         {std::pair{Qt::Key_E, Qt::AlignHCenter}, std::pair{Qt::Key_R, Qt::AlignRight},
          std::pair{Qt::Key_L, Qt::AlignLeft}}) {
        key(k);
        // The alignment value can carry vertical flags too, so only the horizontal part is
        // compared.
        EXPECT_EQ(alignment,
                  body.document()->firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask)
            << k;
    }

    Type(QStringLiteral("q"));
    // Undo has to remove the "q" first, otherwise the check after Ctrl+Y would hold without any
    // redo.
    body.undo();
    EXPECT_FALSE(body.toPlainText().endsWith(QLatin1Char('q')));
    key(Qt::Key_Y);
    EXPECT_TRUE(body.toPlainText().endsWith(QLatin1Char('q')));
}

// Ordinary characters typed at the start take the body font. A tab and a character made with AltGr
// do not go that way: they keep the bold of the text there, but still cause a repaint.
TEST_F(BodyTest, ControlAndAltGrCharactersLeaveTheTypingFormat) {
    struct Case {
        const char* what;
        QString text;
        Qt::KeyboardModifiers modifiers;
        int key;
    };
    const Case cases[] = {
        {"tab", QStringLiteral("\t"), Qt::NoModifier, Qt::Key_Tab},
        {"AltGr", QStringLiteral("@"), Qt::ControlModifier | Qt::AltModifier, Qt::Key_Q},
    };
    for (const Case& c : cases) {
        body.LoadBody(kBoldRed);
        // The counter runs on over the cases, so each one compares with its own starting value.
        const int repaints = owner.bodyRepaints;
        Type(c.text, c.modifiers, c.key);
        // Stops here if nothing was inserted: position 0 would then be the "B" of the loaded text,
        // which is bold anyway, and the next check would prove nothing.
        ASSERT_EQ(c.text, body.toPlainText().left(1)) << c.what;
        EXPECT_EQ(QFont::Bold, FormatOfChar(0).fontWeight()) << c.what; // not the body font
        EXPECT_GT(owner.bodyRepaints, repaints) << c.what;
    }
}

TEST_F(BodyTest, FontWithASelectionChangesOnlyTheSelection) {
    body.LoadBody(kBoldRed);
    Select(0, 4);
    QFont chosen(QStringLiteral("Chosen Face"));
    chosen.setPointSize(20);
    chosen.setItalic(true);
    dialogs.font = chosen;
    EXPECT_TRUE(body.HandleCommand(bodycmd::kFont));
    EXPECT_EQ(QStringLiteral("Arial"), dialogs.shownFont.families().value(0)); // started from the selection
    // The whole list is compared, so a SetBodyFont call would fail the test: with a selection the
    // note's own font is left alone.
    EXPECT_EQ((QStringList{"BeginModal", "EndModal"}), owner.calls);
    const QTextCharFormat changed = FormatOfChar(1);
    EXPECT_EQ(QStringLiteral("Chosen Face"), changed.fontFamilies().toStringList().value(0));
    EXPECT_TRUE(changed.fontItalic());
    EXPECT_EQ(QStringLiteral("Arial"), FormatOfChar(6).fontFamilies().toStringList().value(0));
    // Stored and loaded again, the selection keeps its font; the note's font is unchanged.
    CBody reopened(owner);
    reopened.SetTypingFormat();
    const std::string stored = body.StoreBody();
    reopened.LoadBody(stored);
    // Storing again must give exactly the same bytes, so a note does not change just by being
    // opened and saved.
    EXPECT_EQ(stored, reopened.StoreBody());
    // The first fragment is the run "Bold", the part that was given the chosen font.
    const QTextCharFormat kept = reopened.document()->firstBlock().begin().fragment().charFormat();
    EXPECT_EQ(QStringLiteral("Chosen Face"), kept.fontFamilies().toStringList().value(0));
    EXPECT_TRUE(kept.fontItalic());
    EXPECT_DOUBLE_EQ(20.0, kept.fontPointSize());
    EXPECT_EQ("Body Face", owner.bodyFont.FaceName());
}

// With only a caret the command is about the note: the chosen font goes to the owner through
// SetBodyFont.
TEST_F(BodyTest, FontWithoutASelectionBecomesTheBodyFont) {
    body.LoadBody(kBoldRed);
    Select(3, 3);
    QFont chosen(QStringLiteral("Chosen Face"));
    chosen.setPointSize(20);
    dialogs.font = chosen;
    body.HandleCommand(bodycmd::kFont);
    EXPECT_TRUE(owner.calls.contains(QStringLiteral("SetBodyFont")));
    EXPECT_EQ("Chosen Face", owner.bodyFont.FaceName());
    // The height is worked out with the body's own resolution, so the check also holds on screens
    // that are not at 96 dots per inch.
    EXPECT_EQ(LogFont::PointsToHeight(20, body.DpiY()), owner.bodyFont.Height());

    owner.calls.clear();
    dialogs.font.reset(); // Cancel changes nothing
    body.HandleCommand(bodycmd::kFont);
    EXPECT_EQ((QStringList{"BeginModal", "EndModal"}), owner.calls);
}

TEST_F(BodyTest, FontColourForASelectionOrForTheNote) {
    body.LoadBody(kBoldRed);
    Select(0, 4);
    dialogs.color = QColor(0, 0, 255);
    body.HandleCommand(bodycmd::kFontColor);
    // The dialog opens with the red of the selected text, not with the owner's font colour.
    EXPECT_EQ(QColor(255, 0, 0), dialogs.shownColor);
    EXPECT_EQ(QColor(0, 0, 255), FormatOfChar(0).foreground().color());
    EXPECT_FALSE(owner.calls.contains(QStringLiteral("SetBodyFontColor")));

    // A bare caret and the same blue answer: this time the colour goes to the owner and becomes
    // the note's.
    Select(9, 9);
    body.HandleCommand(bodycmd::kFontColor);
    EXPECT_TRUE(owner.calls.contains(QStringLiteral("SetBodyFontColor")));
    // Blue sits in the third byte, so QColor(0, 0, 255) is stored as 0x00FF0000.
    EXPECT_EQ(0x00FF0000u, owner.bodyFontColor);
}

TEST_F(BodyTest, BackgroundColourAndPicture) {
    dialogs.color = QColor(1, 2, 3);
    body.HandleCommand(bodycmd::kBackgroundColor);
    // Red 1 is the lowest byte, green 2 the next and blue 3 the third, which gives 0x00030201.
    EXPECT_EQ(0x00030201u, owner.bodyBackColor);

    zarpine::test::TempFolder folder;
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The picture is made by the program's own encoder, so no test file is needed. The extension
    // in capitals has to work as well as a small one.
    dialogs.file = folder.Write(QStringLiteral("pic.BMP"), CDib::EncodeBmp(image));
    owner.calls.clear();
    body.HandleCommand(bodycmd::kBackgroundImage);
    EXPECT_EQ(QStringLiteral("JPEG Files (*.jpg);;BMP Files (*.bmp)"), dialogs.shownFilter);
    EXPECT_TRUE(owner.picture.IsValid());
    EXPECT_EQ(dialogs.file, owner.imagePath);
    EXPECT_TRUE(owner.calls.contains(QStringLiteral("RepaintNote")));

    // A file that does not read keeps the picture shown but its name is stored.
    dialogs.file = folder.Write(QStringLiteral("broken.jpg"), "nothing");
    // Clears the calls of the good picture, so that a SetPicture found below could only come from
    // the broken file.
    owner.calls.clear();
    body.HandleCommand(bodycmd::kBackgroundImage);
    EXPECT_FALSE(owner.calls.contains(QStringLiteral("SetPicture")));
    EXPECT_EQ(dialogs.file, owner.imagePath);

    // Reset: no picture, no path, the colour stays.
    body.HandleCommand(bodycmd::kBackgroundReset);
    EXPECT_FALSE(owner.picture.IsValid());
    EXPECT_TRUE(owner.imagePath.isEmpty());
    EXPECT_EQ(0x00030201u, owner.bodyBackColor);
}

TEST_F(BodyTest, PasteKeepsPastedFormattingAndPlainPasteTakesTheBodyFont) {
    body.LoadBody("{\\rtf1 ab\\par}");
    Select(1, 1);
    // The clipboard takes ownership of this object in setMimeData, so the test must not delete it.
    auto* mime = new QMimeData;
    // Both forms are offered. The bold result shows that the HTML was used, as the plain form
    // carries no weight.
    mime->setHtml(QStringLiteral("<b>BOLD</b>"));
    mime->setText(QStringLiteral("BOLD"));
    QGuiApplication::clipboard()->setMimeData(mime);
    body.HandleCommand(bodycmd::kPaste);
    EXPECT_EQ(QStringLiteral("aBOLDb"), body.toPlainText());
    EXPECT_EQ(QFont::Bold, FormatOfChar(2).fontWeight());

    // The text around the caret is bold this time, so a normal weight afterwards proves that the
    // pasted text took the body font and did not follow its neighbours.
    body.LoadBody("{\\rtf1 {\\b ab}\\par}");
    Select(1, 1);
    QGuiApplication::clipboard()->setText(QStringLiteral("plain"));
    body.HandleCommand(bodycmd::kPastePlainText);
    EXPECT_EQ(QStringLiteral("aplainb"), body.toPlainText());
    EXPECT_EQ(QFont::Normal, FormatOfChar(2).fontWeight());
    EXPECT_EQ(QStringLiteral("Body Face"), FormatOfChar(2).fontFamilies().toStringList().value(0));
}

TEST_F(BodyTest, ImportedRtfKeepsItsFormattingAndTextTakesTheBodyFont) {
    body.LoadBody("{\\rtf1 ab\\par}");
    Select(1, 1);
    // The \par that ends the imported RTF must not split the paragraph: the result is "aitb" on
    // one line.
    body.ReplaceSelectionWithRtf("{\\rtf1 {\\i it}\\par}");
    EXPECT_EQ(QStringLiteral("aitb"), body.toPlainText());
    EXPECT_TRUE(FormatOfChar(1).fontItalic());
    // The raw source of an RTF file imported as text.
    body.ReplaceSelectionWithPlainText(QStringLiteral("{\\rtf1 x}"));
    EXPECT_EQ(QStringLiteral("ait{\\rtf1 x}b"), body.toPlainText());
    EXPECT_EQ(QStringLiteral("Body Face"), FormatOfChar(3).fontFamilies().toStringList().value(0));
    // Bytes without an RTF header are inserted as plain text, the same fallback that LoadBody has.
    body.ReplaceSelectionWithRtf("not rtf");
    EXPECT_EQ(QStringLiteral("ait{\\rtf1 x}not rtfb"), body.toPlainText());
}

TEST_F(BodyTest, EditingCommands) {
    body.LoadBody("{\\rtf1 hello world\\par}");
    // Six characters: "hello" and the space after it.
    Select(0, 6);
    body.HandleCommand(bodycmd::kDelete);
    EXPECT_EQ(QStringLiteral("world"), body.toPlainText());
    body.HandleCommand(bodycmd::kUndo);
    EXPECT_EQ(QStringLiteral("hello world"), body.toPlainText());
    body.HandleCommand(bodycmd::kRedo);
    EXPECT_EQ(QStringLiteral("world"), body.toPlainText());
    body.HandleCommand(bodycmd::kSelectAll);
    EXPECT_EQ(QStringLiteral("world"), body.textCursor().selectedText());
    body.HandleCommand(bodycmd::kCopy);
    EXPECT_EQ(QStringLiteral("world"), QGuiApplication::clipboard()->text());
    // Copy offers RTF next to the plain text, so formatting can be pasted into other programs.
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("text/rtf")));
    // An id the body does not know is reported as not handled.
    EXPECT_FALSE(body.HandleCommand(999));

    // Everything is still selected from kSelectAll, so Delete would empty the body. While the
    // owner is closing the command must change nothing.
    owner.closing = true;
    body.HandleCommand(bodycmd::kDelete);
    EXPECT_EQ(QStringLiteral("world"), body.toPlainText());
}

TEST_F(BodyTest, ParagraphDialogStartsFromTheParagraphAndWritesItsChoice) {
    // \sl300 with \slmult1 is a multiple of 240 per line: 300 / 240 = 1.25 lines, or 25
    // twentieths. The dialog has no item for that value and shows single spacing.
    body.LoadBody("{\\rtf1\\pard\\qj\\sl300\\slmult1 justified\\par second\\par}");
    // paragraphOk is still false, so this first run is a Cancel and only shows what the dialog
    // starts from.
    body.HandleCommand(bodycmd::kParagraph);
    EXPECT_EQ(-1, dialogs.shownAlignment);                // justified: no item
    EXPECT_EQ(CParagraph::kSingle, dialogs.shownSpacing); // 25 twentieths
    // An open title edit is finished before the modal dialog begins. The order matters and is
    // compared exactly.
    EXPECT_EQ((QStringList{"FinishTitleEdit", "BeginModal", "EndModal"}), owner.calls);

    dialogs.paragraphOk = true;
    dialogs.paragraph = [](CParagraph& dialog) {
        dialog.findChild<QComboBox*>(QStringLiteral("943"))->setCurrentIndex(CParagraph::kDouble);
        dialog.findChild<QComboBox*>(QStringLiteral("946"))->setCurrentIndex(CParagraph::kArabic);
        dialog.findChild<QComboBox*>(QStringLiteral("949"))->setCurrentIndex(2);
    };
    // "justified" takes positions 0 to 8, the paragraph break 9 and "second" 10 to 15. Both
    // paragraphs are selected only in part, yet the choice must apply to each as a whole.
    Select(2, 12); // both paragraphs
    body.HandleCommand(bodycmd::kParagraph);
    for (int i = 0; i < 2; ++i) {
        const QTextBlock block = body.document()->findBlockByNumber(i);
        EXPECT_EQ(Qt::AlignHCenter, block.blockFormat().alignment() & Qt::AlignHorizontal_Mask);
        // The line height is a percentage here, so double spacing is 200.
        EXPECT_DOUBLE_EQ(200.0, block.blockFormat().lineHeight());
        ASSERT_NE(nullptr, block.textList());
        EXPECT_EQ(QTextListFormat::ListDecimal, block.textList()->format().style());
    }
    const std::string rtf = body.StoreBody();
    EXPECT_NE(std::string::npos, rtf.find("\\pndec")) << rtf;
    EXPECT_NE(std::string::npos, rtf.find("\\qc\\fi-360\\li720\\sl480\\slmult1")) << rtf;
    // The number is also written out as text. The second paragraph must carry "2.", so both belong
    // to one list.
    EXPECT_NE(std::string::npos, rtf.find("{\\pntext\\f0 2.\\tab}")) << rtf;

    // With nothing selected at the very start the caret stays there.
    dialogs.paragraph = [](CParagraph& dialog) {
        dialog.findChild<QComboBox*>(QStringLiteral("946"))->setCurrentIndex(CParagraph::kNone);
    };
    // paragraphOk is still true from above, so this run is an OK that takes the numbering off the
    // first paragraph.
    Select(0, 0);
    body.HandleCommand(bodycmd::kParagraph);
    EXPECT_EQ(nullptr, body.document()->firstBlock().textList());
    EXPECT_EQ(0, body.textCursor().position());
}

TEST_F(BodyTest, TextStopsAtTheLimit) {
    // Ten characters too many, so loading has to cut the text.
    const std::string longText(CBody::kTextLimit + 10, 'a');
    body.LoadBody(longText);
    body.MakeWhole(); // shown in pieces until then
    // characterCount includes the closing paragraph mark, hence the minus one. Before MakeWhole
    // the breaks between the pieces would be counted as well.
    EXPECT_EQ(CBody::kTextLimit, body.document()->characterCount() - 1);
    body.moveCursor(QTextCursor::End);
    Type(QStringLiteral("b"));
    EXPECT_EQ(CBody::kTextLimit, body.document()->characterCount() - 1);
    EXPECT_FALSE(body.toPlainText().endsWith(QLatin1Char('b')));
    QGuiApplication::clipboard()->setText(QStringLiteral("more"));
    // Nothing is selected, so the paste frees no room and none of "more" may go in. At the start
    // this checks that the end is not pushed out either.
    Select(0, 0);
    body.HandleCommand(bodycmd::kPastePlainText);
    EXPECT_EQ(CBody::kTextLimit, body.document()->characterCount() - 1);
}

// A paragraph of more than 64 K characters is shown in pieces until the body
// is used, and is one paragraph again for everything that reads or changes it.
TEST_F(BodyTest, AVeryLongParagraphIsShownInPiecesAndStaysOneParagraph) {
    std::string words;
    while (words.size() < 150000)
        words += "word ";
    std::string emoji;
    // 40000 emoji make 80000 units, which is over the 64 K from which a paragraph is split. The
    // accents below reach the same length.
    for (int i = 0; i < 40000; ++i)
        emoji += "\xF0\x9F\x98\x80"; // two UTF-16 units each
    std::string accents;
    for (int i = 0; i < 40000; ++i)
        accents += "e\xCC\x81"; // e and a combining accent
    // Each case makes the split awkward in its own way: no spaces to break at, plain text,
    // paragraph and list formatting to carry over, and characters that must not be cut in two.
    const struct {
        const char* what;
        std::string body;
    } cases[] = {
        {"one run", "{\\rtf1 " + std::string(200000, 'x') + "\\par}"},
        {"words as plain text", words},
        {"a list item with indent and spacing between short paragraphs",
         "{\\rtf1 first\\par\\pard\\fi-360\\li720\\sb120\\sa240{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec}"
         "xx {\\b " +
             std::string(90000, 'y') + "} zz\\par\\pard last\\par}"},
        {"characters of two units", emoji},
        {"combining accents", accents},
    };
    body.show();
    for (const auto& c : cases) {
        // The reference is a bare document that never splits anything. It is read with the same
        // reader and limit, and falls back to plain text when the bytes are not RTF.
        QTextDocument expected;
        if (!zarpine::RtfReader::Read(c.body, expected, CBody::kTextLimit))
            expected.setPlainText(QString::fromStdString(c.body));
        body.LoadBody(c.body);
        expected.setDefaultFont(body.document()->defaultFont()); // the note's font is the writer's default
        expected.setIndentWidth(body.document()->indentWidth());
        const std::string expectedRtf = zarpine::RtfWriter::Write(expected);

        // Makes sure the text really is in pieces; otherwise the rest would pass without testing
        // the joining.
        EXPECT_GT(body.document()->blockCount(), expected.blockCount()) << c.what;
        for (QTextBlock block = body.document()->begin(); block.isValid(); block = block.next()) {
            const QString text = block.text();
            // A piece may not begin with the second half of a surrogate pair or with a combining
            // accent, because the character would then be drawn broken across two paragraphs.
            ASSERT_FALSE(!text.isEmpty() && (text.front().isLowSurrogate() || text.front().isMark()))
                << c.what;
        }
        EXPECT_FALSE(body.document()->isModified()) << c.what;
        // Storing gives the RTF of the unsplit document. EXPECT_TRUE is used so that a failure
        // does not print a text of this length.
        EXPECT_TRUE(body.StoreBody() == expectedRtf) << c.what;
        // After storing, the pieces are joined in the document itself. The joining may not mark
        // the text as modified or leave an undo step, since the user changed nothing.
        EXPECT_EQ(body.document()->blockCount(), expected.blockCount()) << c.what;
        EXPECT_FALSE(body.document()->isModified()) << c.what;
        EXPECT_FALSE(body.document()->isUndoAvailable()) << c.what;

        // Typed at the end, then undone: the pieces never come back as paragraphs.
        body.LoadBody(c.body);
        body.moveCursor(QTextCursor::End); // in the pieces: the key joins them first
        Type(QStringLiteral("!"));
        EXPECT_TRUE(body.toPlainText() == expected.toPlainText() + QStringLiteral("!")) << c.what;
        // Takes back the "!" only. If the joining were part of the undo history, this would bring
        // the pieces back and they would be stored as paragraphs.
        Type(QStringLiteral("z"), Qt::ControlModifier, Qt::Key_Z);
        EXPECT_TRUE(body.StoreBody() == expectedRtf) << c.what;

        // A change made past the control's own ways still lands in its place.
        body.LoadBody(c.body);
        // A cursor made directly on the document passes by the key handling that joins the pieces,
        // so both insertions happen while the text is still split.
        QTextCursor(body.document()).insertText(QStringLiteral("<"));
        QTextCursor end(body.document());
        end.movePosition(QTextCursor::End);
        end.insertText(QStringLiteral(">"));
        // Each extra piece adds one line break to the plain text. One paragraph shown in three
        // pieces is thus longer by 2 breaks, plus the 2 inserted characters.
        EXPECT_EQ(body.toPlainText().size(),
                  expected.toPlainText().size() + 2 + body.document()->blockCount() - expected.blockCount())
            << c.what;
        // Joining must remove just those breaks and keep the two inserted characters at the very
        // start and end.
        body.MakeWhole();
        EXPECT_TRUE(body.toPlainText() == QStringLiteral("<") + expected.toPlainText() + QStringLiteral(">"))
            << c.what;
    }
}

// Joining the pieces keeps the text the user looks at where it was, so a click
// lands on the character under the pointer.
TEST_F(BodyTest, JoiningThePiecesKeepsTheViewOnTheSameText) {
    // One run of digits: every piece ends inside a line, so joining moves the
    // text of the later lines up.
    std::string digits;
    // Six-digit numbers follow each other without a gap, so any twelve characters in a row hold at
    // least one whole number and tell where they come from.
    for (int i = 100000; digits.size() < 150000; ++i)
        digits += std::to_string(i);
    body.show();
    body.LoadBody(digits);
    ASSERT_GT(body.document()->blockCount(), 10);
    // Three quarters down there are many pieces above the view. Joining them changes the height of
    // all that text, so an unchanged scroll value would show something else.
    body.verticalScrollBar()->setValue(body.verticalScrollBar()->maximum() * 3 / 4);
    // Takes the twelve characters at the top left corner as the mark to look for afterwards.
    QTextCursor shown = body.cursorForPosition(QPoint(0, 0));
    shown.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, 12);
    const QString text = shown.selectedText();

    body.MakeWhole();
    ASSERT_EQ(body.document()->blockCount(), 1);
    QTextCursor top = body.cursorForPosition(QPoint(0, 0));
    // The joined text breaks its lines at other places, so the marked characters may start in the
    // middle of a line or run on into the next. Two lines from the top are allowed for that.
    top.movePosition(QTextCursor::Down, QTextCursor::KeepAnchor, 2);
    EXPECT_TRUE(top.selectedText().contains(text)) << text.toStdString();
}

// A body with such a run is laid out without kerning and optional shaping.
bool ShapedPlainly(const CBody& body) {
    // Both settings are read from the document's default font and must be set together; one
    // without the other counts as not plain.
    const QFont font = body.document()->defaultFont();
    return (font.styleStrategy() & QFont::PreferNoShaping) != 0 && !font.kerning();
}

TEST_F(BodyTest, ARunTooLongForWordWrappingWrapsAnywhere) {
    const std::string run(20000, 'x');
    std::string words;
    for (int i = 0; i < 2000; ++i)
        words += "word ";
    // Spaces decide, not length: the words come to 10000 characters and still wrap at words. So
    // does an address of 319 characters, while one run of 20000 switches to wrapping anywhere,
    // also when it is in a later paragraph. The last case comes after such runs and checks that
    // loading switches back.
    const struct {
        const char* what;
        std::string body;
        QTextOption::WrapMode mode;
    } cases[] = {
        {"words", "{\\rtf1 " + words + "\\par}", QTextOption::WrapAtWordBoundaryOrAnywhere},
        {"a web address", "{\\rtf1 http://example.org/" + std::string(300, 'a') + "\\par}",
         QTextOption::WrapAtWordBoundaryOrAnywhere},
        {"one run in RTF", "{\\rtf1 " + run + "\\par}", QTextOption::WrapAnywhere},
        {"one run as plain text", run, QTextOption::WrapAnywhere},
        {"a run in a later paragraph", "{\\rtf1 " + words + "\\par " + run + "\\par}",
         QTextOption::WrapAnywhere},
        {"words again", words, QTextOption::WrapAtWordBoundaryOrAnywhere},
    };
    body.resize(234, 158);
    body.show();
    for (const auto& c : cases) {
        body.LoadBody(c.body);
        EXPECT_EQ(body.wordWrapMode(), c.mode) << c.what;
        EXPECT_EQ(ShapedPlainly(body), c.mode == QTextOption::WrapAnywhere) << c.what;
        // A new body font (the note's default changed) keeps the way it is shaped.
        body.SetTypingFormat();
        EXPECT_EQ(ShapedPlainly(body), c.mode == QTextOption::WrapAnywhere) << c.what;
        // Laid out as on screen: every line fits the width.
        const qreal width = body.document()->textWidth();
        // Asking for the size makes the layout run to its end, so the loop sees every line and not
        // just the first ones.
        body.document()->documentLayout()->documentSize();
        for (QTextBlock block = body.document()->begin(); block.isValid(); block = block.next())
            for (int i = 0; i < block.layout()->lineCount(); ++i)
                ASSERT_LE(block.layout()->lineAt(i).naturalTextWidth(), width) << c.what;
    }

    // Pasted or imported text that holds such a run does the same.
    const QString pastedRun(6000, QLatin1Char('y'));
    // The four ways text can come in apart from typing and loading. Each must notice a run of 6000
    // characters by itself.
    const std::function<void()> inserts[] = {
        [&] {
            QGuiApplication::clipboard()->setText(pastedRun);
            body.HandleCommand(bodycmd::kPaste);
        },
        [&] {
            QGuiApplication::clipboard()->setText(pastedRun);
            body.HandleCommand(bodycmd::kPastePlainText);
        },
        [&] { body.ReplaceSelectionWithPlainText(pastedRun); },
        [&] { body.ReplaceSelectionWithRtf("{\\rtf1 " + pastedRun.toStdString() + "\\par}"); },
    };
    for (const auto& insert : inserts) {
        body.LoadBody("{\\rtf1 ab\\par}");
        // The case before left the body wrapping anywhere. This confirms that loading has reset
        // it, so the mode seen below comes from the insertion.
        ASSERT_EQ(body.wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
        Select(1, 1);
        insert();
        EXPECT_TRUE(body.toPlainText().contains(pastedRun));
        EXPECT_EQ(body.wordWrapMode(), QTextOption::WrapAnywhere);
        EXPECT_TRUE(ShapedPlainly(body));
    }
}

// The scroll bar is there exactly when the text does not fit, and the text is
// laid out at the width left beside it; a long paragraph makes no difference.
TEST_F(BodyTest, ScrollBarShowsOnlyWhenTheTextOverflows) {
    const std::string longRun(20000, 'i');
    // Size and text are varied separately: a few hundred short paragraphs overflow a small note,
    // while 20000 characters at 4 points (\fs8) fit a very large one. So the bar cannot depend on
    // the length of a paragraph.
    const struct {
        const char* what;
        QSize size;
        std::string body;
        bool overflows;
    } cases[] = {
        {"a short body", {234, 158}, "{\\rtf1 short\\par}", false},
        {"many short paragraphs",
         {234, 158},
         "{\\rtf1 " + std::string(40, 'a') +
             [] {
                 std::string paragraphs;
                 for (int i = 0; i < 300; ++i)
                     paragraphs += "\\par line";
                 return paragraphs;
             }() +
             "\\par}",
         true},
        {"a long paragraph", {234, 158}, "{\\rtf1 " + longRun + "\\par}", true},
        {"a long paragraph in a large note", {3000, 2000}, "{\\rtf1\\fs8 " + longRun + "\\par}", false},
    };
    for (const auto& c : cases) {
        // A new control for each case, loaded before it is shown, so no scroll bar or layout is
        // left over from the case before.
        CBody shown(owner);
        shown.resize(c.size);
        shown.LoadBody(c.body);
        shown.show();
        QApplication::processEvents();
        EXPECT_EQ(shown.verticalScrollBar()->isVisible(), c.overflows) << c.what;
        // The layout width must be that of the viewport, which is narrower when the bar is
        // visible. A wrong width would put text under the bar or leave a gap.
        EXPECT_EQ(shown.document()->textWidth(), shown.viewport()->width()) << c.what;
        EXPECT_EQ(shown.document()->size().height() > shown.viewport()->height(), c.overflows) << c.what;

        // Typing keeps the text laid out as shown.
        shown.moveCursor(QTextCursor::End);
        // Type sends to the fixture's body, so the press for this control is made by hand.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, QStringLiteral("z"));
        QApplication::sendEvent(&shown, &press);
        QApplication::processEvents();
        EXPECT_TRUE(shown.toPlainText().endsWith(QLatin1Char('z'))) << c.what;
        const QTextBlock last = shown.document()->lastBlock();
        // A block's length counts its paragraph mark: "shortz" has length 7, so length - 1 = 6 is
        // the position after the last character, on the line that was just typed into.
        const QTextLine line = last.layout()->lineForTextPosition(last.length() - 1);
        ASSERT_TRUE(line.isValid()) << c.what;
        EXPECT_LE(line.naturalTextWidth(), shown.document()->textWidth()) << c.what;
    }
}

// (start, length) of the ranges shown as links in a paragraph's layout.
std::vector<std::pair<int, int>> LinkLooks(const QTextBlock& block) {
    std::vector<std::pair<int, int>> looks;
    // These ranges belong to the layout and not to the characters of the document. Others can be
    // among them, such as the overline of text being composed, so only underlined pure blue
    // counts.
    for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
        if (range.format.fontUnderline() && range.format.foreground().color() == QColor(0, 0, 255))
            looks.emplace_back(range.start, range.length);
    }
    return looks;
}

using Looks = std::vector<std::pair<int, int>>;

TEST_F(BodyTest, WebAddressesLookLikeLinksAsTheTextChanges) {
    body.LoadBody("{\\rtf1 see www.example.com/x now\\par plain\\par}");
    const QTextBlock first = body.document()->firstBlock();
    EXPECT_EQ(LinkLooks(first), (Looks{{4, 17}}));
    EXPECT_EQ(LinkLooks(first.next()), Looks{});

    body.moveCursor(QTextCursor::End);
    Type(QStringLiteral(" http://a.org"));
    // "plain" and the typed space take 0 to 5, so the address starts at 6 with 12 characters.
    EXPECT_EQ(LinkLooks(first.next()), (Looks{{6, 12}}));
    // Position 7 is right after "www". The space cuts the address there and the link look must go
    // at once, without events being processed; undo has to bring it back the same way.
    Select(7, 7);
    Type(QStringLiteral(" "));
    EXPECT_EQ(LinkLooks(first), Looks{});
    body.HandleCommand(bodycmd::kUndo);
    EXPECT_EQ(LinkLooks(first), (Looks{{4, 17}}));

    // Text being composed before the address moves its look along and keeps its own.
    Select(0, 0);
    QTextCharFormat composing;
    composing.setFontOverline(true);
    // Text being composed is shown in the layout but is not yet in the document. The ranges count
    // it, so the address moves from 4 to 4 + 2 = 6.
    QInputMethodEvent compose(QStringLiteral("ab"), {{QInputMethodEvent::TextFormat, 0, 2, composing}});
    QApplication::sendEvent(&body, &compose);
    ASSERT_EQ(first.layout()->preeditAreaText(), QStringLiteral("ab"));
    EXPECT_EQ(LinkLooks(first), (Looks{{6, 17}}));
    // The range of the composed text must be there exactly once: renewing the link look may
    // neither drop it nor add it again.
    const auto overline =
        std::count_if(first.layout()->formats().cbegin(), first.layout()->formats().cend(),
                      [](const QTextLayout::FormatRange& range) {
                          return range.start == 0 && range.length == 2 && range.format.fontOverline();
                      });
    EXPECT_EQ(overline, 1);
    // The commit ends the composing and puts "ab" into the document, so the link stays at 6, now
    // because of real characters.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("ab"));
    QApplication::sendEvent(&body, &commit);
    EXPECT_EQ(body.document()->firstBlock().text(), QStringLiteral("absee www.example.com/x now"));
    EXPECT_EQ(LinkLooks(body.document()->firstBlock()), (Looks{{6, 17}}));

    // The look is never stored.
    EXPECT_EQ(body.StoreBody().find("\\ul"), std::string::npos);
    body.LoadBody("{\\rtf1 no address here\\par}");
    EXPECT_EQ(LinkLooks(body.document()->firstBlock()), Looks{});
}

TEST_F(BodyTest, ClickOnAWebAddressOpensItsText) {
    body.LoadBody("{\\rtf1 see www.example.com/x, or http://example.org/a?b=1.\\par}");
    body.show();
    QApplication::processEvents();
    auto click = [&](int position) {
        // QTextEdit gets its mouse events through the viewport, so the point is taken in the
        // viewport's coordinates and both events go there. Two pixels to the right of the caret is
        // inside the character that follows the position.
        QTextCursor cursor(body.document());
        cursor.setPosition(position);
        const QPoint at = body.cursorRect(cursor).center() + QPoint(2, 0);
        QMouseEvent press(QEvent::MouseButtonPress, at, body.viewport()->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(body.viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, body.viewport()->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(body.viewport(), &release);
    };
    // Position 8 is the first letter of "example" in the first address, which spans 4 to 20. The
    // second spans 26 to 49, so 40 lies inside it.
    click(8);
    click(40);
    click(1); // plain text opens nothing
    EXPECT_EQ((QStringList{"http://www.example.com/x", "http://example.org/a?b=1"}), shell.opened);
    // Clicking a link still tells the owner about the button press, so the note reacts as to any
    // other click.
    EXPECT_TRUE(owner.calls.contains(QStringLiteral("BodyLeftButtonDown")));
}

} // namespace
