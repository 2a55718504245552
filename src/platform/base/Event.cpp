#include "platform/base/Event.h"

#include "platform/base/Log.h"

#include <algorithm>

namespace Autoryn
{
namespace Detail
{
Listener::~Listener() = default;

struct ListenerList
{
    ~ListenerList()
    {
        for (const auto& listener : Listeners)
            listener->List = nullptr;
    }

    /// Drops disconnected listeners, unless a dispatch is walking the list.
    void Sweep()
    {
        if (Depth > 0 || !HasGaps)
            return;
        HasGaps = false;
        // A dying listener may own connections to this list, or the list itself, so it dies last.
        std::vector<std::shared_ptr<Listener>> dead;
        for (auto& listener : Listeners)
        {
            if (listener->Connected)
                continue;
            listener->List = nullptr;
            dead.push_back(std::move(listener));
        }
        std::erase(Listeners, nullptr);
    }

    std::vector<std::shared_ptr<Listener>> Listeners;
    int Depth = 0;            // Dispatches in progress
    unsigned GuardedRuns = 0; // Guarded dispatches begun, so that one can tell that another began inside a listener
    bool HasGaps = false;
};
}

namespace
{
class DispatchScope
{
public:
    explicit DispatchScope(Detail::ListenerList& list) : _list(list) { ++_list.Depth; }
    ~DispatchScope()
    {
        --_list.Depth;
        _list.Sweep();
    }

private:
    Detail::ListenerList& _list;
};
}

Connection::Connection(std::weak_ptr<Detail::Listener> listener) : _listener(std::move(listener)) {}

Connection::Connection(Connection&&) noexcept = default;

Connection& Connection::operator=(Connection&& other) noexcept
{
    const Connection previous(std::exchange(_listener, std::exchange(other._listener, {})));
    return *this;
}

Connection::~Connection()
{
    Disconnect();
}

bool Connection::IsConnected() const
{
    const auto listener = _listener.lock();
    return listener && listener->Connected;
}

void Connection::Disconnect()
{
    const auto listener = std::exchange(_listener, {}).lock();
    if (!listener)
        return;
    listener->Connected = false;
    if (Detail::ListenerList* list = listener->List)
    {
        list->HasGaps = true;
        list->Sweep();
    }
}

void Connection::Detach()
{
    _listener.reset();
}

Connections::Connections() = default;
Connections::Connections(Connections&&) noexcept = default;
Connections& Connections::operator=(Connections&&) noexcept = default;
Connections::~Connections() = default;

void Connections::operator+=(Connection connection)
{
    // Long-lived bags see many sources come and go.
    if (_connections.size() == _connections.capacity())
        std::erase_if(_connections, [](const Connection& held) { return !held.IsConnected(); });
    _connections.push_back(std::move(connection));
}

void Connections::Clear()
{
    const auto dropped = std::exchange(_connections, {});
}

EventBase::~EventBase() = default;

bool EventBase::HasListeners() const
{
    return _list && std::ranges::any_of(_list->Listeners, [](const auto& listener) {
               return listener->Connected && !(listener->HasOwner && listener->Owner.expired());
           });
}

void EventBase::DisconnectAll()
{
    if (const auto list = std::exchange(_list, nullptr))
        for (const auto& listener : list->Listeners)
            listener->Connected = false;
}

Connection EventBase::Add(Detail::Listener* listener, const Object* owner) const
{
    if (!_list)
        _list = std::make_shared<Detail::ListenerList>();
    if (owner)
        listener->Owner = owner->weak_from_this();
    listener->HasOwner = !listener->Owner.expired();
    listener->List = _list.get();
    return Connection(_list->Listeners.emplace_back(listener));
}

void EventBase::Dispatch(const void* arguments, bool guarded) const
{
    // A listener may destroy this event, so only the local copy of the list is used from here on.
    const auto list = _list;
    if (!list)
        return;
    const DispatchScope scope(*list);
    const std::size_t countAtStart = list->Listeners.size();
    const unsigned run = guarded ? ++list->GuardedRuns : 0;
    for (std::size_t i = 0; i < (guarded ? list->Listeners.size() : countAtStart); ++i)
    {
        Detail::Listener& listener = *list->Listeners[i];
        const auto owner = listener.Owner.lock();
        if (listener.HasOwner && !owner)
        {
            listener.Connected = false;
            list->HasGaps = true;
        }
        if (!listener.Connected)
            continue;
        if (!guarded)
        {
            listener.Call(arguments);
            continue;
        }
        Guarded([&] { listener.Call(arguments); });
        // A raise from inside a listener has told everybody the newer news: the rest must not hear the older after it.
        if (list->GuardedRuns != run)
            break;
    }
}
}
