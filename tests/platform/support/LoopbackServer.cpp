#include "platform/support/LoopbackServer.h"

#include "platform/base/MainThread.h"
#include "platform/base/Strings.h"

// As the packaged library was built; its classes have other sizes without them.
#define CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#include <httplib.h>

namespace Autoryn::Testing
{
using namespace std::chrono_literals;

struct LoopbackServer::State
{
    Reply Receive(const httplib::Request& request)
    {
        const std::scoped_lock lock(Mutex);
        Requests.push_back({request.method, request.path, {}, request.body});
        for (const auto& [name, value] : request.headers)
            Requests.back().Headers[ToLower(name)] = value;
        return Replies.contains(request.path) ? Replies[request.path] : Reply{.Status = 404};
    }

    void Answer(const Reply& reply, httplib::Response& response) const
    {
        while (reply.Misbehaviour == Fault::Stall && !IsStopping)
            std::this_thread::sleep_for(2ms);
        response.status = reply.Status;
        for (const auto& [name, value] : reply.Headers)
            response.set_header(name, value);
        if (reply.Misbehaviour != Fault::Cut)
            return response.set_content(reply.Body, "application/octet-stream");
        response.set_content_provider(reply.Body.size(), "application/octet-stream",
                                      [body = reply.Body](size_t, size_t, httplib::DataSink& sink) {
                                          sink.write(body.data(), body.size() / 2);
                                          return false;
                                      });
    }

    httplib::Server Server;
    std::thread Thread;
    int Port = 0;
    std::atomic<bool> IsStopping = false;
    std::mutex Mutex;
    std::map<std::string, Reply> Replies;
    std::vector<Request> Requests;
};

LoopbackServer::LoopbackServer() : _state(std::make_unique<State>())
{
    ::setenv("no_proxy", "127.0.0.1", 1);
    const httplib::Server::Handler handler = [&state = *_state](const httplib::Request& request, httplib::Response& response) {
        state.Answer(state.Receive(request), response);
    };
    _state->Server.Get(".*", handler).Put(".*", handler).Post(".*", handler);
    _state->Port = _state->Server.bind_to_any_port("127.0.0.1");
    if (_state->Port <= 0)
        throw std::runtime_error("Cannot listen on the loopback address");
    _state->Thread = std::thread([&server = _state->Server] { server.listen_after_bind(); });
    while (!_state->Server.is_running())
        std::this_thread::sleep_for(1ms);
}

LoopbackServer::~LoopbackServer()
{
    _state->IsStopping = true;
    _state->Server.stop();
    _state->Thread.join();
}

std::string LoopbackServer::Serve(const std::string& path, Reply reply)
{
    const std::scoped_lock lock(_state->Mutex);
    _state->Replies[path] = std::move(reply);
    return Url(path);
}

std::string LoopbackServer::Url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(_state->Port) + path;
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
    return condition();
}
}
