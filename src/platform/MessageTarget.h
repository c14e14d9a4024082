#pragma once

#include <QPointer>
#include <QtGlobal>

#include <functional>
#include <unordered_map>

class QObject;

namespace zarpine {

using WParam = quintptr;
using LParam = qintptr;
using LResult = qintptr;

// A receiver of numbered messages, dispatched through one table like a
// message map. Mixed into the tray window and the note windows.
class MessageTarget {
public:
    using Handler = std::function<LResult(WParam, LParam)>;

    MessageTarget() = default;
    MessageTarget(const MessageTarget&) = delete;
    MessageTarget& operator=(const MessageTarget&) = delete;
    virtual ~MessageTarget() = default;

    // Runs the handler of msg; 0 when the table has none.
    LResult Dispatch(unsigned msg, WParam wParam, LParam lParam);
    bool Handles(unsigned msg) const { return table.count(msg) != 0; }

protected:
    void Map(unsigned msg, Handler handler) { table[msg] = std::move(handler); }

private:
    std::unordered_map<unsigned, Handler> table;
};

// A guarded, typed pointer to a window that receives messages. Built from an
// object that is both a QObject and a MessageTarget, so no cast is needed; it
// reads null once that object is destroyed.
class TargetPointer {
public:
    TargetPointer() = default;
    template <class Window> TargetPointer(Window* window) : object(window), target(window) {}

    MessageTarget* Target() const { return object ? target : nullptr; }
    QObject* Object() const { return object.data(); }

private:
    QPointer<QObject> object;
    MessageTarget* target = nullptr;
};

// A sent message: a direct call, answered at once.
LResult SendMessage(MessageTarget* target, unsigned msg, WParam wParam = 0, LParam lParam = 0);

// A posted message: queued to the receiver's thread and dispatched later.
// receiver is the QObject that is also the MessageTarget; a message to a
// receiver destroyed meanwhile is dropped. Safe to call from any thread.
bool PostMessage(QObject* receiver, unsigned msg, WParam wParam = 0, LParam lParam = 0);

} // namespace zarpine
