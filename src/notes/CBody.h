#pragma once

#include "notes/BodyPieces.h"
#include "storage/FontRecord.h"

#include <QTextEdit>

#include <cstdint>
#include <string>
#include <string_view>

namespace zarpine {
class CDib;
}

namespace zarpine {

class IBodyOwner;

// The note's body (control 10200): a transparent rich-text editor over the
// note's colour and picture. It loads and stores the body as RTF, keeps the
// typing format rules of the note, carries out the body's commands and opens
// the web addresses in its text.
class CBody : public QTextEdit {
    Q_OBJECT
public:
    static constexpr int kControlId = 10200;
    static constexpr int kTextLimit = 1048576;
    static constexpr int kInset = 10;

    CBody(IBodyOwner& owner, QWidget* parent = nullptr);
    ~CBody() override;

    // The record's body: RTF, or any other bytes shown as plain (UTF-8) text.
    // Afterwards nothing is selected and the body is unmodified.
    void LoadBody(std::string_view body);
    std::string StoreBody();
    // A very long paragraph is shown in pieces until the body is first used
    // (see BodyPieces): this joins them. Everything that changes the text, and
    // everything that reads it from the document, does so first.
    void MakeWhole();

    // "Import file..": an RTF file's content replaces the selection with its own
    // formatting (bytes that are not RTF go in as plain text); a text file's
    // content goes in with the note's font and colour.
    void ReplaceSelectionWithRtf(std::string_view rtf);
    void ReplaceSelectionWithPlainText(const QString& text);

    void SetSelectionColor(std::uint32_t color);
    void SetSelectionFont(const FontRecord& font);
    void SelectionFontToLogFont(const QTextCharFormat& format);
    void SetTypingFormat();
    const FontRecord& SelectionFont() const { return selectionFont; }

    // Carries out one of the body's commands; false for any other id.
    bool HandleCommand(int id);

    // The note window's background: its colour over the whole client area and the
    // picture stretched into the body area below bodyTop, painted off-screen first.
    static void PaintBackground(QPainter& painter, const QRect& clip, const QSize& client,
                                std::uint32_t backColor, const CDib& picture, int bodyTop);

    int DpiY() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;

private:
    QTextCharFormat FormatAt(int position) const;
    void ApplyTypingFormat(const QKeyEvent& event);
    bool RichEditKey(const QKeyEvent& event);
    void TrimToLimit(int insertedEnd);
    // Before an insertion: a run too long for word wrapping makes the body wrap
    // anywhere, and a long paragraph takes the scroll bar's room before it is laid out.
    void BeforeInserting(QStringView inserted);
    void KeepLongParagraphsShaped(int from, int to);
    // A run too long for word wrapping: the text wraps anywhere and is shaped plainly.
    bool LongRunLayout() const;
    void SetLongRunLayout(bool longRun);
    bool OpenLinkAt(const QPoint& viewportPos);
    void Font();
    void FontColor();
    void BackgroundColor();
    void BackgroundImage();
    void BackgroundReset();
    void Paragraph();
    void PastePlainText();

    IBodyOwner& owner;
    FontRecord selectionFont;
    QString pressedLink;
    bool loading = false;
    // Effects chosen with a key at an empty selection, for the next character typed there.
    QTextCharFormat pendingEffects;
    int pendingPosition = -1;
    BodyPieces pieces;
};

} // namespace zarpine
