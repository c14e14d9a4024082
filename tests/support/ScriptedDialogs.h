#pragma once

#include "ui/DialogRunner.h"

#include <QDialog>

#include <deque>
#include <functional>

namespace zarpine::test {

// Answers the program's dialogs as a user would: each dialog goes to the next
// scripted step, then to `answer`; without either it is cancelled. Installed
// while it lives.
class ScriptedDialogs : public DialogRunner {
public:
    using Step = std::function<int(QDialog&)>;

    ScriptedDialogs() : previous(Install(this)) {}
    ~ScriptedDialogs() override { Install(previous); }
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    int Exec(QDialog& dialog) override {
        ++runs;
        if (!script.empty()) {
            const Step step = std::move(script.front());
            script.pop_front();
            return step(dialog);
        }
        return answer ? answer(dialog) : QDialog::Rejected;
    }

    std::deque<Step> script;
    Step answer;
    int runs = 0;

private:
    DialogRunner* previous;
};

} // namespace zarpine::test
