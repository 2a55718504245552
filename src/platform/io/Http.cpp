#include "platform/io/Http.h"

#include "platform/base/Global.h"
#include "platform/base/Strings.h"

#include <atomic>
#include <curl/curl.h>
#include <thread>

namespace Autoryn
{
namespace
{
/// One request, run to its end on the calling thread.
class Exchange
{
public:
    explicit Exchange(const HttpRequest& request) : _request(request)
    {
        if (!_easy || !_multi)
            Fail("Cannot start an HTTP request");
        SetConnectionOptions();
        SetRequestOptions();
    }

    HttpResponse Run(const std::atomic<bool>& isCancelled, const ProgressHandler& progress)
    {
        constexpr int pollMilliseconds = 20;
        curl_multi_add_handle(_multi.get(), _easy.get());
        const ScopeExit remove([&] { curl_multi_remove_handle(_multi.get(), _easy.get()); });
        for (int running = 1; running > 0;)
        {
            if (isCancelled || curl_multi_perform(_multi.get(), &running) != CURLM_OK)
                Fail("The request was abandoned");
            ReportProgress(progress);
            if (running > 0)
                curl_multi_poll(_multi.get(), nullptr, 0, pollMilliseconds, nullptr);
        }

        int waiting = 0;
        const CURLMsg* outcome = curl_multi_info_read(_multi.get(), &waiting);
        if (const CURLcode code = outcome ? outcome->data.result : CURLE_FAILED_INIT; code != CURLE_OK)
            Fail("{}", code == CURLE_WRITE_ERROR ? "The response is too large" : curl_easy_strerror(code));
        long status = 0;
        curl_easy_getinfo(_easy.get(), CURLINFO_RESPONSE_CODE, &status);
        _response.Status = static_cast<int>(status);
        return std::move(_response);
    }

private:
    template <class T>
    void Set(CURLoption option, T value)
    {
        if (const CURLcode code = curl_easy_setopt(_easy.get(), option, value); code != CURLE_OK)
            Fail("Cannot prepare an HTTP request: {}", curl_easy_strerror(code));
    }

    void SetConnectionOptions()
    {
        Set(CURLOPT_URL, _request.Url.c_str());
        Set(CURLOPT_PROTOCOLS_STR, "http,https");
        Set(CURLOPT_REDIR_PROTOCOLS_STR, _request.Url.starts_with("https:") ? "https" : "http,https");
        Set(CURLOPT_FOLLOWLOCATION, _request.Signature ? 0L : 1L);
        Set(CURLOPT_MAXREDIRS, 5L);
        Set(CURLOPT_NOSIGNAL, 1L);
        Set(CURLOPT_QUICK_EXIT, 1L); // Cancelling must not wait for a name look-up
        Set(CURLOPT_TIMEOUT_MS, static_cast<long>(_request.TimeoutSeconds * 1000.0));
        Set(CURLOPT_WRITEFUNCTION, &Exchange::OnBody);
        Set(CURLOPT_WRITEDATA, this);
        Set(CURLOPT_HEADERFUNCTION, &Exchange::OnHeader);
        Set(CURLOPT_HEADERDATA, this);
    }

    void SetRequestOptions()
    {
        if (_request.Method == "HEAD")
            Set(CURLOPT_NOBODY, 1L);
        else if (_request.Method != "GET")
        {
            Set(CURLOPT_CUSTOMREQUEST, _request.Method.c_str());
            Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(_request.Body.size()));
            Set(CURLOPT_POSTFIELDS, _request.Body.data());
        }

        for (const auto& [name, value] : _request.Headers)
        {
            const std::string line = name + ": " + value;
            if (line.find_first_of("\r\n") != std::string::npos)
                Fail("The header \"{}\" holds a line break", name);
            _headers.reset(curl_slist_append(_headers.release(), line.c_str()));
        }
        Set(CURLOPT_HTTPHEADER, _headers.get());

        if (const auto& signature = _request.Signature)
        {
            Set(CURLOPT_AWS_SIGV4, fmt::format("aws:amz:{}:{}", signature->Region, signature->Service).c_str());
            Set(CURLOPT_USERNAME, signature->AccessKeyId.c_str());
            Set(CURLOPT_PASSWORD, signature->SecretAccessKey.c_str());
        }
    }

