/*
 * Ends a subscription at most once: failing, completing and dropping its connection all lead to
 * Close, which sets the flag that turns later calls away and then drops the held connections.
 */
#include "platform/base/Stream.h"

#include "platform/base/Log.h"

namespace Autoryn
{
SinkBase::SinkBase(ErrorHandler onError, std::function<void()> onCompleted)
    : _onError(std::move(onError)), _onCompleted(std::move(onCompleted))
{
}

void SinkBase::Fail(const std::exception& error)
{
    if (_isClosed)
        return;
    // Clearing the held connections may destroy the closures that own this sink, so a local
    // reference keeps it for the handler call.
    const auto keepAlive = shared_from_this();
    Close();
    _onError ? _onError(error) : Log::Exception(error);
}

void SinkBase::Complete()
{
    if (_isClosed)
        return;
    const auto keepAlive = shared_from_this();
    Close();
    if (_onCompleted)
        _onCompleted();
}

void SinkBase::Hold(Connection connection)
{
    if (!_isClosed)
        _held += std::move(connection);
}

Connection SinkBase::Subscription()
{
    // The event is never raised. Its listener is destroyed with the connection, and that closes the sink.
    const std::shared_ptr<void> closer(nullptr, [weakSink = weak_from_this()](void*) {
        if (const auto sink = weakSink.lock())
            sink->Close();
    });
    return _subscription.Connect([closer] {});
}

void SinkBase::Close()
{
    _isClosed = true;
    _held.Clear();
}
}
