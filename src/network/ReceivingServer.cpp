/*
 * Accepts TCP connections on a pool of worker threads and turns the bytes of each into requests,
 * handler calls and answers. The accept chain runs on one strand and each connection on its own,
 * so only the table of contexts, under its mutex, and a few atomics are shared between them. A
 * connection cycles through reading, handling and writing, and a lazily moved timer ends it when
 * it stays quiet. Start builds a fresh io_context and Stop closes everything through the strands
 * before it joins the workers, so the two can alternate.
 */
#include "network/ReceivingServer.h"

#include "network/RequestReader.h"
#include "platform/IMessagePresenter.h"
#include "platform/PictureIds.h"
#include "platform/UserMessages.h"

#include <asio.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace zarpine {

namespace {

using asio::ip::tcp;

// Declared ahead because the table in Impl refers to connections, while Connection itself needs
// the complete Impl.
class Connection;

// Where opening a listening socket stopped.
enum class ListenStep { Listening, Address, Socket, Bind, Listen };

// Binds the acceptor to address:port, reusing an address in TIME_WAIT, and listens.
ListenStep OpenListening(tcp::acceptor& acceptor, const std::string& address, std::uint16_t port,
                         int backlog) {
    asio::error_code error;
    const asio::ip::address bindAddress = asio::ip::make_address(address, error);
    if (error)
        return ListenStep::Address;
    const tcp::endpoint endpoint(bindAddress, port);
    acceptor.open(endpoint.protocol(), error);
    if (error)
        return ListenStep::Socket;
    // Has to precede bind, which is where address reuse is decided.
    acceptor.set_option(asio::socket_base::reuse_address(true), error);
    acceptor.bind(endpoint, error);
    if (error)
        return ListenStep::Bind;
    acceptor.listen(backlog, error);
    return error ? ListenStep::Listen : ListenStep::Listening;
}

} // namespace

class ReceivingServer::Impl {
public:
    Impl(RequestHandler onRequest, ServerLimits bounds) : handler(std::move(onRequest)), limits(bounds) {}

    bool Start(std::uint16_t port, int backlog, const std::string& address);
    void Stop();
    void Accept();
    void OnAccept(const asio::error_code& error, tcp::socket socket);
    void AllocateContext(tcp::socket socket);
    void Forget(std::uint64_t id);

    RequestHandler handler;
    ServerLimits limits;

    struct Context {
        // Weak, so the table never keeps a connection alive; its pending handlers own it, and the
        // last one to finish destroys it.
        std::weak_ptr<Connection> connection;
        std::uint32_t peer = 0;
    };

    mutable std::mutex lock; // the table of contexts
    // Ids only grow and the map is sorted by them, so iteration goes from the oldest connection to
    // the newest.
    std::map<std::uint64_t, Context> contexts;
    std::uint64_t nextId = 0;
    // The sum of what the connections have recorded in their accounted fields.
    std::atomic<std::size_t> buffered{0};
    std::atomic<bool> running{false};
    std::atomic<bool> stopping{false};
    std::uint16_t localPort = 0;
    unsigned workerCount = 0;

    std::vector<std::thread> workers;
    // Declared last: destroyed first, taking with it the handlers (and the
    // connections they hold) that never ran, while the rest still exists.
    std::optional<asio::io_context> io;
    // Keeps run() from returning while there is nothing to do; Stop resets it to let the workers
    // end.
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work;
    std::unique_ptr<tcp::acceptor> acceptor;
    std::unique_ptr<asio::steady_timer> retryTimer;
};

namespace {

// An IPv4-mapped IPv6 peer yields its plain IPv4 number, so it counts as the same peer on either
// kind of socket. Other IPv6 peers and failed lookups yield 0 and therefore share one per-peer
// count.
std::uint32_t PeerAddress(const tcp::socket& socket) {
    asio::error_code error;
    const tcp::endpoint peer = socket.remote_endpoint(error);
    if (error)
        return 0;
    const asio::ip::address address = peer.address();
    if (address.is_v4())
        return address.to_v4().to_uint();
    if (address.is_v6() && address.to_v6().is_v4_mapped())
        return asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6()).to_uint();
    return 0;
}

