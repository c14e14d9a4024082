#include "platform/ScriptedMessages.h"

#include "platform/UserMessages.h"

namespace zarpine {

ScriptedMessages::ScriptedMessages() : previous(UserMessages::SetPresenter(this)) {}

ScriptedMessages::~ScriptedMessages() {
    UserMessages::SetPresenter(previous);
}

void ScriptedMessages::AddAnswer(bool yes) {
    std::lock_guard lock(mutex);
    answers.push_back(yes);
}

QList<ScriptedMessages::Box> ScriptedMessages::Shown() const {
    std::lock_guard lock(mutex);
    return shown;
}

QStringList ScriptedMessages::Texts() const {
    std::lock_guard lock(mutex);
    QStringList texts;
    for (const Box& b : shown)
        texts << b.text;
    return texts;
}

void ScriptedMessages::Clear() {
    std::lock_guard lock(mutex);
    shown.clear();
    answers.clear();
}

bool ScriptedMessages::Record(Box box) {
    std::lock_guard lock(mutex);
    const bool question = box.kind == Kind::Question || box.kind == Kind::SystemQuestion;
    shown.push_back(std::move(box));
    if (!question || answers.empty())
        return false;
    const bool yes = answers.front();
    answers.pop_front();
    return yes;
}

void ScriptedMessages::ShowMessage(QObject*, const QString& title, const QString& frame, const QString& text,
                                   int icon) {
    Record({Kind::Message, title, frame, text, icon});
}

bool ScriptedMessages::AskYesNo(QObject*, const QString& title, const QString& frame, const QString& text,
                                int icon) {
    return Record({Kind::Question, title, frame, text, icon});
}

void ScriptedMessages::SystemMessage(const QString& caption, const QString& text, SystemIcon icon) {
    Record({Kind::System, caption, QString(), text, static_cast<int>(icon)});
}

bool ScriptedMessages::SystemYesNo(const QString& caption, const QString& text, SystemIcon icon) {
    return Record({Kind::SystemQuestion, caption, QString(), text, static_cast<int>(icon)});
}

} // namespace zarpine
