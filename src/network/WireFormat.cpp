/*
 * Converts requests and answers between structs and the length-prefixed byte records on the wire.
 * The Serialize methods build the body first, because its size goes in front; the Parse methods
 * expect the body without that leading length. PutU32 and GetU32 fix the byte order for all of
 * them.
 */
#include "network/WireFormat.h"

namespace zarpine {

// Lowest byte first: 930 (0x3A2) becomes A2 03 00 00.
void WireFormat::PutU32(std::string& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFFu));
}

// Does no range check: the caller makes sure that four bytes exist from at on. The unsigned char
// cast keeps bytes above 7F from being sign-extended.
std::uint32_t WireFormat::GetU32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

namespace {

void PutString(std::string& out, std::string_view text) {
    WireFormat::PutU32(out, static_cast<std::uint32_t>(text.size()));
    out.append(text);
}

// Cuts one length-prefixed string off the front of rest.
bool TakeString(std::string_view& rest, std::string& text) {
    // On failure rest may already have lost its length field, so the caller gives up on the whole
    // record.
    if (rest.size() < 4)
        return false;
    const std::uint32_t size = WireFormat::GetU32(rest, 0);
    rest.remove_prefix(4);
    if (size > rest.size())
        return false;
    text.assign(rest.substr(0, size));
    rest.remove_prefix(size);
    return true;
}

} // namespace

std::string WireFormat::SerializeRequest(const TransferRequest& request) {
    std::string body;
    body.reserve(kRequestFixedSize + request.login.size() + request.password.size() + request.payload.size());
    PutU32(body, request.kind);
    PutU32(body, request.noteNumber);
    PutU32(body, request.reserved);
    PutU32(body, request.version);
    PutString(body, request.login);
    PutString(body, request.password);
    PutString(body, request.payload);
    std::string out;
    out.reserve(4 + body.size());
    // A request with three empty strings has a body of 28 bytes and goes out as 32.
    PutU32(out, static_cast<std::uint32_t>(body.size()));
    out += body;
    return out;
}

std::string WireFormat::SerializeAnswer(const TransferAnswer& answer) {
    std::string body;
    PutU32(body, answer.status);
    PutU32(body, answer.value);
    PutString(body, answer.payload);
    std::string out;
    PutU32(out, static_cast<std::uint32_t>(body.size()));
    out += body;
    return out;
}

bool WireFormat::ParseRequestBody(std::string_view body, TransferRequest& request) {
    if (body.size() < kRequestFixedSize)
        return false;
    // Filled apart, so request stays unchanged when a string runs past the end.
    TransferRequest parsed;
    parsed.kind = GetU32(body, 0);
    parsed.noteNumber = GetU32(body, 4);
    parsed.reserved = GetU32(body, 8);
    parsed.version = GetU32(body, 12);
    std::string_view rest = body.substr(16);
    if (!TakeString(rest, parsed.login) || !TakeString(rest, parsed.password) || rest.size() < 4)
        return false;
    // Steps over the payload length; the payload is everything that is left.
    rest.remove_prefix(4);
    parsed.payload.assign(rest);
    request = std::move(parsed);
    return true;
}

bool WireFormat::ParseAnswerBody(std::string_view body, TransferAnswer& answer) {
    if (body.size() < kAnswerFixedSize)
        return false;
    answer.status = GetU32(body, 0);
    answer.value = GetU32(body, 4);
    answer.payload.assign(body.substr(kAnswerFixedSize));
    return true;
}

std::string WireFormat::NotePayload(std::string_view noteFile) {
    std::string payload;
    payload.reserve(4 + noteFile.size());
    PutU32(payload, static_cast<std::uint32_t>(noteFile.size()));
    payload.append(noteFile);
    return payload;
}

bool WireFormat::NoteFileOf(std::string_view payload, std::string_view& noteFile) {
    if (payload.size() < 4)
        return false;
    const std::uint32_t size = GetU32(payload, 0);
    // The size test above keeps this subtraction from wrapping.
    if (size > payload.size() - 4)
        return false;
    // Rounds down to whole pieces: an announced 100 gives 96, as 100 % 32 is 4. The result is a
    // view into payload.
    noteFile = payload.substr(4, size - size % kFilePiece);
    return true;
}

} // namespace zarpine