// One accepted connection. Everything it does runs on its own strand: the
// reads, the timer, the handler and the answer never overlap.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    // The socket's executor is the connection's strand, and the timer is built on it so that its
    // handler cannot overlap the reads and writes.
    Connection(ReceivingServer::Impl& owner, tcp::socket accepted, std::uint64_t number)
        : server(owner), socket(std::move(accepted)), timer(socket.get_executor()),
          reader(owner.limits.maxRequestLength), peer(PeerAddress(socket)), id(number) {}

    // Returns the byte share of a connection that is destroyed without having been closed, as when
    // its handlers never ran.
    ~Connection() { Release(); }

    void Begin() {
        if (server.stopping.load()) {
            Close(false);
            return;
        }
        Arm(server.limits.idleTimeout);
        Read();
    }

    // RemoveStaleClient: once per context; an abortive close unless graceful.
    void Close(bool graceful) {
        // The timer, a failed read, Stop and an eviction can each ask for a close; only the first
        // has an effect.
        if (closed)
            return;
        closed = true;
        asio::error_code ignored;
        // A linger time of zero makes close reset the connection and discard unsent data instead
        // of finishing in the background.
        if (!graceful)
            socket.set_option(asio::socket_base::linger(true, 0), ignored);
        socket.shutdown(tcp::socket::shutdown_both, ignored);
        socket.close(ignored);
        timer.cancel();
        reader.Reset();
        leftover.clear();
        Release();
        // Takes the table's mutex, so Close must never run on a thread that already holds it.
        server.Forget(id);
    }

    // Neither collecting a request nor handling or answering one: the only
    // state in which the connection may be pushed out for a newcomer.
    bool Idle() const { return idle.load(); }
    std::uint32_t Peer() const { return peer; }
    tcp::socket& Socket() { return socket; }