    void ReportProgress(const ProgressHandler& progress)
    {
        curl_off_t total = 0;
        curl_easy_getinfo(_easy.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
        if (total > 0 && std::exchange(_reportedBytes, _response.Body.size()) != _response.Body.size())
            progress(std::min(static_cast<float>(_reportedBytes) / static_cast<float>(total), 1.0f));
    }

    static size_t OnBody(char* data, size_t, size_t size, void* self)
    {
        auto& exchange = *static_cast<Exchange*>(self);
        if (exchange._response.Body.size() + size > exchange._request.MaxResponseBytes)
            return 0;
        exchange._response.Body.append(data, size);
        return size;
    }

    static size_t OnHeader(char* data, size_t, size_t size, void* self)
    {
        HttpHeaders& headers = static_cast<Exchange*>(self)->_response.Headers;
        const std::string_view line(data, size);
        if (line.starts_with("HTTP/")) // A new response, after a redirect
            headers.clear();
        else if (const size_t colon = line.find(':'); colon != std::string_view::npos)
            headers.emplace_back(line.substr(0, colon), Trim(line.substr(colon + 1)));
        return size;
    }

    const HttpRequest& _request;
    HttpResponse _response;
    size_t _reportedBytes = 0;
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> _headers{nullptr, curl_slist_free_all};
    std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> _multi{curl_multi_init(), curl_multi_cleanup};
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> _easy{curl_easy_init(), curl_easy_cleanup};
};

/// A request in flight. It has a thread of its own, because a slow server must not hold up the workers.
class Transfer : public std::enable_shared_from_this<Transfer>
{
public:
    Transfer(Stream<HttpResponse>::SinkRef sink, ProgressHandler progress)
        : _sink(std::move(sink)), _progress(std::move(progress))
    {
    }

    ~Transfer()
    {
        _isCancelled = true;
        if (_thread.joinable())
            _thread.join();
    }

    void Start(HttpRequest request)
    {
        _thread = std::thread([this, self = weak_from_this(), request = std::move(request)] {
            const auto post = [&self](std::function<void(Transfer&)> action) {
                MainThread::Post([self, action = std::move(action)] {
                    if (const auto transfer = self.lock())
                        action(*transfer);
                });
            };
            try
            {
                HttpResponse response = Exchange(request).Run(
                    _isCancelled, [&](float fraction) { post([fraction](Transfer& transfer) { transfer.Report(fraction); }); });
                post([response = std::move(response)](Transfer& transfer) {
                    transfer.Report(1.0f);
                    transfer._sink->Finish(response);
                });
            }
            catch (const std::exception& error)
            {
                post([problem = Error(error.what())](Transfer& transfer) { transfer._sink->Fail(problem); });
            }
        });
    }

private:
    void Report(float fraction) const
    {
        if (_progress)
            _progress(fraction);
    }

    Stream<HttpResponse>::SinkRef _sink;
    ProgressHandler _progress;
    std::atomic<bool> _isCancelled = false;
    std::thread _thread;
};

/// Never raised: each listener owns a transfer, which thus ends with its connection or with the globals.
Global<Event<>> transfers;

Stream<HttpResponse> SendExpectingSuccess(std::string method, std::string url, ProgressHandler progress)
{
    return Http::Send({.Method = std::move(method), .Url = std::move(url)}, std::move(progress))
        .Map([](const HttpResponse& response) {
            if (!response.IsSuccess())
                Fail("The server answered with status {}", response.Status);
            return response;
        });
}
}

std::optional<std::string> HttpResponse::Header(std::string_view name) const
{
    for (const auto& [key, value] : Headers)
        if (EqualsIgnoreCase(key, name))
            return value;
    return std::nullopt;
}

Stream<HttpResponse> Http::Send(HttpRequest request, ProgressHandler progress)
{
    return Stream<HttpResponse>([request = std::move(request), progress = std::move(progress)](const auto& sink) {
        [[maybe_unused]] static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
        const auto transfer = std::make_shared<Transfer>(sink, progress);
        sink->Hold(transfers->Connect([transfer] {}));
        transfer->Start(request);
    });
}

Stream<HttpResponse> Http::Head(std::string url)
{
    return SendExpectingSuccess("HEAD", std::move(url), {});
}

Stream<HttpResponse> Http::Get(std::string url, ProgressHandler progress)
{
    return SendExpectingSuccess("GET", std::move(url), std::move(progress));
}

bool Http::IsBusy()
{
    return transfers->HasListeners();
}
}
