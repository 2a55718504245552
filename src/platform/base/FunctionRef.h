/*
 * Pairs an untyped pointer to the caller's callable with a plain function that restores its type,
 * so a non-template function can take a lambda. The callable must outlive the calls made through
 * it.
 */
#pragma once

#include <type_traits>
#include <utility>

namespace Autoryn
{
template <class Signature>
class FunctionRef;

/// A borrowed callable, for parameters that are called before the function returns. It never allocates.
template <class Result, class... Args>
class FunctionRef<Result(Args...)>
{
public:
    // Leaves FunctionRef itself to the copy constructor, which otherwise loses to this template
    // for a non-const source.
    template <class F,
              class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, FunctionRef> && std::is_invocable_v<F&, Args...>>>
    FunctionRef(F&& function)
        : _function(const_cast<void*>(static_cast<const void*>(&function))), _call([](void* target, Args... args) {
              return static_cast<Result>((*static_cast<std::remove_reference_t<F>*>(target))(std::forward<Args>(args)...));
          })
    {
    }

    Result operator()(Args... args) const { return _call(_function, std::forward<Args>(args)...); }

private:
    void* _function;
    Result (*_call)(void*, Args...);
};
}
