/*
 * Reads, writes and lists objects over HTTP in the S3 protocol. The public methods encode the
 * bucket and key into a target, MakeRequest adds the endpoint and the signing data, and the answer
 * is mapped to a value or to an error. RequireSuccess is the one place that turns a bad status
 * into an error, so each answer has to pass through it before its body counts as a result. The
 * only state is the settings.
 */
#include "platform/services/S3ObjectStore.h"

#include "platform/base/Strings.h"

#include <cctype>

namespace Autoryn
{
namespace
{
constexpr std::string_view MetadataPrefix = "x-amz-meta-";
constexpr double TransferTimeout = 60.0; // Seconds

/// Percent-encodes all but the unreserved characters and those to keep.
std::string Encode(std::string_view text, std::string_view keep = {})
{
    std::string encoded;
    for (const char letter : text)
    {
        // A plain char may be negative, which isalnum does not allow; the limit of 0x80 keeps the
        // locale from accepting other bytes as letters.
        const auto byte = static_cast<unsigned char>(letter);
        if ((byte < 0x80 && std::isalnum(byte)) || std::string_view("-._~").find(letter) != text.npos ||
            keep.find(letter) != text.npos)
            encoded += letter;
        else
            encoded += fmt::format("%{:02X}", byte);
    }
    return encoded;
}

// The key "a/b c" becomes "a/b%20c", while "a/../b" becomes "a%2F..%2Fb". The slashes put around
// the key let the test also find a step at its start or end.
std::string ObjectPath(const std::string& bucket, const std::string& key)
{
    // A step such as ".." would lead out of the key's folder, unless its slashes are hidden.
    const bool hasDotStep = Contains("/" + key + "/", "/../") || Contains("/" + key + "/", "/./");
    return "/" + Encode(bucket) + "/" + Encode(key, hasDotStep ? "" : "/");
}

/// The texts of all the elements of that name. The store's answers are too plain to need a parser.
std::vector<std::string> Elements(std::string_view xml, std::string_view name)
{
    // "&amp;" must come last: "&amp;lt;" stands for the text "&lt;", and decoding the ampersand
    // first would turn it into "<".
    constexpr std::pair<std::string_view, std::string_view> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    const std::string opening = fmt::format("<{}>", name);
    std::vector<std::string> texts;
    for (size_t start = xml.find(opening); start != xml.npos; start = xml.find(opening, start))
    {
        start += opening.size();
        // The text ends at the next "<", so this suits only elements that hold no others.
        std::string& text = texts.emplace_back(xml.substr(start, xml.find('<', start) - start));
        for (const auto& [entity, letter] : entities)
            text = Replace(text, entity, letter);
    }
    return texts;
}

std::string FirstElement(std::string_view xml, std::string_view name)
{
    const std::vector<std::string> texts = Elements(xml, name);
    return texts.empty() ? "" : texts.front();
}

/// The rest of an error's body may quote the request, so only its code is passed on.
HttpResponse RequireSuccess(const HttpResponse& response)
{
    // A 401 or 403 becomes a StoreRefusal whose text starts with the prefix, by which IsRefusal
    // still knows it when the type is lost. Other bad statuses give a plain error.
    if (response.IsSuccess())
        return response;
    const std::string code = FirstElement(response.Body, "Code").substr(0, 64);
    if (response.Status == 401 || response.Status == 403)
        throw StoreRefusal(fmt::format("{} with status {} {}", StoreRefusal::Prefix, response.Status, code));
    Fail("The store answered with status {} {}", response.Status, code);
}

std::optional<StoredObject> ToObject(const HttpResponse& response)
{
    // This must precede RequireSuccess, which would throw. Only a missing key counts as no object;
    // a 404 for a missing bucket is still an error.
    if (response.Status == 404 && FirstElement(response.Body, "Code") == "NoSuchKey")
        return std::nullopt;

    StoredObject object{RequireSuccess(response).Body, {}};
    // Header names may come in any case, so "X-Amz-Meta-Version" is stored as "version".
    for (const auto& [name, value] : response.Headers)
        if (const std::string lowerName = ToLower(name); lowerName.starts_with(MetadataPrefix))
            object.Metadata[lowerName.substr(MetadataPrefix.size())] = value;
    return object;
}
}

HttpRequest S3ObjectStore::MakeRequest(std::string method, const std::string& target) const
{
    // The target brings its own leading slash, so those at the endpoint's end are dropped. For an
    // empty endpoint, npos + 1 wraps to 0 and the result is empty.
    const std::string endpoint = _settings.Endpoint.substr(0, _settings.Endpoint.find_last_not_of('/') + 1);
    return {.Method = std::move(method),
            .Url = endpoint + target,
            .Headers = {{"x-amz-content-sha256", "UNSIGNED-PAYLOAD"}},
            .Signature = HttpRequest::Signing{_settings.Region, "s3", _settings.AccessKeyId, _settings.SecretAccessKey},
            .TimeoutSeconds = TransferTimeout};
}

Stream<std::optional<StoredObject>> S3ObjectStore::Get(std::string bucket, std::string key)
{
    return Http::Send(MakeRequest("GET", ObjectPath(bucket, key))).Map(ToObject);
}

Stream<int> S3ObjectStore::Put(std::string bucket, std::string key, StoredObject object)
{
    HttpRequest request = MakeRequest("PUT", ObjectPath(bucket, key));
    request.Body = std::move(object.Body);
    request.Headers.emplace_back("content-type", "application/octet-stream");
    // An empty value is not sent, so its name will be absent, not empty, when the object is read
    // back.
    for (const auto& [name, value] : object.Metadata)
        if (!value.empty())
            request.Headers.emplace_back(std::string(MetadataPrefix) + name, value);
    return Http::Send(std::move(request)).Map([](const HttpResponse& response) { return RequireSuccess(response).Status; });
}

Stream<std::vector<std::string>> S3ObjectStore::ListKeys(std::string bucket, std::string prefix)
{
    return Stream<std::vector<std::string>>(
        [self = RefOf(this), bucket, prefix](const auto& sink) { self->ListFrom(bucket, prefix, {}, sink); });
}

// Fetches one page and calls itself for the next, passing on the keys so far. If the first page
// holds "a" and "b" and is truncated, the second request starts after "b"; a last page with "c"
// then finishes the sink once, with all three.
void S3ObjectStore::ListFrom(const std::string& bucket, const std::string& prefix, std::vector<std::string> keys,
                             const Stream<std::vector<std::string>>::SinkRef& sink) const
{
    // The signature wants the parameters in alphabetical order.
    const std::string query =
        "list-type=2&prefix=" + Encode(prefix) + (keys.empty() ? "" : "&start-after=" + Encode(keys.back()));
    const auto onPage = [self = RefOf(this), bucket, prefix, keys, sink](const HttpResponse& response) mutable {
        const std::vector<std::string> page = Elements(response.Body, "Key");
        keys.insert(keys.end(), page.begin(), page.end());
        // An empty page ends the listing even if it claims to be truncated: the last key would not
        // move on, and the same request would repeat forever.
        if (!page.empty() && FirstElement(response.Body, "IsTruncated") == "true")
            self->ListFrom(bucket, prefix, std::move(keys), sink);
        else
            sink->Finish(keys);
    };
    // Without RequireSuccess, an error's body, which has no keys, would pass for an empty list. A
    // failure on a later page discards the keys already gathered.
    sink->Hold(Http::Send(MakeRequest("GET", "/" + Encode(bucket) + "?" + query))
                   .Map(RequireSuccess)
                   .Subscribe(onPage, [sink](const std::exception& error) { sink->Fail(error); }));
}
}