private:
    void Read() {
        // The captured shared_ptr keeps the connection, and with it the buffer, alive until the
        // read completes. Only one read is pending at a time because they all fill the same area.
        socket.async_read_some(asio::buffer(area),
                               [self = shared_from_this()](const asio::error_code& error, std::size_t size) {
                                   self->OnClientReading(error, size);
                               });
    }

    void OnClientReading(const asio::error_code& error, std::size_t size) {
        if (closed)
            return;
        if (error || size == 0) {
            // An orderly end from the peer is closed gracefully, every other read failure
            // abortively.
            Close(error == asio::error::eof);
            return;
        }
        Consume(std::string_view(area.data(), size));
    }

    void Consume(std::string_view data) {
        if (server.stopping.load()) {
            Close(false);
            return;
        }
        idle.store(false);
        const RequestReader::Status status = reader.Feed(data);
        // The count is brought up to date before the status is acted on; false means the
        // connection is already closed and must not be touched further.
        if (!Account())
            return;
        switch (status) {
        case RequestReader::Status::NeedMore:
            // Between requests the connection may be evicted and gets the idle limit. Inside one
            // it is protected, but each pause between pieces is held to the stall limit.
            idle.store(!reader.Collecting());
            Arm(reader.Collecting() ? server.limits.stallTimeout : server.limits.idleTimeout);
            Read();
            return;
        case RequestReader::Status::TooLarge:
        case RequestReader::Status::Malformed:
            Close(false);
            return;
        case RequestReader::Status::Complete:
            // What came after the request is the start of the next one.
            leftover.assign(data);
            Handle(reader.TakeRequest());
            return;
        }
    }

    void Handle(const TransferRequest& request) {
        // The handler runs synchronously on this worker, so without this its running time would
        // count against the peer's deadline.
        Disarm();
        // Without a handler the peer still gets an answer: the request's kind with a zero result.
        TransferAnswer answer{request.kind, 0, {}};
        if (server.handler)
            answer = server.handler(request, peer);
        // Kept in a member because async_write only refers to the bytes, which must stay unchanged
        // until OnWritten.
        out = WireFormat::SerializeAnswer(answer);
        // The answer is a few bytes; a peer that never takes it meets the idle limit.
        Arm(server.limits.idleTimeout);
        asio::async_write(socket, asio::buffer(out),
                          [self = shared_from_this()](const asio::error_code& error, std::size_t) {
                              self->OnWritten(error);
                          });
    }

    void OnWritten(const asio::error_code& error) {
        if (closed)
            return;
        if (error) {
            Close(false);
            return;
        }
        out.clear();
        if (!leftover.empty()) {
            // Moved to a local because Consume may assign leftover from the view it is given. If a
            // peer sends one and a half requests, the half waits here until the first answer is
            // written, then is fed in and reading goes on.
            const std::string next = std::move(leftover);
            leftover.clear();
            Consume(next);
            return;
        }
        idle.store(true);
        Arm(server.limits.idleTimeout);
        Read();
    }

    // Keeps the server-wide count of buffered bytes; false (and closed) when
    // this connection would take it past the bound.
    bool Account() {
        const std::size_t now = reader.Buffered();
        if (now >= accounted) {
            // fetch_add returns the value before the addition, so the difference is added again to
            // get the new total. Going from 1000 to 5000 buffered bytes adds 4000.
            const std::size_t total = server.buffered.fetch_add(now - accounted) + (now - accounted);
            // Set before a possible Close, so that Release subtracts exactly what was added.
            accounted = now;
            if (total > server.limits.maxBufferedBytes) {
                Close(false);
                return false;
            }
        } else {
            server.buffered.fetch_sub(accounted - now);
            accounted = now;
        }
        return true;
    }

    void Release() {
        if (accounted != 0) {
            server.buffered.fetch_sub(accounted);
            accounted = 0;
        }
    }

    // One timer per connection, moved lazily: most events only push the
    // deadline later, which costs an assignment instead of a timer update.
    void Arm(std::chrono::milliseconds limit) {
        const auto wanted = std::chrono::steady_clock::now() + limit;
        deadline = wanted;
        // Only a deadline nearer than the running wait needs a new wait; a later one is picked up
        // when the timer fires.
        if (!timerRunning || wanted < timer.expiry())
            StartTimer();
    }

    // The pending wait is left running; when it fires, OnTimer sees the maximum and does not start
    // another.
    void Disarm() { deadline = std::chrono::steady_clock::time_point::max(); }

    void StartTimer() {
        timerRunning = true;
        timer.expires_at(deadline);
        // Setting a new expiry cancels the old wait, but its handler still runs and may even
        // report success if it was already queued. The generation number is what tells it apart.
        timer.async_wait([self = shared_from_this(), generation = ++timerGeneration](
                             const asio::error_code& error) { self->OnTimer(error, generation); });
    }

    void OnTimer(const asio::error_code& error, std::uint64_t generation) {
        if (generation != timerGeneration)
            return; // replaced by a nearer deadline
        timerRunning = false;
        if (error || closed || deadline == std::chrono::steady_clock::time_point::max())
            return;
        // With a wait ending at 60 s and a deadline since pushed to 70 s, the timer fires at 60,
        // finds time left and waits the other 10.
        if (std::chrono::steady_clock::now() >= deadline)
            Close(false);
        else
            StartTimer();
    }

    ReceivingServer::Impl& server;
    tcp::socket socket;
    asio::steady_timer timer;
    RequestReader reader;
    std::array<char, 8192> area{};
    std::string out;
    std::string leftover;
    std::uint32_t peer;
    std::uint64_t id;
    bool closed = false;
    // Atomic because the accept strand reads it when looking for a connection to drop; the other
    // changing state is used on this strand only.
    std::atomic<bool> idle{true};
    std::size_t accounted = 0;
    std::uint64_t timerGeneration = 0;
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
    bool timerRunning = false;
};

} // namespace

