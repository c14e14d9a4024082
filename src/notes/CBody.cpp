#include "notes/CBody.h"

#include "notes/BodyCommands.h"
#include "notes/BodyDialogs.h"
#include "notes/CParagraph.h"
#include "notes/IBodyOwner.h"
#include "notes/LinkHighlighter.h"
#include "notes/NoteColor.h"
#include "platform/Services.h"
#include "richtext/CDib.h"
#include "richtext/LogFont.h"
#include "richtext/RtfFormat.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextList>

#include <algorithm>
#include <cmath>

namespace zarpine {

namespace {

const char* const kRtfMimeTypes[] = {"text/rtf", "application/rtf", "text/richtext"};

constexpr char kPictureFilter[] = "JPEG Files (*.jpg);;BMP Files (*.bmp)";

// Word wrapping looks for the end of the word anew for every line it makes,
// so its time grows with the square of the longest unbroken run (a million
// characters: minutes). Such a run is wrapped anywhere in any case; a body
// that holds one wraps everything anywhere, in time that grows with its length.
constexpr qsizetype kLongestWordWrapped = 5000;

// Every layout of a paragraph shapes all of it again and sets aside room for
// its glyphs, which takes longer than breaking it into lines; a paragraph is
// laid out as a whole. A paragraph this long keeps its shaped glyphs until it
// changes (some 35 bytes a character), so the caret and painting after a
// layout do not shape it once more. A body holding one will need the scroll
// bar: it takes the bar's room before its first layout, which would otherwise
// be done at the full width and again when the bar appears.
constexpr int kLongParagraph = 16384;

// Whether the text holds more than `limit` characters in a row none of which ends a stretch.
template <typename EndsStretch>
bool HasStretchLongerThan(QStringView text, qsizetype limit, EndsStretch endsStretch) {
    qsizetype stretch = 0;
    for (const QChar c : text) {
        stretch = endsStretch(c) ? 0 : stretch + 1;
        if (stretch > limit)
            return true;
    }
    return false;
}

// A body with such a run is laid out without the shaping that only refines
// the look (kerning, ligatures): for a million characters it costs more than
// everything else of the layout. Scripts that need shaping keep it.
QFont WithLongRunShaping(QFont font, bool longRun) {
    const auto strategy = static_cast<int>(font.styleStrategy());
    font.setStyleStrategy(static_cast<QFont::StyleStrategy>(longRun ? strategy | QFont::PreferNoShaping
                                                                    : strategy & ~QFont::PreferNoShaping));
    font.setKerning(!longRun);
    return font;
}

bool HasLongRun(QStringView text) {
    return HasStretchLongerThan(text, kLongestWordWrapped, [](QChar c) { return c.isSpace(); });
}

// Paragraphs are separated by U+2029, a space.
bool HasLongRun(const QTextDocument& doc) {
    return HasLongRun(doc.toRawText());
}

bool HasLongParagraph(QStringView text) {
    return HasStretchLongerThan(text, kLongParagraph, [](QChar c) {
        return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::ParagraphSeparator;
    });
}

bool HasLongParagraph(const QTextDocument& doc) {
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        if (block.length() > kLongParagraph)
            return true;
    }
    return false;
}

int LineSpacingTwentieths(const QTextBlockFormat& format) {
    if (!format.hasProperty(QTextFormat::LineHeightType) ||
        format.lineHeightType() == QTextBlockFormat::SingleHeight)
        return 20;
    if (format.lineHeightType() == QTextBlockFormat::ProportionalHeight)
        return static_cast<int>(std::lround(format.lineHeight() / 5.0));
    return 0; // spacing in points: not a rule the dialog shows
}

int NumberingOf(const QTextBlock& block) {
    const QTextList* list = block.textList();
    if (list == nullptr)
        return CParagraph::kNone;
    switch (list->format().style()) {
    case QTextListFormat::ListDecimal:
        return CParagraph::kArabic;
    case QTextListFormat::ListLowerAlpha:
        return CParagraph::kLowerLetters;
    case QTextListFormat::ListUpperAlpha:
        return CParagraph::kUpperLetters;
    case QTextListFormat::ListLowerRoman:
        return CParagraph::kLowerRoman;
    case QTextListFormat::ListUpperRoman:
        return CParagraph::kUpperRoman;
    default:
        return CParagraph::kBullets;
    }
}

// The rich-edit alignment number: 1 left, 2 right, 3 centre, 4 justified.
int AlignmentOf(const QTextBlockFormat& format) {
    const Qt::Alignment align = format.alignment() & Qt::AlignHorizontal_Mask;
    if (align & Qt::AlignHCenter)
        return 3;
    if (align & Qt::AlignJustify)
        return 4;
    if (align & Qt::AlignRight)
        return 2;
    return 1;
}

QTextListFormat::Style StyleOf(int numbering) {
    switch (numbering) {
    case CParagraph::kArabic:
        return QTextListFormat::ListDecimal;
    case CParagraph::kLowerLetters:
        return QTextListFormat::ListLowerAlpha;
    case CParagraph::kUpperLetters:
        return QTextListFormat::ListUpperAlpha;
    case CParagraph::kLowerRoman:
        return QTextListFormat::ListLowerRoman;
    case CParagraph::kUpperRoman:
        return QTextListFormat::ListUpperRoman;
    default:
        return QTextListFormat::ListDisc;
    }
}

// A character typed by the user, not a control character nor one made with Ctrl (AltGr included).
bool IsTypedCharacter(const QKeyEvent& event) {
    const QString text = event.text();
    if (text.isEmpty() || text.at(0).unicode() < 32 || text.at(0).unicode() == 127)
        return false;
    const Qt::KeyboardModifiers chord =
        Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier | Qt::GroupSwitchModifier;
    return (event.modifiers() & chord) == 0;
}

} // namespace

