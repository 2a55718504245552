#pragma once

#include "platform/base/FunctionRef.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Autoryn::Testing
{
/// An HTTP server on this machine. A path that was given no reply answers 404.
class LoopbackServer
{
public:
    enum class Transport
    {
        Plain,
        UntrustedTls, // HTTPS with a certificate that it signed itself
    };

    enum class Fault
    {
        None,
        Stall,     // Never answers
        StallBody, // Answers HEAD, but never a GET
        Cut,       // Hangs up in the middle of the body
    };

    struct Reply
    {
        std::string Body;
        std::map<std::string, std::string> Headers;
        int Status = 200;
        Fault Misbehaviour = Fault::None;
    };

    struct Request
    {
        std::string Method;
        std::string Path;
        std::map<std::string, std::string> Headers; // Names in lower case
        std::string Body;
    };

    explicit LoopbackServer(Transport transport = Transport::Plain);
    ~LoopbackServer();

    /// Returns the path's URL.
    std::string Serve(const std::string& path, Reply reply);
    std::string Url(const std::string& path) const;
    std::vector<Request> Requests() const;

private:
    struct State;
    std::unique_ptr<State> _state;
};

/// Runs the main-thread queue until the condition holds. False when that takes more than twenty seconds.
bool PumpUntil(FunctionRef<bool()> condition);
}
