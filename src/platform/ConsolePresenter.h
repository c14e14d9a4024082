#pragma once

#include "platform/IMessagePresenter.h"

namespace zarpine {

// Writes every box to standard error; questions answer "No". Used by the
// maintenance command and before the windows exist.
class ConsolePresenter final : public IMessagePresenter {
public:
    void ShowMessage(QObject* owner, const QString& title, const QString& frame, const QString& text,
                     int icon) override;
    bool AskYesNo(QObject* owner, const QString& title, const QString& frame, const QString& text,
                  int icon) override;
    void SystemMessage(const QString& caption, const QString& text, SystemIcon icon) override;
    bool SystemYesNo(const QString& caption, const QString& text, SystemIcon icon) override;
};

} // namespace zarpine
