/*
 * Keeps running totals of notes and bytes under one mutex: Reserve raises them, and Cancel or
 * Release lowers them, Release by the size that Assign stored.
 */
#include "network/ReceiveQuota.h"

namespace zarpine {

bool ReceiveQuota::Reserve(std::size_t size) {
    std::lock_guard guard(lock);
    // Subtracting avoids an overflowing sum: with 60 of 64 MiB reserved, 5 MiB exceeds the
    // remaining 4 and is refused.
    if (notes >= limits.notes || size > limits.bytes - bytes)
        return false;
    ++notes;
    bytes += size;
    return true;
}

void ReceiveQuota::Cancel(std::size_t size) {
    std::lock_guard guard(lock);
    --notes;
    bytes -= size;
}

void ReceiveQuota::Assign(std::int32_t number, std::size_t size) {
    std::lock_guard guard(lock);
    assigned.emplace(number, size);
}

void ReceiveQuota::Release(std::int32_t number) {
    std::lock_guard guard(lock);
    const auto found = assigned.find(number);
    if (found == assigned.end())
        return;
    --notes;
    bytes -= found->second;
    assigned.erase(found);
}

std::size_t ReceiveQuota::Notes() const {
    std::lock_guard guard(lock);
    return notes;
}

std::size_t ReceiveQuota::Bytes() const {
    std::lock_guard guard(lock);
    return bytes;
}

} // namespace zarpine
