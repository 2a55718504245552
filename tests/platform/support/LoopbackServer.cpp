/*
 * Runs a small HTTP or HTTPS server on a thread of its own, for tests that need real connections.
 * Each request is recorded, matched by path to a prepared reply and answered, or deliberately
 * stalled or cut short. The recorded requests and replies are shared between the test and the
 * server's threads under one mutex. PumpUntil lets a test wait for results that arrive on the main
 * thread.
 */
#include "platform/support/LoopbackServer.h"

#include "platform/base/MainThread.h"
#include "platform/base/Strings.h"

// As the packaged library was built; its classes have other sizes without them.
#define CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

namespace Autoryn::Testing
{
using namespace std::chrono_literals;

namespace
{
/// A server for 127.0.0.1 whose certificate no authority has signed.
std::unique_ptr<httplib::Server> MakeUntrustedTlsServer()
{
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    const std::unique_ptr<X509, decltype(&X509_free)> certificate(X509_new(), X509_free);
    if (!key || !certificate)
        throw std::runtime_error("Cannot make a certificate");
    ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), 1);
    // The offsets are seconds from now: valid since a minute ago and for one more hour.
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -60);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 3600);
    X509_set_pubkey(certificate.get(), key.get());
    X509_NAME* name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // Issuer and subject are the same name, and the key signs its own certificate, so a client
    // that checks the chain finds no authority behind it.
    X509_set_issuer_name(certificate.get(), name);
    if (X509_sign(certificate.get(), key.get(), EVP_sha256()) == 0)
        throw std::runtime_error("Cannot sign a certificate");
    // The server's context keeps its own references.
    return std::make_unique<httplib::SSLServer>(certificate.get(), key.get());
}
}

struct LoopbackServer::State
{
    // Returns a copy of the reply, so the lock is released before Answer starts. A stalled answer
    // would otherwise block Serve, Requests and other connections.
    Reply Receive(const httplib::Request& request)
    {
        const std::scoped_lock lock(Mutex);
        Requests.push_back({request.method, request.path, {}, request.body});
        // A header that occurs more than once keeps only its last value.
        for (const auto& [name, value] : request.headers)
            Requests.back().Headers[ToLower(name)] = value;
        return Replies.contains(request.path) ? Replies[request.path] : Reply{.Status = 404};
    }

    void Answer(const Reply& reply, const httplib::Request& request, httplib::Response& response) const
    {
        const bool stalls =
            reply.Misbehaviour == Fault::Stall || (reply.Misbehaviour == Fault::StallBody && request.method != "HEAD");
        // A stalled request holds its server thread until the destructor sets the flag, and then
        // still gets its answer, so that the thread can end.
        while (stalls && !IsStopping)
            std::this_thread::sleep_for(2ms);
        response.status = reply.Status;
        for (const auto& [name, value] : reply.Headers)
            response.set_header(name, value);
        if (reply.Misbehaviour != Fault::Cut)
            return response.set_content(reply.Body, "application/octet-stream");
        // Announces the full length but sends only half: of a 10-byte body, 5 bytes arrive before
        // the false return ends the connection. The body is captured by value because the provider
        // runs after the handler has returned.
        response.set_content_provider(reply.Body.size(), "application/octet-stream",
                                      [body = reply.Body](size_t, size_t, httplib::DataSink& sink) {
                                          sink.write(body.data(), body.size() / 2);
                                          return false;
                                      });
    }

    bool IsSecure = false;
    std::unique_ptr<httplib::Server> Server;
    std::thread Thread;
    int Port = 0;
    // Read by stalled handlers without the mutex, hence atomic.
    std::atomic<bool> IsStopping = false;
    // Guards Replies and Requests. The port and the scheme are fixed in the constructor and need
    // no lock.
    std::mutex Mutex;
    std::map<std::string, Reply> Replies;
    std::vector<Request> Requests;
};

LoopbackServer::LoopbackServer(Transport transport) : _state(std::make_unique<State>())
{
    _state->IsSecure = transport != Transport::Plain;
    _state->Server = _state->IsSecure ? MakeUntrustedTlsServer() : std::make_unique<httplib::Server>();
    ::setenv("no_proxy", "127.0.0.1", 1);
    // The handler keeps a reference to the state. It stays valid because the state lives on the
    // heap and the destructor joins the thread before releasing it.
    const httplib::Server::Handler handler = [&state = *_state](const httplib::Request& request, httplib::Response& response) {
        state.Answer(state.Receive(request), request, response);
    };
    // The library sends HEAD requests to the Get handlers too, which is why Answer has to tell
    // them apart.
    _state->Server->Get(".*", handler).Put(".*", handler).Post(".*", handler);
    // Binding comes before the thread starts, so the port is known and a failure can be thrown to
    // the caller.
    _state->Port = _state->Server->bind_to_any_port("127.0.0.1");
    if (_state->Port <= 0)
        throw std::runtime_error("Cannot listen on the loopback address");
    _state->Thread = std::thread([&server = *_state->Server] { server.listen_after_bind(); });
    // Waits until the server runs, so that callers can connect at once and the destructor's stop
    // meets a running server.
    while (!_state->Server->is_running())
        std::this_thread::sleep_for(1ms);
}

LoopbackServer::~LoopbackServer()
{
    // The flag comes first: stalled handlers end only when they see it, and the join below waits
    // for them.
    _state->IsStopping = true;
    _state->Server->stop();
    _state->Thread.join();
}

std::string LoopbackServer::Serve(const std::string& path, Reply reply)
{
    const std::scoped_lock lock(_state->Mutex);
    // A second reply for the same path replaces the first, even while the server is running.
    _state->Replies[path] = std::move(reply);
    return Url(path);
}

std::string LoopbackServer::Url(const std::string& path) const
{
    const char* scheme = _state->IsSecure ? "https" : "http";
    return fmt::format("{}://127.0.0.1:{}{}", scheme, _state->Port, path);
}

std::vector<LoopbackServer::Request> LoopbackServer::Requests() const
{
    const std::scoped_lock lock(_state->Mutex);
    return _state->Requests;
}

bool PumpUntil(FunctionRef<bool()> condition)
{
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!condition() && std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for(1ms);
        MainThread::RunPending();
    }
    // Asks once more, so a condition met by the last round of the queue still counts. The
    // condition is called at least twice and must tolerate that.
    return condition();
}
}