CBody::CBody(IBodyOwner& bodyOwner, QWidget* parent) : QTextEdit(parent), owner(bodyOwner) {
    setObjectName(QString::number(kControlId));
    setFrameShape(QFrame::NoFrame);
    setAcceptRichText(true);
    setAcceptDrops(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    // Transparent: the note window paints the colour and the picture underneath.
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    setPalette(pal);
    document()->setDocumentMargin(kInset);
    document()->setIndentWidth(rtf::kListIndentPixels);
    new LinkHighlighter(document()); // the document owns it
    viewport()->setMouseTracking(true);
    // The document's modified mark, not every contents signal: showing the links
    // re-lays out the text and must not count as an edit.
    connect(document(), &QTextDocument::modificationChanged, this, [this](bool modified) {
        if (modified && !loading)
            owner.BodyTextChanged();
    });
    // Told before the layout hears of the change.
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int added) { KeepLongParagraphsShaped(position, position + added); });
    // A body that fits after all gives the bar's room back.
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this](const QSizeF& size) {
                // Later, as giving the bar up lays the text out again.
                if (verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn &&
                    size.height() <= viewport()->height())
                    QMetaObject::invokeMethod(
                        this, [this] { setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded); },
                        Qt::QueuedConnection);
            });
}

CBody::~CBody() = default;

int CBody::DpiY() const {
    const int dpi = logicalDpiY();
    return dpi > 0 ? dpi : 96;
}

