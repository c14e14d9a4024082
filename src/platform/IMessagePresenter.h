#pragma once

#include "platform/PictureIds.h"

#include <QString>

class QObject;

namespace zarpine {

// Icons of the system's message box.
enum class SystemIcon { Error, Warning, Information, Question };

// Shows the user's messages. The widget layer installs the real boxes; the
// storage layer and anything below the windows reach the user only through
// here, so tests can record and answer every box.
class IMessagePresenter {
public:
    IMessagePresenter() = default;
    IMessagePresenter(const IMessagePresenter&) = delete;
    IMessagePresenter& operator=(const IMessagePresenter&) = delete;
    virtual ~IMessagePresenter() = default;

    // The program's information box (one "Ok" button).
    virtual void ShowMessage(QObject* owner, const QString& title, const QString& frame, const QString& text,
                             int icon) = 0;
    // The program's question box; true for "Yes".
    virtual bool AskYesNo(QObject* owner, const QString& title, const QString& frame, const QString& text,
                          int icon) = 0;
    // The system's message box with one "OK" button.
    virtual void SystemMessage(const QString& caption, const QString& text, SystemIcon icon) = 0;
    // The system's message box with "Yes" and "No"; true for "Yes".
    virtual bool SystemYesNo(const QString& caption, const QString& text, SystemIcon icon) = 0;
};

} // namespace zarpine
