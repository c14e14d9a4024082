#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

class QWidget;

namespace zarpine {

class CParagraph;

// The common dialogs the body opens. Tests install a scripted set that answers
// as the user would; the program uses Qt's dialogs.
class BodyDialogs {
public:
    BodyDialogs() = default;
    BodyDialogs(const BodyDialogs&) = delete;
    BodyDialogs& operator=(const BodyDialogs&) = delete;
    virtual ~BodyDialogs() = default;

    // Each returns nothing (or an empty name) when the user cancels.
    virtual std::optional<QFont> ChooseFont(QWidget* parent, const QFont& initial);
    virtual std::optional<QColor> ChooseColor(QWidget* parent, const QColor& initial);
    virtual QString ChooseOpenFile(QWidget* parent, const QString& filter);
    virtual bool RunParagraph(CParagraph& dialog);

    static BodyDialogs& Current();
    // Returns the previous set; nullptr restores Qt's dialogs.
    static BodyDialogs* Install(BodyDialogs* dialogs);
};

} // namespace zarpine
