#include "NetTestSupport.h"

#include "network/TransferClient.h"

#include <QHostAddress>
#include <QThread>

#include <gtest/gtest.h>

#include <random>

using namespace zarpine;
using namespace zarpine::test;

namespace {

ServerLimits ShortLimits() {
    ServerLimits limits;
    limits.stallTimeout = std::chrono::milliseconds(300);
    limits.idleTimeout = std::chrono::milliseconds(2000);
    limits.maxConnections = 32;
    return limits;
}

// A complete, normal exchange: version query and note on one connection.
bool NormalTransfer(quint16 port) {
    TransferClient client;
    client.Start("127.0.0.1", port);
    TransferAnswer answer;
    const bool ok = client.WaitConnected() && client.Request(VersionQuery(), answer) &&
                    client.Request(NoteRequest(NoteFile(4096)), answer) &&
                    answer.status == WireFormat::kStatusNoteTaken;
    client.Stop();
    return ok;
}

std::string Le32(std::uint32_t value) {
    std::string out;
    WireFormat::PutU32(out, value);
    return out;
}

} // namespace

TEST(HostileClients, ServerStaysUpBoundedAndClean) {
    ServerFixture fixture(ShortLimits());
    const quint16 port = fixture.Port();
    ASSERT_TRUE(NormalTransfer(port));
    const long baseline = ResidentKiB();
    ASSERT_GT(baseline, 0);

    // Frames that end early, then the peer goes away.
    const std::string full = WireFormat::SerializeRequest(NoteRequest(std::string(256, 'x')));
    for (std::size_t cut : {1u, 3u, 4u, 20u, 100u, 250u}) {
        RawClient client;
        ASSERT_TRUE(client.Connect(port));
        client.Send(full.substr(0, cut));
        client.socket.disconnectFromHost();
    }

    // Lengths the server must refuse on sight: it closes without an answer.
    for (std::uint32_t length : {0xFFFFFFFFu, 16u * 1024u * 1024u + 1u, 0u, 27u}) {
        RawClient client;
        ASSERT_TRUE(client.Connect(port));
        client.Send(Le32(length) + std::string(64, 'z'));
        EXPECT_TRUE(client.WaitClosed()) << length;
    }

    // Random bytes, some with a plausible length in front.
    std::mt19937 random(12345);
    for (int round = 0; round < 40; ++round) {
        std::string junk(1 + random() % 2000, '\0');
        for (char& c : junk)
            c = static_cast<char>(random());
        if (round % 2 == 0)
            junk = Le32(28 + random() % 200) + junk;
        RawClient client;
        ASSERT_TRUE(client.Connect(port));
        client.Send(junk);
        client.socket.disconnectFromHost();
    }

    // A slow drip that stops midway is closed after the stall limit.
    {
        RawClient client;
        ASSERT_TRUE(client.Connect(port));
        for (std::size_t i = 0; i < 10; ++i) {
            client.Send(full.substr(i, 1));
            QThread::msleep(30);
        }
        EXPECT_TRUE(client.WaitClosed());
    }

    // A large request announced and half sent, then silence: its buffer goes.
    {
        RawClient client;
        ASSERT_TRUE(client.Connect(port));
        client.Send(Le32(8u * 1024u * 1024u) + std::string(1024u * 1024u, 'b'));
        EXPECT_TRUE(client.WaitClosed());
    }
    EXPECT_TRUE(PumpUntil([&] { return fixture.server->BufferedBytes() == 0; }));

    // Five hundred idle connections from a hundred peers: the server holds a
    // bounded number, and a real sender still gets through.
    std::vector<std::unique_ptr<RawClient>> idle;
    for (int i = 0; i < 500; ++i) {
        idle.push_back(std::make_unique<RawClient>());
        idle.back()->socket.bind(QHostAddress(QStringLiteral("127.0.1.%1").arg(1 + i % 100)), 0);
        idle.back()->socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    }
    for (auto& client : idle)
        client->socket.waitForConnected(1000);
    EXPECT_LE(fixture.server->ConnectionCount(), ShortLimits().maxConnections);
    EXPECT_TRUE(NormalTransfer(port));
    idle.clear();

    EXPECT_TRUE(fixture.server->Running());
    EXPECT_TRUE(NormalTransfer(port));
    // Only the three normal transfers left files; nothing of the hostile ones.
    EXPECT_EQ(fixture.ReceivedFiles().size(), 3);
    EXPECT_EQ(fixture.server->BufferedBytes(), 0u);
    EXPECT_LT(ResidentKiB() - baseline, 64 * 1024) << "KiB grown";
}

