/*
 * Sends requests to a server on the loopback interface and checks what comes back as a response or
 * as an error. A Call subscribes when it is built, and its Wait pumps the main thread, where the
 * callbacks arrive, until one of the two is recorded. The server can be told to cut an answer or
 * to stall, and it keeps the requests it received for the tests to look at.
 */
#include "platform/io/Http.h"
#include "platform/support/LoopbackServer.h"

#include <gmock/gmock.h>

namespace Autoryn
{
namespace
{
using Fault = Testing::LoopbackServer::Fault;
using testing::HasSubstr;

// Its callbacks write through this, so a Call must stay where it was built for as long as it is
// subscribed.
struct Call
{
    explicit Call(const Stream<HttpResponse>& stream)
        : Subscription(stream.Subscribe([this](const HttpResponse& response) { Response = response; },
                                        [this](const std::exception& error) { Problem = error.what(); }))
    {
    }

    // Returns the object itself so that a temporary can be waited on and read in one expression.
    // What is needed later has to be copied out before that expression ends.
    Call& Wait()
    {
        EXPECT_TRUE(Testing::PumpUntil([this] { return Response || !Problem.empty(); }));
        return *this;
    }

    std::optional<HttpResponse> Response;
    std::string Problem;
    // Declared last, so the two results exist before the subscription starts and are destroyed
    // after it.
    Connection Subscription;
};

class HttpTest : public testing::Test
{
protected:
    Testing::LoopbackServer _server;
};

TEST_F(HttpTest, DeliversHeadersBodyAndProgressOnTheMainThread)
{
    const std::string body(300'000, 'x');
    // The name is served in lower case and asked for with capitals, so the lookup must ignore
    // case.
    const std::string url = _server.Serve("/config", {body, {{"last-modified", "then"}}});

    const HttpResponse head = Call(Http::Head(url)).Wait().Response.value();
    EXPECT_EQ(head.Header("Last-Modified"), "then");
    EXPECT_EQ(head.Body, "");

    std::vector<float> progress;
    Call get(Http::Get(url, [&](float fraction) {
        EXPECT_TRUE(MainThread::IsCurrent());
        progress.push_back(fraction);
    }));
    EXPECT_EQ(get.Wait().Response.value().Body, body);
    EXPECT_TRUE(std::ranges::is_sorted(progress));
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_FALSE(Http::IsBusy());
}

TEST_F(HttpTest, AnythingButAWholeGoodAnswerIsAnError)
{
    const std::string cut = _server.Serve("/cut", {.Body = std::string(1000, 'x'), .Misbehaviour = Fault::Cut});
    const std::string large = _server.Serve("/large", {std::string(1000, 'x')});
    const std::string stalled = _server.Serve("/stall", {.Misbehaviour = Fault::Stall});

    EXPECT_THAT(Call(Http::Get(_server.Url("/absent"))).Wait().Problem, HasSubstr("404"));
    EXPECT_THAT(Call(Http::Get(cut)).Wait().Problem, HasSubstr("partial"));
    EXPECT_THAT(Call(Http::Get("file:///etc/hostname")).Wait().Problem, HasSubstr("protocol"));
    // The body is 1000 bytes, one more than allowed.
    EXPECT_THAT(Call(Http::Send({.Url = large, .MaxResponseBytes = 999})).Wait().Problem, HasSubstr("too large"));
    EXPECT_THAT(Call(Http::Send({.Url = stalled, .TimeoutSeconds = 0.05})).Wait().Problem, HasSubstr("Timeout"));
    // Sent as it is, this value would end its line and add a second header, c: d.
    EXPECT_THAT(Call(Http::Send({.Url = large, .Headers = {{"a", "b\r\nc: d"}}})).Wait().Problem, HasSubstr("line break"));
}

TEST(Http, RefusesAServerWhoseCertificateIsNotTrusted)
{
    Testing::LoopbackServer server(Testing::LoopbackServer::Transport::UntrustedTls);
    EXPECT_THAT(Call(Http::Get(server.Serve("/config", {"{}"}))).Wait().Problem, HasSubstr("certificate"));
    // The refusal comes during the handshake, before any request is sent.
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(HttpTest, DroppingTheConnectionAbandonsAStalledRequest)
{
    Call call(Http::Get(_server.Serve("/stall", {.Misbehaviour = Fault::Stall})));
    // Waits until the server has the request, so that the connection is dropped with one truly
    // under way.
    ASSERT_TRUE(Testing::PumpUntil([&] { return !_server.Requests().empty(); }));
    EXPECT_TRUE(Http::IsBusy());
    call.Subscription.Disconnect();
    MainThread::RunUntilIdle();
    EXPECT_FALSE(Http::IsBusy());
    // Giving up a request is not reported as an error.
    EXPECT_EQ(call.Problem, "");
}

TEST_F(HttpTest, SignsAnUploadWithoutSendingTheSecret)
{
    // The length is given because the text would otherwise end at its zero byte.
    const std::string body("a\0b", 3);
    Call(Http::Send({"PUT", _server.Serve("/save", {}), {}, body, {{"eu-1", "s3", "KEYID", "hidden"}}})).Wait();
    auto request = _server.Requests().at(0);
    EXPECT_EQ(request.Body, body);
    // The header names the key ID, while the secret goes only into the signature.
    EXPECT_THAT(request.Headers["authorization"], AllOf(HasSubstr("Credential=KEYID/"), Not(HasSubstr("hidden"))));
}
}
}
