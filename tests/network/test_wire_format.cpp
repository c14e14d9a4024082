/*
 * Pins down the bytes that two programs exchange and the files a received note turns into. A
 * request or answer is a little-endian length followed by that many bytes; RequestReader gathers
 * such a body from whatever pieces arrive, and WireFormat parses it once it is whole. The note
 * file inside the payload has a length of its own and is cut to whole pieces, and ReceivedNoteFile
 * writes it under a number made from the time of receipt.
 */
#include "network/ReceivedNoteFile.h"
#include "network/RequestReader.h"
#include "network/WireFormat.h"

#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace zarpine;

namespace {

std::string Bytes(std::initializer_list<unsigned> values) {
    std::string out;
    for (unsigned v : values)
        out.push_back(static_cast<char>(v));
    return out;
}

TransferRequest NoteRequest(std::string payload) {
    TransferRequest request;
    request.kind = WireFormat::kKindNote;
    request.noteNumber = 7;
    request.version = WireFormat::kProgramVersion;
    request.login = "guest";
    request.payload = std::move(payload);
    return request;
}

} // namespace

TEST(WireFormat, RequestBytesAreLittleEndianAndLengthPrefixed) {
    TransferRequest request;
    request.kind = 1;
    request.version = 930;
    // The length 28 leaves out its own 4 bytes: four numbers of 4 bytes each, with the version
    // last, then three empty lengths, 16 + 12.
    const std::string expected = Bytes(
        {28, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xA2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(WireFormat::SerializeRequest(request), expected);

    const std::string note = WireFormat::SerializeRequest(NoteRequest("xy"));
    EXPECT_EQ(WireFormat::GetU32(note, 0), note.size() - 4);
    EXPECT_EQ(note.substr(20, 9), Bytes({5, 0, 0, 0}) + "guest");
}

TEST(WireFormat, AnswerBytes) {
    EXPECT_EQ(WireFormat::SerializeAnswer({1, 930, {}}),
              Bytes({12, 0, 0, 0, 1, 0, 0, 0, 0xA2, 3, 0, 0, 0, 0, 0, 0}));
    const std::string refused = WireFormat::SerializeAnswer({WireFormat::kStatusBadLogin, 0, {}});
    EXPECT_EQ(refused.substr(4, 4), Bytes({0xFF, 0xFF, 0xFF, 0xFF}));
    TransferAnswer parsed;
    ASSERT_TRUE(WireFormat::ParseAnswerBody(refused.substr(4), parsed));
    EXPECT_EQ(parsed.status, 0xFFFFFFFFu);
}

TEST(WireFormat, RequestRoundTrip) {
    const TransferRequest sent = NoteRequest(WireFormat::NotePayload(std::string(64, 'n')));
    const std::string bytes = WireFormat::SerializeRequest(sent);
    TransferRequest got;
    ASSERT_TRUE(WireFormat::ParseRequestBody(std::string_view(bytes).substr(4), got));
    EXPECT_EQ(got.kind, sent.kind);
    EXPECT_EQ(got.noteNumber, 7u);
    EXPECT_EQ(got.version, 930u);
    EXPECT_EQ(got.login, "guest");
    EXPECT_EQ(got.password, "");
    std::string_view file;
    ASSERT_TRUE(WireFormat::NoteFileOf(got.payload, file));
    EXPECT_EQ(file, std::string(64, 'n'));
}

TEST(WireFormat, MalformedBodiesAreRefused) {
    const std::string good = WireFormat::SerializeRequest(NoteRequest("p")).substr(4);
    std::string loginTooLong = good;
    // The body has 34 bytes and the login length ends at 20, so 100 reaches far past the 14 that
    // are left.
    loginTooLong[16] = 100;
    std::string passwordTooLong = good;
    // Offset 25 is the password length, after 16 bytes of numbers, 4 of login length and 5 of
    // login; 255 is more than the 5 bytes that follow it.
    passwordTooLong[16 + 4 + 5] = static_cast<char>(0xFF);
    const struct {
        const char* name;
        std::string body;
    } cases[] = {
        {"empty", ""},
        {"fixed part cut", good.substr(0, 27)},
        {"login past the end", loginTooLong},
        {"password past the end", passwordTooLong},
        {"no payload length", good.substr(0, 16 + 4 + 5 + 4)},
    };
    for (const auto& c : cases) {
        TransferRequest request;
        EXPECT_FALSE(WireFormat::ParseRequestBody(c.body, request)) << c.name;
    }
}

TEST(WireFormat, NoteFileIsCutToWholePiecesAndChecked) {
    std::string_view file;
    EXPECT_TRUE(WireFormat::NoteFileOf(WireFormat::NotePayload(std::string(70, 'a')), file));
    // Only the size may be read: the payload was a temporary that ended with the line above, and
    // the view does not own its characters.
    EXPECT_EQ(file.size(), 64u);
    std::string lying = WireFormat::NotePayload(std::string(32, 'a'));
    // The payload begins with the file's length; 33 claims one byte more than the 32 that follow.
    lying[0] = 33;
    EXPECT_FALSE(WireFormat::NoteFileOf(lying, file));
    EXPECT_FALSE(WireFormat::NoteFileOf("abc", file));
}

TEST(RequestReader, CollectsAcrossPiecesAndKeepsWhatFollows) {
    const std::string one = WireFormat::SerializeRequest(NoteRequest("first"));
    const std::string two = WireFormat::SerializeRequest(NoteRequest("second"));
    const std::string stream = one + two;
    RequestReader reader(1024);
    std::vector<std::string> payloads;
    // Byte by byte: the header itself arrives split.
    for (char c : stream) {
        // Feed takes its view by reference and moves it past what it used, so an empty piece means
        // the byte was consumed.
        std::string_view piece(&c, 1);
        if (reader.Feed(piece) == RequestReader::Status::Complete)
            payloads.push_back(reader.TakeRequest().payload);
        EXPECT_TRUE(piece.empty());
    }
    // All at once: the second request is left for the next call.
    std::string_view all(stream);
    ASSERT_EQ(reader.Feed(all), RequestReader::Status::Complete);
    payloads.push_back(reader.TakeRequest().payload);
    EXPECT_EQ(all.size(), two.size());
    ASSERT_EQ(reader.Feed(all), RequestReader::Status::Complete);
    payloads.push_back(reader.TakeRequest().payload);
    EXPECT_EQ(payloads, (std::vector<std::string>{"first", "second", "first", "second"}));
    EXPECT_FALSE(reader.Collecting());
}

TEST(RequestReader, RefusesBadLengthsBeforeBuffering) {
    const struct {
        std::string header;
        RequestReader::Status status;
    } cases[] = {
        {Bytes({0xFF, 0xFF, 0xFF, 0xFF}), RequestReader::Status::TooLarge},
        {Bytes({0x01, 0x04, 0x00, 0x00}), RequestReader::Status::TooLarge}, // 1025
        {Bytes({0, 0, 0, 0}), RequestReader::Status::Malformed},
        {Bytes({27, 0, 0, 0}), RequestReader::Status::Malformed},
    };
    for (const auto& c : cases) {
        RequestReader reader(1024);
        // Body bytes follow the header at once, so a reader that stored them before judging the
        // length would show them in Buffered.
        std::string data = c.header + std::string(100, 'x');
        std::string_view view(data);
        EXPECT_EQ(reader.Feed(view), c.status);
        EXPECT_EQ(reader.Buffered(), 0u);
    }
}

// The time is read as the digits yyyyMMddHHmmss and kept modulo 2^32 as a signed number.
// 20240229235959 leaves 2343337207, which is above 2147483647 and so becomes -1951630089; the
// first case leaves 1853316695 and stays positive.
TEST(ReceivedNoteFile, ReceiveNumberWrapsTheFourteenDigits) {
    const struct {
        QDateTime time;
        std::int32_t number;
    } cases[] = {
        {QDateTime(QDate(2026, 12, 14), QTime(5, 19, 27)), 1853316695},
        {QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59)), -1951630089},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReceivedNoteFile::ReceiveNumber(c.time), c.number);
    }
    EXPECT_EQ(ReceivedNoteFile::FileName(-1951630089), QStringLiteral("temp-1951630089.dat"));
}