void CBody::LoadBody(std::string_view body) {
    QTextDocument* doc = document();
    loading = true;
    // As for a long run while the text goes in: a shown control lays it out when it is in.
    if (isVisible())
        SetLongRunLayout(true);
    pieces.Forget();
    bool longRun = false;
    bool longParagraph = false;
    {
        // One edit, not one to undo: the text is laid out once, already in pieces.
        const bool undo = doc->isUndoRedoEnabled();
        doc->setUndoRedoEnabled(false);
        QTextCursor whole(doc);
        whole.beginEditBlock();
        if (!RtfReader::Read(body, *doc, kTextLimit)) {
            const QString text = QString::fromUtf8(body.data(), static_cast<qsizetype>(body.size()));
            doc->setPlainText(text.left(kTextLimit));
        }
        longRun = HasLongRun(*doc);
        longParagraph = HasLongParagraph(*doc);
        pieces.Split(*doc);
        whole.endEditBlock();
        doc->setUndoRedoEnabled(undo);
    }
    SetLongRunLayout(longRun);
    setVerticalScrollBarPolicy(longParagraph ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
    doc->setIndentWidth(rtf::kListIndentPixels);
    doc->clearUndoRedoStacks();
    doc->setModified(false);
    // The reader leaves the caret at the start. Placing it there anew would
    // break the first paragraph into scripts at once, which its layout repeats.
    const QTextCursor caret = textCursor();
    if (caret.position() != 0 || caret.hasSelection())
        setTextCursor(QTextCursor(doc));
    verticalScrollBar()->setValue(0);
    loading = false;
}

std::string CBody::StoreBody() {
    MakeWhole();
    return RtfWriter::Write(*document());
}

void CBody::MakeWhole() {
    if (!pieces.Any())
        return;
    // The text at the top of the view stays there: a click is placed in the joined text.
    const bool shown = isVisible();
    const QTextCursor top = shown ? cursorForPosition(QPoint(0, 0)) : QTextCursor();
    const bool wasLoading = loading;
    loading = true; // not an edit of the user's
    pieces.Join(*document());
    loading = wasLoading;
    if (shown)
        verticalScrollBar()->setValue(verticalScrollBar()->value() + cursorRect(top).top());
}

void CBody::ReplaceSelectionWithRtf(std::string_view rtf) {
    MakeWhole();
    QTextDocument imported;
    if (!RtfReader::Read(rtf, imported, kTextLimit)) {
        const QString text =
            QString::fromUtf8(rtf.data(), static_cast<qsizetype>(rtf.size())).left(kTextLimit);
        BeforeInserting(text);
        textCursor().insertText(text);
    } else {
        BeforeInserting(imported.toPlainText());
        textCursor().insertFragment(QTextDocumentFragment(&imported));
    }
    TrimToLimit(textCursor().position());
}

void CBody::ReplaceSelectionWithPlainText(const QString& text) {
    MakeWhole();
    SetSelectionColor(owner.BodyFontColor());
    SetSelectionFont(owner.BodyFont());
    BeforeInserting(text);
    textCursor().insertText(text.left(kTextLimit));
    TrimToLimit(textCursor().position());
}

void CBody::SetSelectionColor(std::uint32_t color) {
    MakeWhole();
    QTextCharFormat format;
    format.setForeground(FromColorRef(color));
    mergeCurrentCharFormat(format);
}

void CBody::SetSelectionFont(const FontRecord& font) {
    MakeWhole();
    mergeCurrentCharFormat(LogFont::ToCharFormat(font, DpiY()));
}

void CBody::SelectionFontToLogFont(const QTextCharFormat& format) {
    selectionFont = LogFont::FromCharFormat(format, document()->defaultFont(), DpiY());
}

void CBody::SetTypingFormat() {
    const FontRecord font = owner.BodyFont();
    document()->setDefaultFont(WithLongRunShaping(LogFont::ToQFont(font, DpiY()), LongRunLayout()));
    QPalette pal = palette();
    pal.setColor(QPalette::Text, FromColorRef(owner.BodyFontColor()));
    setPalette(pal);
    if (document()->isEmpty()) {
        QTextCharFormat format = LogFont::ToCharFormat(font, DpiY());
        format.setForeground(FromColorRef(owner.BodyFontColor()));
        mergeCurrentCharFormat(format);
    }
}

// The format of the character before the position (at the very start, of the first character).
QTextCharFormat CBody::FormatAt(int position) const {
    QTextDocument* doc = document();
    position = std::clamp(position, 0, std::max(0, doc->characterCount() - 1));
    QTextCursor cursor(doc);
    const QTextBlock block = doc->findBlock(position);
    if (position > 0 && block.isValid() && position == block.position()) {
        // Before the start of a paragraph lies the end of the one above it.
        const QTextBlock previous = block.previous();
        cursor.setPosition(previous.position() + previous.length() - 1);
        return cursor.charFormat();
    }
    cursor.setPosition(position);
    return cursor.charFormat();
}

void CBody::ApplyTypingFormat(const QKeyEvent&) {
    const QTextCursor cursor = textCursor();
    const int s = cursor.selectionStart();
    const int e = cursor.selectionEnd();
    if (s != 0 || e != 0) {
        const QTextCharFormat format = FormatAt(s);
        const bool hasColor =
            format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush;
        SetSelectionColor(hasColor ? ToColorRef(format.foreground().color()) : owner.BodyFontColor());
        SelectionFontToLogFont(format);
        SetSelectionFont(selectionFont);
    } else {
        // Text typed at the very start takes the note's font and colour.
        SetSelectionColor(owner.BodyFontColor());
        SetSelectionFont(owner.BodyFont());
    }
    if (pendingPosition == s && s == e)
        mergeCurrentCharFormat(pendingEffects);
    pendingEffects = QTextCharFormat();
    pendingPosition = -1;
}

// The keys of the rich-edit control: character effects toggle on the
// selection (or the typing format), paragraphs take an alignment, Ctrl+Y redoes.
bool CBody::RichEditKey(const QKeyEvent& event) {
    if ((event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier |
                              Qt::MetaModifier)) != Qt::ControlModifier ||
        isReadOnly())
        return false;
    // A selection toggles by its first character; the caret by what it would type.
    const QTextCursor cursor = textCursor();
    QTextCharFormat current;
    if (cursor.hasSelection()) {
        current = FormatAt(cursor.selectionStart() + 1);
    } else {
        current = FormatAt(cursor.position());
        if (pendingPosition == cursor.position())
            current.merge(pendingEffects);
    }
    QTextCharFormat change;
    switch (event.key()) {
    case Qt::Key_B:
        change.setFontWeight(current.fontWeight() >= QFont::DemiBold ? QFont::Normal : QFont::Bold);
        break;
    case Qt::Key_I:
        change.setFontItalic(!current.fontItalic());
        break;
    case Qt::Key_U:
        change.setFontUnderline(!current.fontUnderline());
        break;
    case Qt::Key_Y:
        redo();
        return true;
    case Qt::Key_L:
    case Qt::Key_E:
    case Qt::Key_R: {
        QTextBlockFormat alignment;
        alignment.setAlignment(event.key() == Qt::Key_L   ? Qt::AlignLeft
                               : event.key() == Qt::Key_E ? Qt::AlignHCenter
                                                          : Qt::AlignRight);
        textCursor().mergeBlockFormat(alignment);
        return true;
    }
    default:
        return false;
    }
    mergeCurrentCharFormat(change);
    if (!textCursor().hasSelection()) {
        // At the caret the effect waits for the next character typed here.
        pendingEffects.merge(change);
        pendingPosition = textCursor().position();
    }
    return true;
}

