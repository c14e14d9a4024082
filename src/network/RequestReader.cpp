/*
 * Cuts a connection's byte stream into requests, whatever the sizes in which it arrives. Feed
 * first gathers four length bytes, judges the announced length, then gathers the body and parses
 * it; half-read state stays in the object between calls. Every outcome except NeedMore clears that
 * state.
 */
#include "network/RequestReader.h"

#include <algorithm>

namespace zarpine {

void RequestReader::Reset() {
    headerSize = 0;
    expected = 0;
    body.clear();
    body.shrink_to_fit();
}

RequestReader::Status RequestReader::Feed(std::string_view& data) {
    while (headerSize < 4) {
        if (data.empty())
            return Status::NeedMore;
        header[headerSize++] = data.front();
        data.remove_prefix(1);
        if (headerSize == 4) {
            expected = WireFormat::GetU32(std::string_view(header, 4), 0);
            if (expected > maxLength) {
                Reset();
                return Status::TooLarge;
            }
            if (expected < WireFormat::kRequestFixedSize) {
                Reset();
                return Status::Malformed;
            }
        }
    }
    // The buffer grows with what arrives, never by what was announced.
    const std::size_t wanted = std::min<std::size_t>(expected - body.size(), data.size());
    body.append(data.substr(0, wanted));
    data.remove_prefix(wanted);
    if (body.size() < expected)
        return Status::NeedMore;
    const bool parsed = WireFormat::ParseRequestBody(body, request);
    // Drops only the collected bytes; the parsed result stays in request until it is taken or
    // replaced.
    Reset();
    return parsed ? Status::Complete : Status::Malformed;
}

} // namespace zarpine
