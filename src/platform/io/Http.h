#pragma once

#include "platform/base/Stream.h"

#include <string>
#include <vector>

namespace Autoryn
{
using HttpHeaders = std::vector<std::pair<std::string, std::string>>;
/// Told the fraction done, from 0 to 1, on the main thread. May be empty.
using ProgressHandler = std::function<void(float)>;

struct HttpRequest
{
    /// Signs the request with Signature Version 4, as S3-compatible stores expect.
    struct Signing
    {
        std::string Region;
        std::string Service;
        std::string AccessKeyId;
        std::string SecretAccessKey;
    };

    std::string Method = "GET";
    std::string Url;
    HttpHeaders Headers;
    std::string Body;
    std::optional<Signing> Signature;
    double TimeoutSeconds = 0.0; // Of the whole transfer, by the system's clock; 0 for none
    size_t MaxResponseBytes = 64 << 20;
};

struct HttpResponse
{
    int Status = 0;
    HttpHeaders Headers;
    std::string Body;

    bool IsSuccess() const { return Status >= 200 && Status < 300; }
    /// The name is matched in any case.
    std::optional<std::string> Header(std::string_view name) const;
};

/// HTTP and HTTPS, with certificates checked. A request starts when its stream is subscribed to, is cancelled when the
/// connection is dropped, and answers on the main thread.
namespace Http
{
/// Delivers any complete response, whatever its status.
Stream<HttpResponse> Send(HttpRequest request, ProgressHandler progress = {});

/// These fail on an error status too.
Stream<HttpResponse> Head(std::string url);
Stream<HttpResponse> Get(std::string url, ProgressHandler progress = {});

/// Whether a transfer is still to answer. A run on a virtual clock waits for this before it lets time pass.
bool IsBusy();
}
}