void CBody::keyPressEvent(QKeyEvent* event) {
    MakeWhole();
    if (RichEditKey(*event)) {
        event->accept();
        owner.RepaintBodyArea();
        return;
    }
    const QString text = event->text();
    const bool typed = IsTypedCharacter(*event);
    const bool inserts = typed || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                         event->key() == Qt::Key_Tab;
    if (inserts && !isReadOnly()) {
        const QTextCursor cursor = textCursor();
        const int length =
            document()->characterCount() - 1 - (cursor.selectionEnd() - cursor.selectionStart());
        if (length + std::max<qsizetype>(1, text.size()) > kTextLimit) {
            QApplication::beep();
            event->accept();
            return;
        }
    }
    if (typed && !isReadOnly())
        ApplyTypingFormat(*event);
    QTextEdit::keyPressEvent(event);
    if (!text.isEmpty())
        owner.RepaintBodyArea();
}

bool CBody::OpenLinkAt(const QPoint& viewportPos) {
    const QString link = [&] {
        const QPointF docPos(viewportPos.x() + horizontalScrollBar()->value(),
                             viewportPos.y() + verticalScrollBar()->value());
        const int position = document()->documentLayout()->hitTest(docPos, Qt::ExactHit);
        if (position < 0)
            return QString();
        QString found = LinkHighlighter::LinkAt(*document(), position);
        if (found.isEmpty() && position > 0)
            found = LinkHighlighter::LinkAt(*document(), position - 1);
        return found;
    }();
    if (link.isEmpty())
        return false;
    // The shown text is what opens, never a hidden target.
    const QString url =
        link.startsWith(QLatin1String("www."), Qt::CaseInsensitive) ? QStringLiteral("http://") + link : link;
    Services::ShellOpen().OpenUrl(url);
    return true;
}

