#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace Autoryn
{
/// Base of everything that is held by Ref, WeakRef or Handle. Classes and interfaces derive from it virtually.
class Object : public std::enable_shared_from_this<Object>
{
public:
    virtual ~Object();
};

/// The class name without namespaces.
std::string ClassName(const std::type_info& type);
std::string ClassName(const Object& object);

namespace Detail
{
[[noreturn]] void ThrowEmpty(const char* accessor);

/// The owner count of a raw object; throws when nothing owns it, as inside its constructor.
std::shared_ptr<const Object> Owner(const Object* object);
}

/// Shared ownership. Dereferencing an empty Ref throws. T may be incomplete wherever a Ref is only stored or passed on.
template <class T>
class Ref
{
public:
    using Target = T;

    Ref() = default;
    Ref(std::nullptr_t) {}
    explicit Ref(std::shared_ptr<T> pointer) : _pointer(std::move(pointer)) {}

    /// Shares an object that is already owned, so `this` can be passed where a Ref is wanted.
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(U* object) : _pointer(object ? std::shared_ptr<T>(Detail::Owner(object), object) : nullptr)
    {
    }

    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : _pointer(other.Shared())
    {
    }

    T* Get() const { return _pointer.get(); }
    T& operator*() const { return *operator->(); }
    T* operator->() const
    {
        T* object = _pointer.get();
        if (!object)
            Detail::ThrowEmpty(__PRETTY_FUNCTION__);
        return object;
    }
    explicit operator bool() const { return _pointer.get() != nullptr; }
    void Reset() { _pointer.reset(); }
    const std::shared_ptr<T>& Shared() const { return _pointer; }

private:
    std::shared_ptr<T> _pointer;
};

template <class T, class... Args>
Ref<T> MakeRef(Args&&... args)
{
    return Ref<T>(std::shared_ptr<T>(new T(std::forward<Args>(args)...)));
}

/// A Ref to an object that is already owned: `auto keepAlive = RefOf(this);`.
template <class T>
Ref<T> RefOf(T* object)
{
    return Ref<T>(object);
}

/// A link that does not keep its target alive, and reads as empty once the target is gone.
template <class T>
class WeakRef
{
public:
    using Target = T;

    WeakRef() = default;
    WeakRef(std::nullptr_t) {}

    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    WeakRef(U* object) : _object(object), _life(object ? Detail::Owner(object) : nullptr)
    {
    }

    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    WeakRef(const Ref<U>& object) : _object(object.Get()), _life(object.Shared())
    {
    }

    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    WeakRef(const WeakRef<U>& other) : _object(other.Get()), _life(other._life)
    {
    }

    /// Null once the target is gone.
    T* Get() const { return _life.expired() ? nullptr : _object; }
    Ref<T> Lock() const { return _life.expired() ? Ref<T>() : Ref<T>(std::shared_ptr<T>(_life.lock(), _object)); }

    T& operator*() const { return *operator->(); }
    T* operator->() const
    {
        if (_life.expired())
            Detail::ThrowEmpty(__PRETTY_FUNCTION__);
        return _object;
    }
    explicit operator bool() const { return !_life.expired(); }
    void Reset() { *this = WeakRef(); }

    /// Tells targets apart also after their death, so links can key a map.
    const void* Identity() const { return _object; }

private:
    template <class U>
    friend class WeakRef;

    T* _object = nullptr;
    std::weak_ptr<const void> _life;
};

/// A link to a scene object or component. The scene owns those and lets go of them at the end of the frame in which they
/// were destroyed, so a target stays valid through any callback. Never keep a Ref to one.
template <class T>
using Handle = WeakRef<T>;

template <class T>
WeakRef<T> WeakOf(T* object)
{
    return WeakRef<T>(object);
}

template <class T>
Handle<T> HandleOf(T* object)
{
    return Handle<T>(object);
}

/// Ref, WeakRef or Handle. They compare by the identity of their targets, with each other and with raw pointers.
template <class P>
concept ObjectPointer = requires(const P& pointer)
{
    typename P::Target;
    pointer.Get();
};

template <ObjectPointer A, ObjectPointer B>
bool operator==(const A& a, const B& b)
{
    if constexpr (requires { a.Get() == b.Get(); })
        return a.Get() == b.Get();
    else
        return static_cast<const Object*>(a.Get()) == static_cast<const Object*>(b.Get());
}

template <ObjectPointer A, class T>
bool operator==(const A& a, T* b)
{
    if constexpr (requires { a.Get() == b; })
        return a.Get() == b;
    else
        return static_cast<const Object*>(a.Get()) == static_cast<const Object*>(b);
}

template <ObjectPointer A>
bool operator==(const A& a, std::nullptr_t)
{
    return !a;
}

/// The same object as a T, or empty when it is none.
template <class T, class U>
Ref<T> As(const Ref<U>& object)
{
    return Ref<T>(std::dynamic_pointer_cast<T>(object.Shared()));
}

template <class T, class U>
WeakRef<T> As(const WeakRef<U>& object)
{
    return WeakRef<T>(dynamic_cast<T*>(object.Get()));
}

template <class T, class U>
auto* As(U* object)
{
    return dynamic_cast<std::conditional_t<std::is_const_v<U>, const T, T>*>(object);
}

/// Whether the object is a T or derives from it.
template <class T, class U>
bool Is(const U* object)
{
    return dynamic_cast<const T*>(object) != nullptr;
}

template <class T, ObjectPointer P>
bool Is(const P& object)
{
    return Is<T>(object.Get());
}

/// Whether the object is a T and not of a class derived from it.
template <class T, class U>
bool IsExactly(const U* object)
{
    return object && typeid(*object) == typeid(T);
}

template <class T, ObjectPointer P>
bool IsExactly(const P& object)
{
    return IsExactly<T>(object.Get());
}
}

template <class T>
struct std::hash<Autoryn::Ref<T>>
{
    std::size_t operator()(const Autoryn::Ref<T>& object) const { return std::hash<const void*>()(object.Get()); }
};

template <class T>
struct std::hash<Autoryn::WeakRef<T>>
{
    std::size_t operator()(const Autoryn::WeakRef<T>& object) const { return std::hash<const void*>()(object.Identity()); }
};
