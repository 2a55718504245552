#pragma once

#include "platform/base/Error.h"
#include "platform/base/Event.h"
#include "platform/base/MainThread.h"
#include "platform/base/Timers.h"

#include <functional>
#include <optional>

namespace Autoryn
{
using ErrorHandler = std::function<void(const std::exception&)>;

/// What ends a stream that has waited too long.
class TimeoutError : public Error
{
public:
    TimeoutError() : Error("The operation has timed out.") {}
};

/// The receiving end of one subscription. Whoever feeds it keeps it alive. Once closed, it ignores everything.
class SinkBase : public std::enable_shared_from_this<SinkBase>
{
public:
    SinkBase(ErrorHandler onError, std::function<void()> onCompleted);

    /// Without a handler the error is logged.
    void Fail(const std::exception& error);
    void Complete();
    bool IsClosed() const { return _isClosed; }

    /// Keeps the connection until the sink closes.
    void Hold(Connection connection);
    /// A connection that closes the sink when dropped.
    Connection Subscription();

private:
    void Close();

    ErrorHandler _onError;
    std::function<void()> _onCompleted;
    bool _isClosed = false;
    Connections _held;
    Event<> _subscription;
};

template <class T>
class Sink : public SinkBase
{
public:
    Sink(std::function<void(const T&)> onNext, ErrorHandler onError, std::function<void()> onCompleted)
        : SinkBase(std::move(onError), std::move(onCompleted)), _onNext(std::move(onNext))
    {
    }

    void Next(const T& value)
    {
        const auto keepAlive = shared_from_this();
        if (!IsClosed() && _onNext)
            _onNext(value);
    }

    /// Delivers a last value and completes.
    void Finish(const T& value)
    {
        const auto keepAlive = shared_from_this();
        Next(value);
        Complete();
    }

private:
    std::function<void(const T&)> _onNext;
};

/// Values that arrive over time and end in completion or an error. Nothing runs until Subscribe, and each subscription runs
/// anew. Everything happens on the main thread. Dropping the connection cancels the work and any further delivery.
template <class T>
class Stream
{
public:
    using SinkRef = std::shared_ptr<Sink<T>>;

    explicit Stream(std::function<void(const SinkRef&)> start) : _start(std::move(start)) {}

    Connection Subscribe(std::function<void(const T&)> onNext, ErrorHandler onError = {},
                         std::function<void()> onCompleted = {}) const
    {
        const auto sink = std::make_shared<Sink<T>>(std::move(onNext), std::move(onError), std::move(onCompleted));
        Connection subscription = sink->Subscription();
        _start(sink);
        return subscription;
    }

    static Stream Just(T value)
    {
        return Stream([value](const SinkRef& sink) { sink->Finish(value); });
    }

    static Stream Failed(std::string message)
    {
        return Stream([message](const SinkRef& sink) { sink->Fail(Error(message)); });
    }

    /// The one result of a job that runs from the main-thread queue.
    static Stream OnMainThread(std::function<T()> job)
    {
        return Stream<bool>::Just(true).ObserveOnMain().Map([job](bool) { return job(); });
    }

    /// The one result of a job that runs on a worker.
    static Stream OnWorker(std::function<T()> job)
    {
        return Stream([job](const SinkRef& sink) {
            Workers::Run(
                [job] { return Attempt(job); },
                [sink](const Outcome& outcome) { outcome.Value ? sink->Finish(*outcome.Value) : sink->Fail(outcome.Problem); });
        });
    }

    /// What the conversion throws becomes the stream's error.
    template <class F, class U = std::decay_t<std::invoke_result_t<F, const T&>>>
    Stream<U> Map(F convert) const
    {
        return Through<U>([convert](Sink<U>& sink, const T& value) {
            const auto outcome = Stream<U>::Attempt([&] { return convert(value); });
            outcome.Value ? sink.Next(*outcome.Value) : sink.Fail(outcome.Problem);
        });
    }

    Stream Filter(std::function<bool(const T&)> passes) const
    {
        return Through<T>([passes](Sink<T>& sink, const T& value) {
            if (passes(value))
                sink.Next(value);
        });
    }

    /// Completes after the first value.
    Stream First() const
    {
        return Stream([source = *this](const SinkRef& sink) {
            // A flag of its own, because the receiver may cause another value before the sink has closed.
            source.Feed(sink, [sink, isTaken = std::make_shared<bool>()](const T& value) {
                if (!std::exchange(*isTaken, true))
                    sink->Finish(value);
            });
        });
    }

