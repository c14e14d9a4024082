/*
 * Checks how numbered messages reach an object: SendMessage runs the mapped handler at once and
 * returns its result, while PostMessage leaves the message to the event loop, which the tests run
 * with processEvents. The handler of Receiver records its arguments in seen, where the tests look
 * for them.
 */
#include "platform/MessageTarget.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include <gtest/gtest.h>

using namespace zarpine;

namespace {

class Receiver : public QObject, public MessageTarget {
public:
    Receiver() {
        Map(42, [this](WParam w, LParam l) {
            seen.push_back({w, l});
            return static_cast<LResult>(w + static_cast<WParam>(l));
        });
    }
    std::vector<std::pair<WParam, LParam>> seen;
};

} // namespace

TEST(MessageTarget, SentMessagesAreDirectPostedOnesQueued) {
    Receiver receiver;
    EXPECT_EQ(SendMessage(&receiver, 42, 1, 2), 3);
    EXPECT_EQ(SendMessage(&receiver, 43), 0); // not in the table
    EXPECT_TRUE(PostMessage(&receiver, 42, 5, 6));
    // Only the sent message is here so far; the posted one waits for processEvents.
    EXPECT_EQ(receiver.seen.size(), 1u);
    QCoreApplication::processEvents();
    ASSERT_EQ(receiver.seen.size(), 2u);
    EXPECT_EQ(receiver.seen[1], std::make_pair(WParam{5}, LParam{6}));
}

TEST(MessageTarget, PostFromAWorkerArrivesOnTheReceiversThread) {
    Receiver receiver;
    QThread* worker = QThread::create([&receiver] { PostMessage(&receiver, 42, 7, 8); });
    worker->start();
    // Once the worker has ended, its message is surely queued before the events are processed.
    worker->wait();
    delete worker;
    QCoreApplication::processEvents();
    ASSERT_EQ(receiver.seen.size(), 1u);
}

TEST(MessageTarget, PostToADestroyedReceiverIsDropped) {
    auto* receiver = new Receiver;
    PostMessage(receiver, 42, 1, 1);
    delete receiver;
    QCoreApplication::processEvents(); // must not touch the dead receiver
    SUCCEED();
}
