#pragma once

#include "platform/IMessagePresenter.h"

#include <QList>

#include <deque>
#include <functional>
#include <mutex>

namespace zarpine {

// Test double: records every box shown and answers questions from a script.
// While it lives it is the installed presenter.
class ScriptedMessages final : public IMessagePresenter {
public:
    enum class Kind { Message, Question, System, SystemQuestion };
    struct Box {
        Kind kind;
        QString title; // window title, or the system box's caption
        QString frame;
        QString text;
        int icon; // resource number, or the SystemIcon value for system boxes
    };

    ScriptedMessages();
    ~ScriptedMessages() override;

    // The next question is answered with this; unscripted questions answer "No".
    void AddAnswer(bool yes);
    QList<Box> Shown() const;
    // Texts of every box shown, in order.
    QStringList Texts() const;
    void Clear();
    // Runs while each box is open, before it is answered: what happens meanwhile
    // in the nested event loop of a real box.
    void SetWhileOpen(std::function<void(const Box&)> hook);

    void ShowMessage(QObject* owner, const QString& title, const QString& frame, const QString& text,
                     int icon) override;
    bool AskYesNo(QObject* owner, const QString& title, const QString& frame, const QString& text,
                  int icon) override;
    void SystemMessage(const QString& caption, const QString& text, SystemIcon icon) override;
    bool SystemYesNo(const QString& caption, const QString& text, SystemIcon icon) override;

private:
    bool Record(Box box);

    mutable std::mutex mutex;
    QList<Box> shown;
    std::deque<bool> answers;
    std::function<void(const Box&)> whileOpen;
    IMessagePresenter* previous;
};

} // namespace zarpine
