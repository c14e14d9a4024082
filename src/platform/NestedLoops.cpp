/*
 * Keeps one program-wide list of running nested loops and a queue of actions that must wait until
 * that list is empty. A Scope adds its loop on construction and takes it out on destruction; the
 * Scope that empties the list schedules the queue. EndAll and EndOwnedBy only call the end
 * handlers, so a loop stays counted until its Scope is destroyed. The shared state has no lock.
 */
#include "platform/NestedLoops.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>

namespace zarpine {

namespace {
int nextSerial = 0;
bool runScheduled = false;

// Climbs the parent chain from object, so an object counts as inside itself and a null object
// gives false.
bool IsOrIsInside(const QObject* object, const QObject* owner) {
    for (; object != nullptr; object = object->parent()) {
        if (object == owner)
            return true;
    }
    return false;
}
} // namespace

std::vector<NestedLoops::Loop>& NestedLoops::Loops() {
    static std::vector<Loop> loops;
    return loops;
}

std::vector<NestedLoops::Pending>& NestedLoops::PendingActions() {
    static std::vector<Pending> pending;
    return pending;
}

bool& NestedLoops::EndingFlag() {
    static bool ending = false;
    return ending;
}

NestedLoops::Scope::Scope(QObject* owner, std::function<void()> end) : serial(++nextSerial) {
    Loops().push_back(Loop{serial, owner, std::move(end)});
}

NestedLoops::Scope::~Scope() {
    auto& loops = Loops();
    // Matched by serial rather than popped, so scopes may end in any order, and one whose entry
    // Reset has dropped removes nothing.
    loops.erase(
        std::remove_if(loops.begin(), loops.end(), [this](const Loop& l) { return l.serial == serial; }),
        loops.end());
    if (loops.empty() && !PendingActions().empty())
        RunPendingLater();
}

int NestedLoops::Depth() {
    return static_cast<int>(Loops().size());
}

void NestedLoops::EndAll() {
    EndingFlag() = true;
    // An end handler may close a loop further in; work on a copy, innermost first.
    const std::vector<Loop> loops = Loops();
    for (auto it = loops.rbegin(); it != loops.rend(); ++it) {
        if (it->end)
            it->end();
    }
}

bool NestedLoops::Ending() {
    return EndingFlag();
}

void NestedLoops::Resume() {
    EndingFlag() = false;
}

void NestedLoops::EndOwnedBy(const QObject* owner) {
    const std::vector<Loop> loops = Loops();
    for (auto it = loops.rbegin(); it != loops.rend(); ++it) {
        // A loop registered without an owner, or whose owner has been destroyed, is skipped here;
        // EndAll still ends it.
        if (it->owner && IsOrIsInside(it->owner.data(), owner) && it->end)
            it->end();
    }
}

void NestedLoops::WhenUnwound(QObject* context, std::function<void()> action) {
    PendingActions().push_back(Pending{context, std::move(action)});
    if (Loops().empty())
        RunPendingLater();
}

void NestedLoops::RunPendingLater() {
    if (runScheduled)
        return;
    runScheduled = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        // Cleared first, so an action that calls WhenUnwound can schedule a turn of its own.
        runScheduled = false;
        // A loop may have started again before this turn came.
        if (!Loops().empty())
            return;
        // Swapped out because an action may queue another, which would otherwise change the vector
        // being walked.
        std::vector<Pending> pending;
        pending.swap(PendingActions());
        for (Pending& p : pending) {
            if (p.context && p.action)
                p.action();
        }
    });
}

void NestedLoops::Reset() {
    Loops().clear();
    PendingActions().clear();
    EndingFlag() = false;
}

} // namespace zarpine
