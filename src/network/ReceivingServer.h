#pragma once

#include "network/WireFormat.h"

#include <QString>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace zarpine {

// Bounds that keep a hostile or broken peer from holding the server.
struct ServerLimits {
    // The largest request taken: far above any note the program stores.
    std::uint32_t maxRequestLength = 16u * 1024u * 1024u;
    // Connections open at once; a newcomer beyond it pushes out the oldest
    // connection that is truly idle (no request partly read, none being
    // handled or answered), or is refused when there is none.
    std::size_t maxConnections = 64;
    // Connections open at once from one peer address; the one beyond it is closed.
    std::size_t maxPerPeer = 8;
    // Bytes of unfinished requests held by all connections together.
    std::size_t maxBufferedBytes = 64u * 1024u * 1024u;
    // A request that stops arriving midway.
    std::chrono::milliseconds stallTimeout{20000};
    // A connection that sends nothing between requests, or does not take its answer.
    std::chrono::milliseconds idleTimeout{30000};
    // 0: two per processor.
    unsigned workerThreads = 0;
};

// The server that receives notes from other computers: one listening TCP
// socket, one Asio io_context run by the worker threads, one context per
// connection. Complete requests go to the handler on a worker thread; the
// answer is sent when it returns, and the connection reads again only then.
class ReceivingServer {
public:
    using RequestHandler = std::function<TransferAnswer(const TransferRequest&, std::uint32_t peerAddress)>;

    explicit ReceivingServer(RequestHandler handler, ServerLimits limits = {});
    ~ReceivingServer();
    ReceivingServer(const ReceivingServer&) = delete;
    ReceivingServer& operator=(const ReceivingServer&) = delete;

    // Binds address (every local IPv4 address by default) on port and listens.
    // On a bind or listen failure the program's message is shown and false
    // returned; the caller then shows kInitFailedText. Port 0 picks a free one.
    bool Start(std::uint16_t port, int backlog, const std::string& address = "0.0.0.0");
    // Closes the socket and every connection and ends the worker threads.
    void Stop();

    bool Running() const;
    std::uint16_t LocalPort() const;
    std::size_t ConnectionCount() const;
    std::size_t BufferedBytes() const;
    unsigned WorkerCount() const;
    // Whether Start could bind address and listen on port now; nothing is shown.
    static bool CanListen(std::uint16_t port, const std::string& address);

    static constexpr const char* kBindFailedText =
        "Unable to use the port you defined. Try another port and restart the program.";
    static constexpr const char* kListenFailedText =
        "Program unable to listen to the port you defined. Try another port and restart the program.";
    static constexpr const char* kInitFailedText =
        "Initialization failed! You can't receive notes over LAN/WLAN/Internet";

    class Impl;

private:
    std::shared_ptr<Impl> impl;
};

} // namespace zarpine
