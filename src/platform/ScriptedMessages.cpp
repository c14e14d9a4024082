/*
 * Stands in for the message presenter as long as it lives, recording each box and answering
 * questions from a queue. Every presenter method packs its arguments into a Box and passes it to
 * Record, which stores it, runs the hook and then picks the answer. The mutex guards the recorded
 * boxes, the answers and the hook.
 */
#include "platform/ScriptedMessages.h"

#include "platform/UserMessages.h"

namespace zarpine {

// Installing this presenter returns the one before it, which the destructor puts back; nested
// instances must therefore end in reverse order.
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

void ScriptedMessages::SetWhileOpen(std::function<void(const Box&)> hook) {
    std::lock_guard lock(mutex);
    whileOpen = std::move(hook);
}

bool ScriptedMessages::Record(Box box) {
    // A copy, so SetWhileOpen may replace the hook while this one runs.
    std::function<void(const Box&)> hook;
    {
        std::lock_guard lock(mutex);
        shown.push_back(box);
        hook = whileOpen;
    }
    // Outside the lock: the hook may show further boxes.
    if (hook)
        hook(box);
    // Answers are taken only after the hook, so it can still add one for this box, and a question
    // it asks itself takes its answer first.
    std::lock_guard lock(mutex);
    const bool question = box.kind == Kind::Question || box.kind == Kind::SystemQuestion;
    // Plain messages use up no answer, and a question with an empty queue counts as no.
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
