#pragma once

#include "platform/IMessagePresenter.h"

class QWidget;

namespace zarpine {

// Shows the program's own boxes and the system's message box as dialogs.
class WidgetPresenter final : public IMessagePresenter {
public:
    // The owner of boxes that name none (the tray window, once it exists).
    void SetDefaultOwner(QWidget* owner) { defaultOwner = owner; }

    void ShowMessage(QObject* owner, const QString& title, const QString& frame, const QString& text,
                     int icon) override;
    bool AskYesNo(QObject* owner, const QString& title, const QString& frame, const QString& text,
                  int icon) override;
    void SystemMessage(const QString& caption, const QString& text, SystemIcon icon) override;
    bool SystemYesNo(const QString& caption, const QString& text, SystemIcon icon) override;

private:
    QWidget* OwnerOf(QObject* owner) const;
    QWidget* defaultOwner = nullptr;
};

} // namespace zarpine