TEST(HostileClients, AFloodOfConnectionsLeavesUploadsInProgressAlone) {
    ServerLimits limits = ShortLimits();
    limits.maxConnections = 8;
    limits.maxPerPeer = 1000; // one flooding address may fill the table here
    limits.stallTimeout = std::chrono::milliseconds(60000);
    limits.idleTimeout = std::chrono::milliseconds(60000);
    ServerFixture fixture(limits);
    const std::string full = WireFormat::SerializeRequest(NoteRequest(NoteFile(4096)));
    constexpr std::size_t kSent = 1000;
    std::vector<std::unique_ptr<RawClient>> uploads;
    for (int i = 0; i < 4; ++i) {
        uploads.push_back(std::make_unique<RawClient>());
        ASSERT_TRUE(uploads.back()->Connect(fixture.Port()));
        uploads.back()->Send(full.substr(0, kSent));
    }
    ASSERT_TRUE(PumpUntil([&] { return fixture.server->BufferedBytes() == 4 * (kSent - 4); }));

    // Five times the table: without care every upload would have been pushed out.
    std::vector<std::unique_ptr<RawClient>> flood;
    for (int i = 0; i < 40; ++i) {
        flood.push_back(std::make_unique<RawClient>());
        ASSERT_TRUE(flood.back()->Connect(fixture.Port()));
    }
    EXPECT_LE(fixture.server->ConnectionCount(), limits.maxConnections);
    for (auto& upload : uploads) {
        upload->Send(full.substr(kSent));
        const auto answer = upload->ReadAnswer();
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(answer->status, WireFormat::kStatusNoteTaken);
    }
    EXPECT_EQ(fixture.ReceivedFiles().size(), 4);
}

TEST(HostileClients, ConnectionsFromOnePeerAreLimited) {
    ServerLimits limits = ShortLimits();
    limits.idleTimeout = std::chrono::milliseconds(60000);
    limits.maxPerPeer = 8;
    ServerFixture fixture(limits);
    std::vector<std::unique_ptr<RawClient>> clients;
    for (int i = 0; i < 12; ++i) {
        clients.push_back(std::make_unique<RawClient>());
        // Those beyond the limit may already be reset when the connect returns.
        const bool connected = clients.back()->ConnectFrom(QStringLiteral("127.0.0.2"), fixture.Port());
        if (i < 8) {
            ASSERT_TRUE(connected) << i;
        }
        // One at a time, so that the server has counted it before the next.
        ASSERT_TRUE(
            PumpUntil([&] { return fixture.server->ConnectionCount() == std::min<std::size_t>(i + 1, 8); }));
    }
    for (int i = 8; i < 12; ++i)
        EXPECT_TRUE(clients[i]->WaitClosed()) << i;
    for (int i = 0; i < 8; ++i) {
        clients[i]->Send(WireFormat::SerializeRequest(VersionQuery()));
        const auto answer = clients[i]->ReadAnswer();
        ASSERT_TRUE(answer.has_value()) << i;
        EXPECT_EQ(answer->status, WireFormat::kStatusVersion);
    }
    // Another peer is not held back by the first one's connections.
    EXPECT_TRUE(NormalTransfer(fixture.Port()));
}

TEST(HostileClients, BufferedBytesAcrossConnectionsAreBounded) {
    ServerLimits limits = ShortLimits();
    limits.maxBufferedBytes = 2u * 1024u * 1024u;
    limits.stallTimeout = std::chrono::milliseconds(60000); // only the bound closes anything here
    ServerFixture fixture(limits);
    std::vector<std::unique_ptr<RawClient>> clients;
    for (int i = 0; i < 4; ++i) {
        clients.push_back(std::make_unique<RawClient>());
        ASSERT_TRUE(clients.back()->Connect(fixture.Port()));
        clients.back()->Send(Le32(4u * 1024u * 1024u) + std::string(1024u * 1024u, 'q'));
    }
    // Whoever passes the bound is dropped; the total never stays above it.
    ASSERT_TRUE(PumpUntil([&] { return fixture.server->BufferedBytes() <= limits.maxBufferedBytes; }));
    int closed = 0;
    for (auto& client : clients)
        closed += client->WaitClosed(1500) ? 1 : 0;
    EXPECT_GE(closed, 2);
    EXPECT_LE(closed, 3);
    EXPECT_TRUE(NormalTransfer(fixture.Port()));
}
