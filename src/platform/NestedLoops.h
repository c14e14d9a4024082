#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

namespace zarpine {

// Every nested event loop the program runs (a dialog's or a menu's exec, a
// wait) is registered here together with the way to end it. Ending the
// program inside such a loop first ends them all; whatever would destroy an
// object that a running loop still uses waits until the loops have unwound.
class NestedLoops {
public:
    // Registers a running loop for its lifetime. owner is the window the loop
    // belongs to (a dialog's parent note), so that one window's loops can be ended.
    class Scope {
    public:
        Scope(QObject* owner, std::function<void()> end);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        int serial;
    };

    // How many registered loops are running now.
    static int Depth();
    // Ends every running loop, the innermost first. From now on a new loop is
    // not entered at all (Ending() tells the runners so).
    static void EndAll();
    static bool Ending();
    // Loops may be entered again (the end has been carried out).
    static void Resume();
    // Ends the loops that belong to owner or to one of its children.
    static void EndOwnedBy(const QObject* owner);
    // Runs action on the calling thread once no registered loop runs any more:
    // from the event loop, never from inside the caller, so the caller's stack
    // has unwound. Dropped when context is destroyed first.
    static void WhenUnwound(QObject* context, std::function<void()> action);
    // Back to the state of a fresh start (tests).
    static void Reset();

private:
    struct Loop {
        int serial;
        QPointer<QObject> owner;
        std::function<void()> end;
    };
    struct Pending {
        QPointer<QObject> context;
        std::function<void()> action;
    };
    static void RunPendingLater();
    static std::vector<Loop>& Loops();
    static std::vector<Pending>& PendingActions();
    static bool& EndingFlag();
};

} // namespace zarpine