void CBody::mousePressEvent(QMouseEvent* event) {
    MakeWhole();
    if (event->button() == Qt::LeftButton) {
        owner.BodyLeftButtonDown();
        pressedLink.clear();
        const QPointF docPos(event->position().x() + horizontalScrollBar()->value(),
                             event->position().y() + verticalScrollBar()->value());
        const int position = document()->documentLayout()->hitTest(docPos, Qt::ExactHit);
        if (position >= 0) {
            pressedLink = LinkHighlighter::LinkAt(*document(), position);
            if (pressedLink.isEmpty() && position > 0)
                pressedLink = LinkHighlighter::LinkAt(*document(), position - 1);
        }
    } else if (event->button() == Qt::RightButton) {
        owner.BodyContextMenu(event->globalPosition().toPoint());
    }
    QTextEdit::mousePressEvent(event);
}

void CBody::mouseMoveEvent(QMouseEvent* event) {
    QTextEdit::mouseMoveEvent(event);
    const QPointF docPos(event->position().x() + horizontalScrollBar()->value(),
                         event->position().y() + verticalScrollBar()->value());
    const int position = document()->documentLayout()->hitTest(docPos, Qt::ExactHit);
    const bool overLink =
        position >= 0 && (!LinkHighlighter::LinkAt(*document(), position).isEmpty() ||
                          (position > 0 && !LinkHighlighter::LinkAt(*document(), position - 1).isEmpty()));
    viewport()->setCursor(overLink ? Qt::PointingHandCursor : Qt::IBeamCursor);
}

void CBody::mouseReleaseEvent(QMouseEvent* event) {
    const bool onPressedLink =
        event->button() == Qt::LeftButton && !pressedLink.isEmpty() && !textCursor().hasSelection();
    pressedLink.clear();
    if (onPressedLink && OpenLinkAt(event->position().toPoint())) {
        event->accept();
        return;
    }
    QTextEdit::mouseReleaseEvent(event);
}

void CBody::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && OpenLinkAt(event->position().toPoint())) {
        event->accept();
        return;
    }
    QTextEdit::mouseDoubleClickEvent(event);
}

void CBody::contextMenuEvent(QContextMenuEvent* event) {
    event->accept(); // the note shows the body menu on the right button
}

void CBody::inputMethodEvent(QInputMethodEvent* event) {
    MakeWhole();
    QTextEdit::inputMethodEvent(event);
}

// Before the drop's place is found in the text.
void CBody::dragEnterEvent(QDragEnterEvent* event) {
    MakeWhole();
    QTextEdit::dragEnterEvent(event);
}