bool ReceivingServer::Impl::Start(std::uint16_t port, int backlog, const std::string& address) {
    stopping.store(false);
    io.emplace();
    acceptor = std::make_unique<tcp::acceptor>(asio::make_strand(*io));
    retryTimer = std::make_unique<asio::steady_timer>(acceptor->get_executor());
    // The acceptor and the timer refer to the io_context, so they have to go before it.
    const auto fail = [this] {
        acceptor.reset();
        retryTimer.reset();
        io.reset();
        return false;
    };
    const auto failWith = [&fail](const char* text) {
        UserMessages::ShowMessage(nullptr, QStringLiteral("Error"), QString(), QString::fromLatin1(text),
                                  picture::kExclamation);
        return fail();
    };
    switch (OpenListening(*acceptor, address, port, backlog)) {
    case ListenStep::Listening:
        break;
    case ListenStep::Bind:
        return failWith(ReceivingServer::kBindFailedText);
    case ListenStep::Listen:
        return failWith(ReceivingServer::kListenFailedText);
    case ListenStep::Address:
    case ListenStep::Socket:
        return fail(); // no socket could be made: nothing is shown
    }
    asio::error_code error;
    // Asked from the socket because port 0 lets the system choose one.
    localPort = acceptor->local_endpoint(error).port();
    work.emplace(io->get_executor());
    // Queued before any worker exists, so the first accept starts on the acceptor's strand once a
    // thread calls run().
    asio::post(acceptor->get_executor(), [this] { Accept(); });
    workerCount = limits.workerThreads;
    if (workerCount == 0)
        workerCount = 2 * std::max(1u, std::thread::hardware_concurrency());
    // hardware_concurrency may report 0, which gives two workers; four cores give eight.
    for (unsigned i = 0; i < workerCount; ++i)
        workers.emplace_back([this] { io->run(); });
    running.store(true);
    return true;
}

void ReceivingServer::Impl::Accept() {
    if (stopping.load() || !acceptor->is_open())
        return;
    // Each accepted socket gets a strand of its own here, which everything in its Connection then
    // inherits. The next accept is started only after this one has been dealt with.
    acceptor->async_accept(asio::make_strand(*io), [this](const asio::error_code& error, tcp::socket socket) {
        OnAccept(error, std::move(socket));
    });
}

// OnAccept: a failed accept (out of descriptors, a connection reset while
// waiting) is retried shortly instead of spinning.
void ReceivingServer::Impl::OnAccept(const asio::error_code& error, tcp::socket socket) {
    if (error == asio::error::operation_aborted || stopping.load())
        return;
    if (error) {
        retryTimer->expires_after(std::chrono::milliseconds(50));
        retryTimer->async_wait([this](const asio::error_code& waited) {
            if (!waited)
                Accept();
        });
        return;
    }
    AllocateContext(std::move(socket));
    Accept();
}