    /// Fails with TimeoutError unless the stream has ended within that much unscaled time.
    Stream Timeout(double seconds) const
    {
        return Stream([source = *this, seconds](const SinkRef& sink) {
            sink->Hold(Timers::After(seconds, [sink] { sink->Fail(TimeoutError()); }));
            source.Feed(sink, [sink](const T& value) { sink->Next(value); });
        });
    }

    /// Delivers from the main-thread queue, never inside the call that produced the value.
    Stream ObserveOnMain() const
    {
        return Stream([source = *this](const SinkRef& sink) {
            sink->Hold(source.Subscribe([sink](const T& value) { MainThread::Post([sink, value] { sink->Next(value); }); },
                                        [sink](const std::exception& error) {
                                            MainThread::Post([sink, copy = Error(error.what())] { sink->Fail(copy); });
                                        },
                                        [sink] { MainThread::Post([sink] { sink->Complete(); }); }));
        });
    }

    /// The latest pair whenever either side has a new value and both have one. Completes when both have.
    template <class U>
    Stream<std::pair<T, U>> CombineLatest(Stream<U> other) const
    {
        struct Latest
        {
            std::optional<T> Left;
            std::optional<U> Right;
            int Running = 2;
        };
        return Stream<std::pair<T, U>>([source = *this, other](const auto& sink) {
            const auto latest = std::make_shared<Latest>();
            const auto store = [sink, latest](auto side) {
                return [sink, latest, side](const auto& value) {
                    (*latest).*side = value;
                    if (latest->Left && latest->Right)
                        sink->Next({*latest->Left, *latest->Right});
                };
            };
            const auto fail = [sink](const std::exception& error) { sink->Fail(error); };
            const auto complete = [sink, latest] {
                if (--latest->Running == 0)
                    sink->Complete();
            };
            sink->Hold(source.Subscribe(store(&Latest::Left), fail, complete));
            sink->Hold(other.Subscribe(store(&Latest::Right), fail, complete));
        });
    }

private:
    template <class U>
    friend class Stream;

    struct Outcome
    {
        std::optional<T> Value;
        Error Problem{""};
    };

    template <class F>
    static Outcome Attempt(const F& job)
    {
        try
        {
            return {job()};
        }
        catch (const std::exception& error)
        {
            return {std::nullopt, Error(error.what())};
        }
    }

    /// Subscribes for as long as the sink is open, passing the end on to it.
    void Feed(const std::shared_ptr<SinkBase>& sink, std::function<void(const T&)> onNext) const
    {
        sink->Hold(Subscribe(
            std::move(onNext), [sink](const std::exception& error) { sink->Fail(error); }, [sink] { sink->Complete(); }));
    }

    template <class U, class F>
    Stream<U> Through(F step) const
    {
        return Stream<U>([source = *this, step](const std::shared_ptr<Sink<U>>& sink) {
            source.Feed(sink, [sink, step](const T& value) { step(*sink, value); });
        });
    }

    std::function<void(const SinkRef&)> _start;
};

/// A value that tells each subscriber what it is now and then every change. Copies share the one value.
template <class T>
class ObservableValue
{
public:
    explicit ObservableValue(T value = T()) : _state(std::make_shared<State>(State{std::move(value)})) {}

    const T& Value() const { return _state->Value; }

    void SetValue(T value) const
    {
        if (value == _state->Value)
            return;
        _state->Value = value;
        if (!_state->IsCompleted)
            _state->Changed.Raise(std::move(value));
    }

    /// Ends every subscription. A later subscriber gets only the completion.
    void Complete() const
    {
        if (!std::exchange(_state->IsCompleted, true))
            _state->Completed.Raise();
    }

    Stream<T> AsStream() const
    {
        return Stream<T>([state = _state](const typename Stream<T>::SinkRef& sink) {
            if (state->IsCompleted)
                return sink->Complete();
            sink->Hold(state->Changed.Connect([sink](const T& value) { sink->Next(value); }));
            sink->Hold(state->Completed.Connect([sink] { sink->Complete(); }));
            sink->Next(T(state->Value));
        });
    }

    Connection Subscribe(std::function<void(const T&)> onNext) const { return AsStream().Subscribe(std::move(onNext)); }

private:
    struct State
    {
        T Value;
        bool IsCompleted = false;
        Event<T> Changed;
        Event<> Completed;
    };

    std::shared_ptr<State> _state;
};
}
