#pragma once

#include "platform/base/Ref.h"

#include <tuple>
#include <vector>

namespace Autoryn
{
namespace Detail
{
struct ListenerList;

struct Listener
{
    virtual ~Listener();
    virtual void Call(const void* arguments) = 0;

    std::weak_ptr<const Object> Owner; // Kept alive during a call
    bool HasOwner = false;
    bool Connected = true;
    ListenerList* List = nullptr;
};

/// Calls the function with as many leading arguments as it accepts.
template <std::size_t... Index, class F, class Tuple, class... Self>
void CallWithPrefix(std::index_sequence<Index...>, F& function, const Tuple& arguments, Self*... self)
{
    if constexpr (sizeof...(Index) == 0 || std::is_invocable_v<F&, Self*..., std::tuple_element_t<Index, Tuple>...>)
    {
        if constexpr (sizeof...(Self) == 0)
            function(std::get<Index>(arguments)...);
        else
            (static_cast<void>((self->*function)(std::get<Index>(arguments)...)), ...);
    }
    else
        CallWithPrefix(std::make_index_sequence<sizeof...(Index) - 1>(), function, arguments, self...);
}

template <class Tuple, class F, class Self>
struct ListenerOf final : Listener
{
    ListenerOf(Self* self, F function) : Target(self), Function(std::move(function)) {}

    void Call(const void* arguments) override
    {
        const auto all = std::make_index_sequence<std::tuple_size_v<Tuple>>();
        if constexpr (std::is_member_function_pointer_v<F>)
            CallWithPrefix(all, Function, *static_cast<const Tuple*>(arguments), Target);
        else
            CallWithPrefix(all, Function, *static_cast<const Tuple*>(arguments));
    }

    Self* Target;
    F Function;
};
}

/// Keeps a listener connected for as long as it lives. It may outlive the event.
class [[nodiscard]] Connection
{
public:
    Connection() = default;
    explicit Connection(std::weak_ptr<Detail::Listener> listener);
    Connection(Connection&&) noexcept;
    Connection& operator=(Connection&& other) noexcept;
    ~Connection();

    bool IsConnected() const;
    explicit operator bool() const { return IsConnected(); }
    void Disconnect();

    /// Leaves the listener connected until the event or the listener's owner dies.
    void Detach();

private:
    std::weak_ptr<Detail::Listener> _listener;
};

/// A bag of connections. Keep one for each source that may be swapped.
class Connections
{
public:
    Connections();
    Connections(Connections&&) noexcept;
    Connections& operator=(Connections&&) noexcept;
    ~Connections();

    void operator+=(Connection connection);
    void Clear();
    bool IsEmpty() const { return _connections.empty(); }

private:
    std::vector<Connection> _connections;
};

class EventBase
{
public:
    EventBase() = default;
    /// Listeners belong to one object: its copy starts with none.
    EventBase(const EventBase&) {}
    EventBase& operator=(const EventBase&) { return *this; }
    ~EventBase();

    bool HasListeners() const;
    void DisconnectAll();

protected:
    Connection Add(Detail::Listener* listener, const Object* owner) const;
    void Dispatch(const void* arguments, bool guarded) const;

private:
    mutable std::shared_ptr<Detail::ListenerList> _list; // Made by the first listener
};

/// A list of listeners, called in order of connection, on the main thread.
///
/// A listener may connect, disconnect, raise again and destroy the event's owner. One that is connected during a dispatch
/// is first called by the next; one that is disconnected or has died is skipped. An exception ends the dispatch and
/// reaches the raiser. A listener may leave out trailing arguments.
template <class... Args>
class Event : public EventBase
{
public:
    template <class F>
    Connection Connect(F listener) const
    {
        return Add(new Detail::ListenerOf<Arguments, F, void>(nullptr, std::move(listener)), nullptr);
    }

    /// Connects a member function of the owner, or a lambda that uses it. An owner that is held by Ref or by the scene
    /// stays alive during each call, and is skipped once it has died.
    template <class Owner, class F>
    Connection Connect(Owner* owner, F listener) const
    {
        const Object* object = nullptr;
        if constexpr (std::is_convertible_v<Owner*, const Object*>)
            object = owner;
        return Add(new Detail::ListenerOf<Arguments, F, Owner>(owner, std::move(listener)), object);
    }

    /// Takes the arguments by value, so that they outlive whatever the listeners do.
    void Raise(Args... args) const
    {
        const Arguments arguments(args...);
        Dispatch(&arguments, false);
    }

protected:
    using Arguments = std::tuple<const Args&...>;
};

/// An event whose delivery survives a failing listener, which is logged. A listener connected during a dispatch is called by it;
/// one that raises the event again starts a new dispatch and ends the one that called it, so none hears older news after newer.
template <class... Args>
class GuardedEvent : public Event<Args...>
{
public:
    void Raise(Args... args) const
    {
        const typename Event<Args...>::Arguments arguments(args...);
        this->Dispatch(&arguments, true);
    }
};
}