void ReceivingServer::Impl::AllocateContext(tcp::socket socket) {
    asio::error_code ignored;
    socket.set_option(tcp::no_delay(true), ignored);
    const std::uint32_t peer = PeerAddress(socket);
    const auto refuse = [&socket, &ignored] {
        socket.set_option(asio::socket_base::linger(true, 0), ignored);
        socket.close(ignored);
    };
    std::shared_ptr<Connection> context;
    {
        std::lock_guard guard(lock);
        // Tested under the lock that Stop takes to walk the table, so a connection is either seen
        // there or not added.
        if (stopping.load())
            return; // the socket closes with its destruction
        const auto fromPeer = std::count_if(contexts.begin(), contexts.end(),
                                            [peer](const auto& entry) { return entry.second.peer == peer; });
        if (static_cast<std::size_t>(fromPeer) >= limits.maxPerPeer) {
            refuse();
            return;
        }
        if (contexts.size() >= limits.maxConnections) {
            // Make room by dropping the oldest connection that holds nothing
            // of a request; an upload in progress is never the one to go.
            const auto victim = std::find_if(contexts.begin(), contexts.end(), [](const auto& entry) {
                const auto live = entry.second.connection.lock();
                return !live || live->Idle();
            });
            if (victim == contexts.end()) {
                refuse();
                return;
            }
            // Posted because the victim's state belongs to its own strand, and because closing it
            // here would lock the mutex a second time.
            if (const auto live = victim->second.connection.lock())
                asio::post(live->Socket().get_executor(), [live] { live->Close(false); });
            // Erased at once, so the table never exceeds its bound while the close is pending. The
            // victim's later Forget finds nothing, since ids are not reused.
            contexts.erase(victim);
        }
        context = std::make_shared<Connection>(*this, std::move(socket), nextId++);
        contexts.emplace(nextId - 1, Context{context, peer});
    }
    // Begin runs on the connection's strand, after the table's lock has been given up.
    asio::post(context->Socket().get_executor(), [context] { context->Begin(); });
}

void ReceivingServer::Impl::Forget(std::uint64_t id) {
    std::lock_guard guard(lock);
    contexts.erase(id);
}

// Blocks until a request being handled is finished. It must not be called from a handler, because
// a worker cannot join itself.
void ReceivingServer::Impl::Stop() {
    if (!running.exchange(false))
        return;
    stopping.store(true);
    // The acceptor and the retry timer are used on this strand by the workers, so they are closed
    // there and not from the calling thread.
    asio::post(acceptor->get_executor(), [this] {
        asio::error_code ignored;
        acceptor->close(ignored);
        retryTimer->cancel();
    });
    {
        std::lock_guard guard(lock);
        for (auto& [id, entry] : contexts)
            if (const auto live = entry.connection.lock())
                asio::post(live->Socket().get_executor(), [live] { live->Close(false); });
    }
    // From here run() returns as soon as the last handler is done, so the guard has to go before
    // the joins.
    work.reset();
    for (std::thread& worker : workers)
        worker.join();
    workers.clear();
    {
        std::lock_guard guard(lock);
        contexts.clear();
    }
    // No worker is left to use them; again the io_context goes last.
    acceptor.reset();
    retryTimer.reset();
    io.reset();
}

ReceivingServer::ReceivingServer(RequestHandler handler, ServerLimits limits)
    : impl(std::make_shared<Impl>(std::move(handler), limits)) {}

ReceivingServer::~ReceivingServer() {
    Stop();
}

bool ReceivingServer::Start(std::uint16_t port, int backlog, const std::string& address) {
    // A running server keeps its port and address; the arguments of a second Start are ignored.
    if (impl->running.load())
        return true;
    return impl->Start(port, backlog, address);
}

void ReceivingServer::Stop() {
    impl->Stop();
}

bool ReceivingServer::Running() const {
    return impl->running.load();
}

// Set by a successful Start and left unchanged by Stop.
std::uint16_t ReceivingServer::LocalPort() const {
    return impl->localPort;
}

std::size_t ReceivingServer::ConnectionCount() const {
    std::lock_guard guard(impl->lock);
    return impl->contexts.size();
}

std::size_t ReceivingServer::BufferedBytes() const {
    return impl->buffered.load();
}

unsigned ReceivingServer::WorkerCount() const {
    return impl->workerCount;
}

// The probe socket is closed on return, so the result describes only that moment and reserves
// nothing.
bool ReceivingServer::CanListen(std::uint16_t port, const std::string& address) {
    asio::io_context io;
    tcp::acceptor probe(io);
    // Opened as Start opens it, so a port Start could use passes.
    return OpenListening(probe, address, port, 1) == ListenStep::Listening;
}

} // namespace zarpine
