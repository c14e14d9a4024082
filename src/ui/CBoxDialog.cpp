/*
 * Lays out a box around a disabled text control. The constructor wraps the text at a fixed width,
 * counts the resulting lines and turns them into a pixel height, from which the frame, the button
 * row and the window height all follow. Derived constructors add their buttons and then call
 * FinishLayout, which fixes the size and places the window.
 */
#include "ui/CBoxDialog.h"

#include "resources/Resources.h"

#include <QAbstractTextDocumentLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QScreen>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

namespace zarpine {

CBoxDialog::CBoxDialog(QWidget* owner, const QString& title, const QString& frameCaption, const QString& text,
                       int icon)
    : QDialog(owner) {
    setWindowTitle(title);
    setWindowIcon(Resources::Icon(icon));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(kFontHeight);
    font.setWeight(QFont::Normal);
    setFont(font);

    frame = new QGroupBox(frameCaption, this);

    message = new QTextEdit(this);
    message->setObjectName(QStringLiteral("message"));
    message->setFont(font);
    message->setReadOnly(true);
    message->setEnabled(false);
    message->setFrameShape(QFrame::NoFrame);
    message->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    message->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    message->viewport()->setAutoFillBackground(false);
    // Disabled text stays black, not grey.
    QPalette palette = message->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Text, Qt::black);
    palette.setColor(QPalette::Base, Qt::transparent);
    message->setPalette(palette);
    message->document()->setDocumentMargin(0);
    message->setPlainText(text);
    message->setGeometry(kMessageX, kMessageY, kMessageWidth, 100);
    message->document()->setTextWidth(kMessageWidth);

    lines = 0;
    // A paragraph is one block and may wrap into several lines; an empty one still takes a line.
    // Two paragraphs wrapping to 2 and 1 lines give 3.
    for (QTextBlock block = message->document()->begin(); block.isValid(); block = block.next())
        lines += std::max(1, block.layout()->lineCount());
    lines = std::max(1, lines);
    if (lines == 1)
        message->setAlignment(Qt::AlignHCenter);
    // With a line spacing of 13, 3 lines give 39: the frame is then 69 high, the buttons start at
    // 74 and the window is 99 high.
    messageHeight = lines * QFontMetrics(font).lineSpacing();
    message->setFixedHeight(messageHeight);

    frame->setGeometry(5, 0, 290, messageHeight + 30);
    frame->lower();
}

bool CBoxDialog::IsCentred() const {
    return message->document()->begin().blockFormat().alignment().testFlag(Qt::AlignHCenter);
}

void CBoxDialog::FinishLayout() {
    setFixedSize(kBoxWidth, messageHeight + 60);
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    QRect over;
    // A hidden or absent owner gives no useful place, so the primary screen's free area is used
    // instead.
    if (owner && owner->isVisible()) {
        over = owner->frameGeometry();
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        over = screen->availableGeometry();
    }
    if (over.isValid())
        move(over.center() - QPoint(width() / 2, height() / 2));
}

} // namespace zarpine
