/*
 * Keeps one TCP connection on a thread of its own and lets a caller on another thread send a
 * request and block for the answer. Start launches the thread, which connects, retries and then
 * keeps reading; Request posts its bytes to that thread and sleeps on a condition variable until
 * OnRead stores an answer. Flags, answer and error box pass between the threads under one mutex.
 * Connection errors are only recorded on the client thread and are shown by the waiting caller.
 */
#include "network/TransferClient.h"

#include "platform/IMessagePresenter.h"
#include "platform/PictureIds.h"
#include "platform/UserMessages.h"

#include <asio.hpp>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace zarpine {

namespace {

using asio::ip::tcp;
constexpr std::chrono::milliseconds kRetryDelay{1000};

struct PendingBox {
    QString frame;
    QString text;
};

} // namespace

// While the client thread runs, it alone uses socket, retry, received and area; Start and Stop
// touch them only when it does not. The fields from connected to pendingBox are guarded by lock.
class TransferClient::Impl {
public:
    void Start(const std::string& dotted, std::uint16_t targetPort);
    void Stop();
    void Connect();
    void Read();
    void OnRead(const asio::error_code& error, std::size_t size);
    void Fail(const QString& frame, const QString& text);
    // Waits until done() holds, limit passes or the client is cancelled; false unless done().
    template <class Done> bool Wait(std::chrono::milliseconds limit, Done done);
    void ShowPending();
    IMessagePresenter& Messages() const { return messages ? *messages : UserMessages::Presenter(); }

    std::string address;
    std::uint16_t port = 0;
    IMessagePresenter* messages = nullptr;

    mutable std::mutex lock;
    std::condition_variable changed;
    bool connected = false;
    bool answerArrived = false;
    // True from sending a request until its answer or time-out; an answer that arrives otherwise
    // is dropped.
    bool awaiting = false;
    // Set by Cancel and not cleared again, not even by Start.
    bool cancelled = false;
    TransferAnswer answer;
    std::optional<PendingBox> pendingBox;

    std::string received;
    std::array<char, 4096> area{};
    std::optional<asio::io_context> io;
    std::unique_ptr<tcp::socket> socket;
    std::unique_ptr<asio::steady_timer> retry;
    std::thread thread;
};

void TransferClient::Impl::Start(const std::string& dotted, std::uint16_t targetPort) {
    // Ends an earlier run first, so address, port and received can be set without the lock while
    // no client thread exists.
    Stop();
    address = dotted;
    port = targetPort;
    received.clear();
    {
        std::lock_guard guard(lock);
        connected = answerArrived = awaiting = false;
        pendingBox.reset();
    }
    io.emplace();
    socket = std::make_unique<tcp::socket>(*io);
    retry = std::make_unique<asio::steady_timer>(*io);
    asio::post(*io, [this] { Connect(); });
    thread = std::thread([this] {
        // Without the work guard run() would return as soon as no operation is pending, for
        // instance after the peer closed the connection.
        auto guard = asio::make_work_guard(*io);
        io->run();
    });
}

void TransferClient::Impl::Connect() {
    asio::error_code error;
    // Takes a numeric address only; no host name is looked up. A bad one ends the attempts, as
    // another try would fail the same way.
    const asio::ip::address target = asio::ip::make_address(address, error);
    if (error) {
        Fail(QStringLiteral("socket"), QStringLiteral("INVALID_SOCKET: %1").arg(error.value()));
        return;
    }
    socket->open(tcp::v4(), error);
    if (error) {
        Fail(QStringLiteral("socket"), QStringLiteral("INVALID_SOCKET: %1").arg(error.value()));
        return;
    }
    socket->async_connect(tcp::endpoint(target, port), [this](const asio::error_code& connectError) {
        if (connectError == asio::error::operation_aborted)
            return;
        if (connectError) {
            // Nothing listens (yet): try again a second later until stopped.
            asio::error_code ignored;
            // The next Connect opens the socket again, so it must be closed here.
            socket->close(ignored);
            retry->expires_after(kRetryDelay);
            retry->async_wait([this](const asio::error_code& waited) {
                // A cancelled timer reports an error and must not start another attempt.
                if (!waited)
                    Connect();
            });
            return;
        }
        asio::error_code ignored;
        socket->set_option(tcp::no_delay(true), ignored);
        {
            std::lock_guard guard(lock);
            connected = true;
        }
        changed.notify_all();
        Read();
    });
}

void TransferClient::Impl::Read() {
    socket->async_read_some(asio::buffer(area),
                            [this](const asio::error_code& error, std::size_t size) { OnRead(error, size); });
}

