#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zarpine {

// One request on the transfer connection. Strings are raw bytes.
struct TransferRequest {
    std::uint32_t kind = 0;
    std::uint32_t noteNumber = 0;
    std::uint32_t reserved = 0;
    std::uint32_t version = 0;
    std::string login;
    std::string password;
    std::string payload;
};

// The receiver's answer; the payload is always empty on the wire today.
struct TransferAnswer {
    std::uint32_t status = 0;
    std::uint32_t value = 0;
    std::string payload;
};

// The bytes of the note-transfer protocol: every integer is unsigned 32-bit
// little-endian, every string is preceded by its length, and each record is
// preceded by the number of bytes that follow.
class WireFormat {
public:
    static constexpr std::uint32_t kKindVersion = 1;
    static constexpr std::uint32_t kKindNote = 14;

    // What this program sends and reports, and the thresholds of the peers.
    static constexpr std::uint32_t kProgramVersion = 930;
    static constexpr std::uint32_t kLowestAcceptedVersion = 900;
    static constexpr std::uint32_t kLowestWarnedVersion = 450;

    static constexpr std::uint32_t kStatusVersion = 1;
    static constexpr std::uint32_t kStatusNoteTaken = 14;
    static constexpr std::uint32_t kStatusRefused = 0;
    static constexpr std::uint32_t kStatusBadLogin = 0xFFFFFFFFu;

    // Fixed part of a request after its length: kind, number, reserved,
    // version and the three string lengths.
    static constexpr std::uint32_t kRequestFixedSize = 28;
    // Fixed part of an answer after its length: status, value, payload length.
    static constexpr std::uint32_t kAnswerFixedSize = 12;
    // Note files move in whole pieces of the file cipher's block.
    static constexpr std::size_t kFilePiece = 32;

    static std::string SerializeRequest(const TransferRequest& request);
    static std::string SerializeAnswer(const TransferAnswer& answer);

    // The request record from the bytes after the length field, cut in field
    // order; the payload length field is read and the rest taken as payload.
    // False when a string length runs past the end.
    static bool ParseRequestBody(std::string_view body, TransferRequest& request);
    // The answer from the bytes after the length field (at least the fixed part).
    static bool ParseAnswerBody(std::string_view body, TransferAnswer& answer);

    // A kind-14 payload: the file length F and the F bytes of the note file.
    static std::string NotePayload(std::string_view noteFile);
    // The note file of a kind-14 payload, cut to whole pieces; false when the
    // announced file length runs past the payload.
    static bool NoteFileOf(std::string_view payload, std::string_view& noteFile);

    static void PutU32(std::string& out, std::uint32_t value);
    static std::uint32_t GetU32(std::string_view bytes, std::size_t at);
};

} // namespace zarpine
