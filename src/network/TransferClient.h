#pragma once

#include "network/WireFormat.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace zarpine {

class IMessagePresenter;

// The program's one TCP client for note transfers, reused for every send. A
// client thread connects (trying again each second until stopped) and reads
// answers; the caller's thread (never the GUI thread) sends requests and
// waits for their answers within the protocol's time limits.
class TransferClient {
public:
    static constexpr std::chrono::milliseconds kConnectLimit{5000};
    static constexpr std::chrono::milliseconds kAnswerLimit{8000};
    // An answer is a few bytes; anything announcing more is not one of ours.
    static constexpr std::uint32_t kMaxAnswerLength = 64 * 1024;

    TransferClient();
    ~TransferClient();
    TransferClient(const TransferClient&) = delete;
    TransferClient& operator=(const TransferClient&) = delete;

    // Remembers the target and starts the client thread.
    bool Start(const std::string& dottedAddress, std::uint16_t port);
    // Waits for the connection, at most limit.
    bool WaitConnected(std::chrono::milliseconds limit = kConnectLimit);
    bool Connected() const;
    // Sends the request and waits for its answer, at most limit; on time-out
    // shows "Request timeout.". True when the answer's status equals the kind.
    bool Request(const TransferRequest& request, TransferAnswer& answer,
                 std::chrono::milliseconds limit = kAnswerLimit);
    // Ends the client thread and forgets the connection.
    void Stop();

    // From any thread: ends the waits at once, now and in every later call,
    // and nothing more is shown; the client is not used again.
    void Cancel();
    bool Cancelled() const;
    // Where the client's boxes go (nullptr: the program's presenter).
    void SetMessages(IMessagePresenter* messages);

    static constexpr const char* kTimeoutText = "Request timeout.";

    class Impl;

private:
    std::unique_ptr<Impl> impl;
};

} // namespace zarpine
