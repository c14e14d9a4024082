#pragma once

#include "platform/IMessagePresenter.h"

namespace zarpine {

// The presenter in use for the whole program. Without one installed, boxes
// are written to standard error and questions answer "No".
class UserMessages {
public:
    static IMessagePresenter& Presenter();
    // Installs a presenter (nullptr restores the console one); returns the previous.
    static IMessagePresenter* SetPresenter(IMessagePresenter* presenter);

    static void ShowMessage(QObject* owner, const QString& title, const QString& frame, const QString& text,
                            int icon) {
        Presenter().ShowMessage(owner, title, frame, text, icon);
    }
    static bool AskYesNo(QObject* owner, const QString& title, const QString& frame, const QString& text,
                         int icon) {
        return Presenter().AskYesNo(owner, title, frame, text, icon);
    }
    static void SystemMessage(const QString& caption, const QString& text, SystemIcon icon) {
        Presenter().SystemMessage(caption, text, icon);
    }
    static bool SystemYesNo(const QString& caption, const QString& text, SystemIcon icon) {
        return Presenter().SystemYesNo(caption, text, icon);
    }
};

} // namespace zarpine