void CBody::dropEvent(QDropEvent* event) {
    MakeWhole();
    QTextEdit::dropEvent(event);
}

void CBody::focusInEvent(QFocusEvent* event) {
    QTextEdit::focusInEvent(event);
    owner.BodyFocusChanged(true);
    owner.RepaintBodyArea();
}

void CBody::focusOutEvent(QFocusEvent* event) {
    QTextEdit::focusOutEvent(event);
    owner.RepaintBodyArea();
    owner.BodyFocusChanged(false);
}

bool CBody::canInsertFromMimeData(const QMimeData* source) const {
    for (const char* type : kRtfMimeTypes) {
        if (source->hasFormat(QLatin1String(type)))
            return true;
    }
    return QTextEdit::canInsertFromMimeData(source);
}

void CBody::insertFromMimeData(const QMimeData* source) {
    MakeWhole();
    bool done = false;
    for (const char* type : kRtfMimeTypes) {
        if (done || !source->hasFormat(QLatin1String(type)))
            continue;
        const QByteArray bytes = source->data(QLatin1String(type));
        QTextDocument pasted;
        if (RtfReader::Read(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                            pasted, kTextLimit)) {
            BeforeInserting(pasted.toPlainText());
            textCursor().insertFragment(QTextDocumentFragment(&pasted));
            done = true;
        }
    }
    if (!done) {
        BeforeInserting(source->text());
        QTextEdit::insertFromMimeData(source);
    }
    TrimToLimit(textCursor().position());
    ensureCursorVisible();
}

QMimeData* CBody::createMimeDataFromSelection() const {
    QMimeData* mime = QTextEdit::createMimeDataFromSelection();
    QTextDocument selection;
    QTextCursor(&selection).insertFragment(textCursor().selection());
    const std::string rtf = RtfWriter::Write(selection);
    mime->setData(QStringLiteral("text/rtf"), QByteArray(rtf.data(), static_cast<qsizetype>(rtf.size())));
    return mime;
}

