/*
 * Builds the question shown before a note is deleted: a read-only text of five lines in a group
 * box, with the answer buttons placed below it. The constructor does all the work; Text() reads
 * the finished document back, and PriorityName turns the stored priority into its word while the
 * lines are put together.
 */
#include "notes/CDeleteNote.h"

#include "platform/PictureIds.h"
#include "resources/Resources.h"
#include "storage/RecordValues.h"
#include "ui/YesNoButtons.h"

#include <QGroupBox>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace zarpine {

namespace {
constexpr int kBold = 700;
} // namespace

CDeleteNote::CDeleteNote(QWidget* parent, const QString& login, const QString& group, const QString& created,
                         const QString& priority, const QString& title)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Warning"));
    setWindowIcon(Resources::Icon(picture::kWindow));
    auto* frame = new QGroupBox(QStringLiteral("Delete note"), this);
    text = new QTextEdit(frame);
    text->setObjectName(QString::number(kTextId));
    text->setReadOnly(true);
    // Without focus the text takes no keys and shows no caret; the button colour as base makes it
    // look like part of the dialog.
    text->setFocusPolicy(Qt::NoFocus);
    QPalette pal = text->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Button));
    text->setPalette(pal);

    // Labels in bold, values as typed; values are inserted as text, never markup.
    QTextCursor cursor(text->document());
    QTextCharFormat label;
    label.setFontWeight(kBold);
    // Passed explicitly with each value, because text inserted without a format would continue in
    // the bold of the label.
    const QTextCharFormat plain;
    const std::pair<const char*, QString> lines[] = {{"user: ", login},
                                                     {"group: ", group},
                                                     {"created: ", created},
                                                     {"priority: ", PriorityName(priority)},
                                                     {"title: ", title}};
    bool first = true;
    for (const auto& [name, value] : lines) {
        if (!first)
            cursor.insertText(QStringLiteral("\n"), plain);
        first = false;
        cursor.insertText(QLatin1String(name), label);
        cursor.insertText(value, plain);
    }
    text->setMinimumSize(260, 110);

    auto* inner = new QVBoxLayout(frame);
    inner->addWidget(text);
    const YesNoButtons answers(*this);
    answers.PlaceBelow(*frame);
}

QString CDeleteNote::Text() const {
    return text->toPlainText();
}

QString CDeleteNote::PriorityName(const QString& stored) {
    // The temporary std::string lives until the end of this statement, so the view stays valid
    // during the call.
    const char* name = priority::Name(std::string_view(stored.toStdString()));
    return name ? QString::fromLatin1(name) : QString();
}

} // namespace zarpine