TEST(ReceivedNoteFile, SameSecondGivesDistinctOwnerOnlyFiles) {
    test::TempFolder folder;
    const std::string file(70, 'f');
    // Write takes the number by reference and changes it to the one it used. The largest int is
    // chosen so that the second file must step over the edge.
    std::int32_t first = 2147483647;
    std::int32_t second = first;
    ASSERT_TRUE(ReceivedNoteFile::Write(folder.Path(), first, file));
    ASSERT_TRUE(ReceivedNoteFile::Write(folder.Path(), second, file));
    EXPECT_EQ(first, 2147483647);
    EXPECT_EQ(second, -2147483647 - 1); // the next number, wrapped
    const QFileInfo info(ReceivedNoteFile::PathOf(folder.Path(), first));
    EXPECT_EQ(info.size(), 64);
    EXPECT_EQ(info.permissions() &
                  (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
              QFileDevice::Permissions());
}

TEST(ReceivedNoteFile, APlantedLinkIsNeverFollowed) {
    test::TempFolder folder;
    const QString target = folder.File(QStringLiteral("victim"));
    // The link's target does not exist, so a plain check for the file would call the name free and
    // writing would create the target. The name must count as taken, which moves the note from 5
    // to 6.
    ASSERT_TRUE(QFile::link(target, ReceivedNoteFile::PathOf(folder.Path(), 5)));
    std::int32_t number = 5;
    ASSERT_TRUE(ReceivedNoteFile::Write(folder.Path(), number, std::string(32, 'x')));
    EXPECT_EQ(number, 6);
    EXPECT_FALSE(QFileInfo::exists(target));
}