void CBody::BeforeInserting(QStringView inserted) {
    if (!LongRunLayout() && HasLongRun(inserted))
        SetLongRunLayout(true);
    if (HasLongParagraph(inserted))
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void CBody::KeepLongParagraphsShaped(int from, int to) {
    const QTextDocument* doc = document();
    for (QTextBlock block = doc->findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        if (block.length() > kLongParagraph)
            block.layout()->setCacheEnabled(true);
    }
}

bool CBody::LongRunLayout() const {
    return wordWrapMode() == QTextOption::WrapAnywhere;
}

// Only a change: either setting lays the whole text out again.
void CBody::SetLongRunLayout(bool longRun) {
    const QFont font = WithLongRunShaping(document()->defaultFont(), longRun);
    if (font != document()->defaultFont())
        document()->setDefaultFont(font);
    const QTextOption::WrapMode mode =
        longRun ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere;
    if (wordWrapMode() != mode)
        setWordWrapMode(mode);
}

// Text beyond the limit is cut from the end of what was just inserted, in the same undo step.
void CBody::TrimToLimit(int insertedEnd) {
    const int over = document()->characterCount() - 1 - kTextLimit;
    if (over <= 0)
        return;
    QTextCursor cursor(document());
    cursor.joinPreviousEditBlock();
    cursor.setPosition(std::max(0, insertedEnd - over));
    cursor.setPosition(std::min(insertedEnd, document()->characterCount() - 1), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.endEditBlock();
}

bool CBody::HandleCommand(int id) {
    MakeWhole();
    switch (id) {
    case bodycmd::kEdit:
    case bodycmd::kFont:
    case bodycmd::kFontColor:
    case bodycmd::kBackgroundColor:
    case bodycmd::kParagraph:
    case bodycmd::kBackgroundImage:
    case bodycmd::kBackgroundReset:
    case bodycmd::kUndo:
    case bodycmd::kRedo:
    case bodycmd::kCut:
    case bodycmd::kCopy:
    case bodycmd::kPaste:
    case bodycmd::kPastePlainText:
    case bodycmd::kDelete:
    case bodycmd::kSelectAll:
        break;
    default:
        return false;
    }
    if (owner.IsClosing())
        return true;
    switch (id) {
    case bodycmd::kEdit:
        owner.ShowBodyForEditing();
        setFocus();
        break;
    case bodycmd::kFont:
        Font();
        break;
    case bodycmd::kFontColor:
        FontColor();
        break;
    case bodycmd::kBackgroundColor:
        BackgroundColor();
        break;
    case bodycmd::kParagraph:
        Paragraph();
        break;
    case bodycmd::kBackgroundImage:
        BackgroundImage();
        break;
    case bodycmd::kBackgroundReset:
        BackgroundReset();
        break;
    case bodycmd::kUndo:
        undo();
        break;
    case bodycmd::kRedo:
        redo();
        break;
    case bodycmd::kCut:
        cut();
        break;
    case bodycmd::kCopy:
        copy();
        break;
    case bodycmd::kPaste:
        SetSelectionColor(owner.BodyFontColor());
        SetSelectionFont(owner.BodyFont());
        paste();
        break;
    case bodycmd::kPastePlainText:
        PastePlainText();
        break;
    case bodycmd::kDelete:
        textCursor().removeSelectedText();
        break;
    case bodycmd::kSelectAll:
        selectAll();
        break;
    default:
        break;
    }
    return true;
}

void CBody::PastePlainText() {
    SetSelectionColor(owner.BodyFontColor());
    SetSelectionFont(owner.BodyFont());
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty() || isReadOnly())
        return;
    BeforeInserting(text);
    QTextCursor cursor = textCursor();
    cursor.insertText(text);
    setTextCursor(cursor);
    TrimToLimit(cursor.position());
}

void CBody::Font() {
    const QTextCursor cursor = textCursor();
    const bool selected = cursor.hasSelection();
    SelectionFontToLogFont(FormatAt(std::max(0, cursor.selectionStart())));
    owner.BeginModal();
    const auto chosen =
        BodyDialogs::Current().ChooseFont(owner.NoteWindow(), LogFont::ToQFont(selectionFont, DpiY()));
    owner.EndModal();
    if (!chosen)
        return;
    const FontRecord font = LogFont::FromQFont(*chosen, DpiY(), selectionFont);
    SetSelectionFont(font);
    if (!selected)
        owner.SetBodyFont(font);
}

void CBody::FontColor() {
    const QTextCursor cursor = textCursor();
    const bool selected = cursor.hasSelection();
    const QTextCharFormat format = FormatAt(std::max(0, cursor.selectionStart()));
    const bool hasColor =
        format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush;
    const QColor initial = hasColor ? format.foreground().color() : FromColorRef(owner.BodyFontColor());
    owner.BeginModal();
    const auto chosen = BodyDialogs::Current().ChooseColor(owner.NoteWindow(), initial);
    owner.EndModal();
    if (!chosen)
        return;
    const std::uint32_t color = ToColorRef(*chosen);
    if (selected) {
        SetSelectionColor(color);
        return;
    }
    SetSelectionColor(color);
    owner.SetBodyFontColor(color);
}

void CBody::BackgroundColor() {
    owner.BeginModal();
    const auto chosen =
        BodyDialogs::Current().ChooseColor(owner.NoteWindow(), FromColorRef(owner.BodyBackColor()));
    owner.EndModal();
    if (chosen)
        owner.SetBodyBackColor(ToColorRef(*chosen));
}

void CBody::BackgroundImage() {
    owner.BeginModal();
    const QString path =
        BodyDialogs::Current().ChooseOpenFile(owner.NoteWindow(), QLatin1String(kPictureFilter));
    owner.EndModal();
    if (path.isEmpty())
        return;
    CDib picture;
    if (picture.ReadFile(path))
        owner.SetPicture(picture); // a picture that does not read leaves the one shown
    owner.SetImagePath(path);
    owner.RepaintNote();
}

void CBody::BackgroundReset() {
    owner.SetImagePath(QString());
    owner.SetPicture(CDib());
    owner.RepaintNote();
}

void CBody::Paragraph() {
    owner.FinishTitleEdit();
    owner.BeginModal();
    QTextCursor cursor = textCursor();
    bool caretAtStart = false;
    if (cursor.selectionEnd() <= 0) {
        cursor.setPosition(0);
        setTextCursor(cursor);
        caretAtStart = true;
    }
    const QTextBlock first = document()->findBlock(cursor.selectionStart());
    const QTextBlockFormat current = first.blockFormat();
    CParagraph dialog(owner.NoteWindow());
    dialog.SetStartValues(
        CParagraph::FromParagraph(LineSpacingTwentieths(current), NumberingOf(first), AlignmentOf(current)));
    if (BodyDialogs::Current().RunParagraph(dialog)) {
        const int numbering = dialog.ChosenNumbering();
        const int alignment = dialog.ChosenAlignment();
        cursor.beginEditBlock();
        QTextBlockFormat change;
        change.setLineHeight(dialog.ChosenSpacing() * 100.0, QTextBlockFormat::ProportionalHeight);
        change.setTopMargin(0);
        change.setBottomMargin(0);
        change.setTextIndent(0);
        change.setLeftMargin(numbering != CParagraph::kNone ? rtf::kListIndentPixels : 0);
        // With no alignment chosen (a justified paragraph) the alignment stays as it is.
        if (alignment >= 0)
            change.setAlignment(alignment == 1   ? Qt::AlignRight
                                : alignment == 2 ? Qt::AlignHCenter
                                                 : Qt::AlignLeft);
        cursor.mergeBlockFormat(change);
        const QTextBlock last = document()->findBlock(cursor.selectionEnd());
        for (QTextBlock block = first; block.isValid(); block = block.next()) {
            if (QTextList* list = block.textList())
                list->remove(block);
            if (block == last)
                break;
        }
        if (numbering != CParagraph::kNone) {
            QTextListFormat list;
            list.setStyle(StyleOf(numbering));
            list.setIndent(1);
            if (numbering != CParagraph::kBullets) {
                list.setNumberSuffix(QStringLiteral("."));
                list.setProperty(rtf::kListStartProperty, 1);
            }
            // In lists of bounded length, as the reader makes them.
            QTextBlock block = first;
            while (block.isValid()) {
                QTextCursor part(block);
                int count = 1;
                while (count < rtf::kMaxListParagraphs && block != last && block.next().isValid()) {
                    block = block.next();
                    ++count;
                }
                part.setPosition(block.position(), QTextCursor::KeepAnchor);
                part.createList(list);
                if (block == last)
                    break;
                block = block.next();
            }
        }
        cursor.endEditBlock();
        if (caretAtStart) {
            QTextCursor start(document());
            setTextCursor(start);
        }
    }
    owner.EndModal();
}

void CBody::PaintBackground(QPainter& painter, const QRect& clip, const QSize& client,
                            std::uint32_t backColor, const CDib& picture, int bodyTop) {
    if (clip.isEmpty())
        return;
    const qreal ratio = painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
    QPixmap buffer(clip.size() * ratio);
    buffer.setDevicePixelRatio(ratio);
    {
        QPainter off(&buffer);
        off.translate(-clip.topLeft());
        off.fillRect(QRect(QPoint(0, 0), client), FromColorRef(backColor));
        if (picture.IsValid())
            picture.Draw(off, QRect(0, bodyTop, client.width(), client.height() - bodyTop));
    }
    painter.drawPixmap(clip.topLeft(), buffer);
}

} // namespace zarpine
