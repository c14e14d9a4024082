#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>

namespace zarpine {

// Hands items from one thread to another, holding at most a few: the producer
// waits while the queue is full. Either side may close it; the other then
// stops waiting.
template <typename T> class BoundedQueue {
public:
    explicit BoundedQueue(std::size_t most) : capacity(most) {}

    // False when the queue was closed: the item is not wanted any more.
    bool Push(T&& item) {
        std::unique_lock lock(mutex);
        notFull.wait(lock, [this] { return closed || items.size() < capacity; });
        if (closed)
            return false;
        items.push_back(std::move(item));
        notEmpty.notify_one();
        return true;
    }

    // The next item, or nothing once the queue is closed and empty.
    std::optional<T> Pop() {
        std::unique_lock lock(mutex);
        notEmpty.wait(lock, [this] { return closed || !items.empty(); });
        if (items.empty())
            return std::nullopt;
        std::optional<T> item(std::move(items.front()));
        items.pop_front();
        notFull.notify_one();
        return item;
    }

    void Close() {
        std::lock_guard lock(mutex);
        closed = true;
        notFull.notify_all();
        notEmpty.notify_all();
    }

private:
    const std::size_t capacity;
    std::mutex mutex;
    std::condition_variable notFull;
    std::condition_variable notEmpty;
    std::deque<T> items;
    bool closed = false;
};

} // namespace zarpine
