/*
 * Serves an in-memory object store over HTTP from a thread of its own, and works out the AWS
 * Signature Version 4 of each request to compare it with the one sent. One handler takes both
 * methods: it turns away a bad signature first, then lists or reads for a GET, and keeps body and
 * headers for a PUT. Objects and the read fault are shared with the test without a lock, so the
 * test has to let requests finish before it touches them.
 */
#include "world/services/SigningStore.h"

#include "platform/base/Strings.h"

// As the packaged library was built; its classes have other sizes without them.
#define CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#include <fmt/format.h>
#include <httplib.h>
#include <openssl/hmac.h>
#include <openssl/sha.h>

namespace Autoryn::Testing
{
namespace
{
using Digest = std::array<unsigned char, SHA256_DIGEST_LENGTH>;

const unsigned char* Bytes(const std::string& text)
{
    return reinterpret_cast<const unsigned char*>(text.data());
}

std::string Hex(const Digest& digest)
{
    // The format applies to each byte, so 10 becomes "0a" and the text is always 64 digits long.
    return fmt::format("{:02x}", fmt::join(digest, ""));
}

// Takes a string or an earlier digest as the key, which lets the calls be chained.
template <class Key>
Digest Hmac(const Key& key, const std::string& text)
{
    Digest digest;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), Bytes(text), text.size(), digest.data(), nullptr);
    return digest;
}

// The pattern must match the whole header and captures the scope, the signed header names and the
// signature. It accepts only this key id and the region "test-1".
bool IsSigned(const httplib::Request& request)
{
    std::smatch match;
    const std::string authorization = request.get_header_value("Authorization");
    if (!std::regex_match(
            authorization, match,
            std::regex(
                R"(AWS4-HMAC-SHA256 Credential=TESTKEY/(\d+/test-1/s3/aws4_request), SignedHeaders=(\S+), Signature=(\w+))")))
        return false;

    // Uses the raw target, where a space is still "%20" as the client signed it; request.path is
    // already decoded. The query is taken in the order sent.
    const std::vector<std::string> target = Split(request.target + "?", '?');
    std::string canonical = request.method + "\n" + target[0] + "\n" + (target.size() > 1 ? target[1] : "") + "\n";
    for (const std::string& name : Split(match.str(2), ';'))
        canonical += name + ":" + request.get_header_value(name) + "\n";
    canonical += "\n" + match.str(2) + "\n" + request.get_header_value("x-amz-content-sha256");
    Digest hash;
    SHA256(Bytes(canonical), canonical.size(), hash.data());

    const std::vector<std::string> scope = Split(match.str(1), '/');
    // Works from the inside out through the four parts of the scope: date, region, service and
    // "aws4_request".
    const Digest key =
        Hmac(Hmac(Hmac(Hmac(std::string("AWS4") + SigningStore::SecretAccessKey, scope[0]), scope[1]), scope[2]), scope[3]);
    return match.str(3) ==
           Hex(Hmac(key, "AWS4-HMAC-SHA256\n" + request.get_header_value("x-amz-date") + "\n" + match.str(1) + "\n" + Hex(hash)));
}

void Refuse(httplib::Response& response, int status, std::string_view code)
{
    response.status = status;
    response.set_content(fmt::format("<Error><Code>{}</Code></Error>", code), "text/xml");
}

/// One key a page, so that paging is exercised.
void List(const SigningStore& store, const httplib::Request& request, httplib::Response& response)
{
    std::vector<std::string> keys;
    // The substr drops the bucket and its slash: "/qv7k/saves/G-c.save" with the path "/qv7k"
    // gives "saves/G-c.save". The map is sorted, so the first key kept is the next one after
    // start-after.
    for (const auto& [path, entry] : store.Objects)
        if (std::string key = path.substr(request.path.size() + 1);
            key.starts_with(request.get_param_value("prefix")) && key > request.get_param_value("start-after"))
            keys.push_back(key);
    const std::string contents = keys.empty() ? "" : "<Contents><Key>" + Replace(keys[0], "&", "&amp;") + "</Key></Contents>";
    response.set_content(fmt::format("<IsTruncated>{}</IsTruncated>{}", keys.size() > 1, contents), "text/xml");
}

void Read(const SigningStore& store, const httplib::Request& request, httplib::Response& response)
{
    if (store.ReadFault == SigningStore::Fault::ServerError)
        return Refuse(response, 500, "InternalError");
    // The status is left alone, so the page goes out as a success.
    if (store.ReadFault == SigningStore::Fault::Portal)
        return response.set_content("<html>Sign in to this network</html>", "text/html");
    if (!store.Objects.contains(request.path))
        return Refuse(response, 404, "NoSuchKey");

    for (const auto& [name, value] : store.Objects.at(request.path).Headers)
        if (name.starts_with("x-amz-meta-"))
            response.set_header(name, value);
    // Copied, because httplib calls the provider after this function has returned.
    const std::string body = store.Objects.at(request.path).Body;
    const bool isCut = store.ReadFault == SigningStore::Fault::Cut;
    response.set_content_provider(body.size(), "application/octet-stream",
                                  [body, isCut](size_t, size_t, httplib::DataSink& sink) {
                                      // The full length has been announced, so for 100 bytes a cut
                                      // sends 50, and returning false then drops the connection.
                                      return sink.write(body.data(), isCut ? body.size() / 2 : body.size()) && !isCut;
                                  });
}
}

// Keeps httplib out of the header, so files that include it need not repeat the build switches
// above.
struct SigningStore::State
{
    httplib::Server Server;
    std::thread Thread;
    int Port = 0;
};

SigningStore::SigningStore() : _state(std::make_unique<State>())
{
    const auto answer = [this](const httplib::Request& request, httplib::Response& response) {
        if (!IsSigned(request))
            return Refuse(response, 403, "SignatureDoesNotMatch");
        if (request.method == "GET")
            return (request.has_param("list-type") ? List : Read)(*this, request, response);
        // Replaces the whole entry, so no header of an earlier upload survives.
        Entry& entry = Objects[request.path] = {request.body, {}};
        for (const auto& [name, value] : request.headers)
            entry.Headers[ToLower(name)] = value;
    };
    _state->Server.Get(".*", answer).Put(".*", answer);
    // Bound before the thread starts, so the port is known to Endpoint as soon as the constructor
    // returns.
    _state->Port = _state->Server.bind_to_any_port("127.0.0.1");
    _state->Thread = std::thread([this] { _state->Server.listen_after_bind(); });
    // Waits for the server to run, so that neither a request nor an early stop can come before it
    // listens.
    while (!_state->Server.is_running())
        std::this_thread::yield();
}

SigningStore::~SigningStore()
{
    // Stopping makes the listening call return; without it the join would wait forever.
    _state->Server.stop();
    _state->Thread.join();
}

std::string SigningStore::Endpoint() const
{
    return fmt::format("http://127.0.0.1:{}", _state->Port);
}
}
