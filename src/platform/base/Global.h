#pragma once

#include <utility>

namespace Autoryn
{
/// Returns every Global to its first state, newest first, so that one process can quit and start the game again.
/// Then it returns the memory that they held to the system.
void ResetGlobals();

class GlobalBase
{
protected:
    using Destroy = void (*)(GlobalBase&);
    void Track(Destroy destroy);

private:
    friend void ResetGlobals();

    Destroy _destroy = nullptr;
    GlobalBase* _older = nullptr;
};

/// Process-wide state of the main thread: value-initialised on first use and dropped by ResetGlobals.
/// Declare it at namespace scope or as a static member. A singleton keeps a `Global<Ref<T>>`, which it fills before it
/// initialises the object.
template <class T>
class Global : GlobalBase
{
public:
    constexpr Global() = default;
    Global(const Global&) = delete;

    T& operator*() { return _value ? *_value : Create(); }
    T* operator->() { return &**this; }

    /// Null before the first use; for destructors, which must not bring state back to life.
    T* IfCreated() const { return _value; }

private:
    T& Create()
    {
        _value = new T();
        Track([](GlobalBase& self) { delete std::exchange(static_cast<Global&>(self)._value, nullptr); });
        return *_value;
    }

    T* _value = nullptr;
};

/// Runs an action when the scope ends, by whatever road.
template <class F>
class [[nodiscard]] ScopeExit
{
public:
    explicit ScopeExit(F action) : _action(std::move(action)) {}
    ScopeExit(const ScopeExit&) = delete;
    ~ScopeExit() { _action(); }

private:
    F _action;
};
}