void TransferClient::Impl::OnRead(const asio::error_code& error, std::size_t size) {
    if (error == asio::error::operation_aborted)
        return;
    if (error) {
        // A closed connection ends the client; a waiting request notices it
        // through its time limit, as the peer expects.
        std::lock_guard guard(lock);
        connected = false;
        if (error != asio::error::eof && error != asio::error::connection_reset)
            pendingBox =
                PendingBox{QStringLiteral("recv"), QStringLiteral("SOCKET_ERROR: %1").arg(error.value())};
        return;
    }
    // One read may bring part of an answer or several. With 20 bytes held and a length of 12, 16
    // are used up and the last 4 stay as the next length.
    received.append(area.data(), size);
    while (received.size() >= 4) {
        const std::uint32_t length = WireFormat::GetU32(received, 0);
        if (length > kMaxAnswerLength) {
            asio::error_code ignored;
            socket->close(ignored);
            std::lock_guard guard(lock);
            connected = false;
            return;
        }
        if (received.size() - 4 < length)
            break;
        TransferAnswer parsed;
        const bool ok = WireFormat::ParseAnswerBody(std::string_view(received).substr(4, length), parsed);
        // Removed even when parsing failed, so a record too short for the fixed part is skipped
        // and the loop moves on.
        received.erase(0, 4 + static_cast<std::size_t>(length));
        if (!ok)
            continue;
        {
            std::lock_guard guard(lock);
            if (awaiting) {
                answer = std::move(parsed);
                answerArrived = true;
                awaiting = false;
            }
        }
        changed.notify_all();
    }
    Read();
}

void TransferClient::Impl::Fail(const QString& frame, const QString& text) {
    std::lock_guard guard(lock);
    pendingBox = PendingBox{frame, text};
}

void TransferClient::Impl::ShowPending() {
    std::optional<PendingBox> box;
    {
        std::lock_guard guard(lock);
        // Taken out before the cancelled check, so a cancelled box is dropped. The lock is
        // released before showing, so an open box does not hold up the client thread.
        box.swap(pendingBox);
        if (cancelled)
            return;
    }
    if (box)
        Messages().ShowMessage(nullptr, QStringLiteral("Error"), box->frame, box->text,
                               picture::kExclamation);
}

template <class Done> bool TransferClient::Impl::Wait(std::chrono::milliseconds limit, Done done) {
    std::unique_lock guard(lock);
    // done runs with lock held: it may read the guarded fields but must not call anything that
    // locks again, such as Connected().
    changed.wait_for(guard, limit, [&] { return cancelled || done(); });
    return !cancelled && done();
}

void TransferClient::Impl::Stop() {
    // The order matters: stop the loop, join the thread, and only then close and destroy what its
    // handlers used. The client thread must not call this, as it would join itself.
    if (io)
        io->stop();
    if (thread.joinable())
        thread.join();
    if (socket) {
        asio::error_code ignored;
        socket->close(ignored);
    }
    // Both refer to the io_context, so they go before it.
    socket.reset();
    retry.reset();
    io.reset();
    std::lock_guard guard(lock);
    connected = false;
    awaiting = false;
}

TransferClient::TransferClient() : impl(std::make_unique<Impl>()) {}

TransferClient::~TransferClient() {
    impl->Stop();
}

bool TransferClient::Start(const std::string& dottedAddress, std::uint16_t port) {
    impl->Start(dottedAddress, port);
    return true;
}

bool TransferClient::WaitConnected(std::chrono::milliseconds limit) {
    // A recorded error also counts as done, hence the second check through Connected().
    const bool ok = impl->Wait(limit, [this] { return impl->connected || impl->pendingBox.has_value(); });
    impl->ShowPending();
    return ok && Connected();
}

bool TransferClient::Connected() const {
    std::lock_guard guard(impl->lock);
    return impl->connected;
}

bool TransferClient::Request(const TransferRequest& request, TransferAnswer& answer,
                             std::chrono::milliseconds limit) {
    if (!impl->io || Cancelled())
        return false;
    // Shared with the write handlers, since the write may outlast this call after a time-out.
    auto bytes = std::make_shared<std::string>(WireFormat::SerializeRequest(request));
    {
        std::lock_guard guard(impl->lock);
        // Set before the send is posted, or a quick answer would be dropped.
        impl->answerArrived = false;
        impl->awaiting = true;
    }
    // The client thread owns the socket; the send is handed to it whole, so
    // a note larger than the socket's buffer goes out in as many steps as it needs.
    asio::post(*impl->io, [this, bytes] {
        asio::async_write(*impl->socket, asio::buffer(*bytes),
                          [this, bytes](const asio::error_code& error, std::size_t) {
                              if (error) {
                                  asio::error_code ignored;
                                  impl->socket->close(ignored);
                              }
                          });
    });
    const bool arrived = impl->Wait(limit, [this] { return impl->answerArrived; });
    impl->ShowPending();
    if (!arrived) {
        {
            std::lock_guard guard(impl->lock);
            impl->awaiting = false;
            if (impl->cancelled)
                return false;
        }
        impl->Messages().ShowMessage(nullptr, QStringLiteral("Error"), QString(),
                                     QString::fromLatin1(kTimeoutText), picture::kExclamation);
        return false;
    }
    std::lock_guard guard(impl->lock);
    answer = impl->answer;
    // A note request of kind 14 succeeds on status 14; a status of 0 gives false, with answer
    // filled all the same.
    return answer.status == request.kind;
}

void TransferClient::Stop() {
    impl->Stop();
}

void TransferClient::Cancel() {
    {
        // Changed under the lock, so a waiter that has just tested it cannot fall asleep and miss
        // the wake-up.
        std::lock_guard guard(impl->lock);
        impl->cancelled = true;
    }
    impl->changed.notify_all();
}

bool TransferClient::Cancelled() const {
    std::lock_guard guard(impl->lock);
    return impl->cancelled;
}

void TransferClient::SetMessages(IMessagePresenter* messages) {
    impl->messages = messages;
}

} // namespace zarpine
