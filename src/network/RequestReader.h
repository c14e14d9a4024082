#pragma once

#include "network/WireFormat.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zarpine {

// Collects the requests of one connection from the bytes as they arrive.
// Each request is its announced length and exactly that many bytes; bytes
// after a complete request belong to the next one. A length above the limit,
// or too short for the fixed fields, is refused as soon as it is read, before
// anything of the request is kept.
class RequestReader {
public:
    enum class Status {
        NeedMore, // every byte given was taken; the request is not complete yet
        Complete, // Request() holds one request; the bytes after it are left in data
        TooLarge, // the announced length is above the limit
        Malformed // too short for the fixed fields, or a string runs past the end
    };

    explicit RequestReader(std::uint32_t limit) : maxLength(limit) {}

    // Takes bytes off the front of data, up to the end of one request.
    Status Feed(std::string_view& data);
    const TransferRequest& Request() const { return request; }
    TransferRequest TakeRequest() { return std::move(request); }

    // Whether part of a request has arrived and the rest is awaited.
    bool Collecting() const { return headerSize > 0; }
    // Bytes held for the request being collected.
    std::size_t Buffered() const { return body.size(); }
    void Reset();

private:
    std::uint32_t maxLength;
    char header[4] = {};
    std::size_t headerSize = 0;
    std::uint32_t expected = 0;
    std::string body;
    TransferRequest request;
};

} // namespace zarpine
