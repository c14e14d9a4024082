// Requests arrive from any computer on the network: any bytes, cut anywhere,
// must be framed and parsed without harm, and what parses must round-trip.
#include "network/RequestReader.h"
#include "network/WireFormat.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    // The first byte chooses how the stream is cut into reads.
    const std::size_t piece = 1 + data[0] % 64;
    std::string_view stream(reinterpret_cast<const char*>(data) + 1, size - 1);
    zarpine::RequestReader reader(64 * 1024);
    while (!stream.empty()) {
        std::string_view read = stream.substr(0, piece);
        stream.remove_prefix(read.size());
        while (!read.empty()) {
            const auto status = reader.Feed(read);
            if (status == zarpine::RequestReader::Status::Complete) {
                const zarpine::TransferRequest request = reader.TakeRequest();
                const std::string again = zarpine::WireFormat::SerializeRequest(request);
                zarpine::TransferRequest back;
                if (!zarpine::WireFormat::ParseRequestBody(std::string_view(again).substr(4), back) ||
                    back.kind != request.kind || back.login != request.login ||
                    back.password != request.password || back.payload != request.payload)
                    __builtin_trap();
                std::string_view file;
                if (zarpine::WireFormat::NoteFileOf(request.payload, file) &&
                    (file.size() % 32 != 0 || file.size() + 4 > request.payload.size()))
                    __builtin_trap();
            } else if (status != zarpine::RequestReader::Status::NeedMore) {
                reader.Reset(); // the server closes such a connection
                read = {};
            }
            if (reader.Buffered() > 64 * 1024)
                __builtin_trap();
        }
    }
    return 0;
}
