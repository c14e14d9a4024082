#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>

namespace zarpine {

// Bounds the received notes whose files wait in the data folder for the tray
// window (for the user's answer, or for their import): how many, and their
// bytes. A server worker reserves a share before it writes a file and answers
// "not taken" when there is none; the tray window gives the share back when
// the file is gone. Safe to use from any thread.
class ReceiveQuota {
public:
    struct Limits {
        std::size_t notes = 16;
        std::size_t bytes = 64u * 1024u * 1024u;
    };

    ReceiveQuota() = default;
    explicit ReceiveQuota(Limits bounds) : limits(bounds) {}

    // False, and nothing reserved, when one more file of that size would pass a bound.
    bool Reserve(std::size_t bytes);
    // The reservation of a file that could not be written.
    void Cancel(std::size_t bytes);
    // The reservation now belongs to the file written under number.
    void Assign(std::int32_t number, std::size_t bytes);
    // The file of that number is gone. Files of an earlier run hold nothing.
    void Release(std::int32_t number);

    std::size_t Notes() const;
    std::size_t Bytes() const;

private:
    mutable std::mutex lock;
    const Limits limits{};
    std::size_t notes = 0;
    std::size_t bytes = 0;
    std::multimap<std::int32_t, std::size_t> assigned;
};

} // namespace zarpine
