#include "notes/BodyDialogs.h"

#include "notes/CParagraph.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>

namespace zarpine::notes {

namespace {

BodyDialogs*& Installed() {
    static BodyDialogs* dialogs = nullptr;
    return dialogs;
}

} // namespace

std::optional<QFont> BodyDialogs::ChooseFont(QWidget* parent, const QFont& initial) {
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, initial, parent);
    if (!ok)
        return std::nullopt;
    return font;
}

std::optional<QColor> BodyDialogs::ChooseColor(QWidget* parent, const QColor& initial) {
    const QColor color = QColorDialog::getColor(initial, parent);
    if (!color.isValid())
        return std::nullopt;
    return color;
}

QString BodyDialogs::ChooseOpenFile(QWidget* parent, const QString& filter) {
    return QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
}

bool BodyDialogs::RunParagraph(CParagraph& dialog) {
    return dialog.exec() == QDialog::Accepted;
}

BodyDialogs& BodyDialogs::Current() {
    static BodyDialogs qtDialogs;
    BodyDialogs* installed = Installed();
    return installed != nullptr ? *installed : qtDialogs;
}

BodyDialogs* BodyDialogs::Install(BodyDialogs* dialogs) {
    BodyDialogs* previous = Installed();
    Installed() = dialogs;
    return previous;
}

} // namespace zarpine::notes
