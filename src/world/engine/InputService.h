#pragma once

#include "platform/base/DateTime.h"
#include "platform/input/Input.h"
#include "platform/scene/Component.h"
#include <functional>

namespace Autoryn::World
{
class InputHandler : public virtual Object
{
public:
    std::string Name;
};

class KeyHandler : public InputHandler
{
public:
    /// `repeatCount` is 0 for the press or release itself. True keeps the call from the key's later handlers.
    virtual bool Call(bool isPressed, int repeatCount) = 0;
    virtual std::string ToString() const = 0;

    Autoryn::Key Key = Autoryn::Key::None;
};

/// Sees no repeats, but swallows them if it took the press.
class SimpleKeyHandler final : public KeyHandler
{
public:
    using Action = std::function<bool(Autoryn::Key key, bool isPressed)>;

    explicit SimpleKeyHandler(Action action) : _action(std::move(action)) {}

    bool Call(bool isPressed, int repeatCount) override;
    std::string ToString() const override;

private:
    Action _action;
    bool _willConsumeFutureRepeats = false;
};

class RepeatedKeyHandler final : public KeyHandler
{
public:
    using Action = std::function<bool(Autoryn::Key key, bool isPressed, int repeatCount)>;

    explicit RepeatedKeyHandler(Action action) : _action(std::move(action)) {}

    bool Call(bool isPressed, int repeatCount) override { return _action(Key, isPressed, repeatCount); }
    std::string ToString() const override;

private:
    Action _action;
};

/// Turns the state of the keys into press, repeat and release calls of named handlers, in order of registration.
class InputService final : public Component
{
public:
    Ref<SimpleKeyHandler> AddHandler(std::string name, Key key, SimpleKeyHandler::Action action);
    Ref<RepeatedKeyHandler> AddHandler(std::string name, Key key, RepeatedKeyHandler::Action action);
    void AddHandler(Ref<KeyHandler> handler);
    /// Removes every handler of that name.
    void RemoveHandler(std::string_view name);
    void RemoveHandler(const Ref<InputHandler>& handler);
    /// The first of that name; none for an empty name.
    Ref<InputHandler> GetHandler(std::string_view name) const;

private:
    struct PressedKey
    {
        static constexpr double HOLD_TIME = 0.5; // Seconds
        static constexpr double REPEAT_PERIOD = 0.05;

        /// The number of the repeat that fell within the last `delta` seconds, or 0.
        int ShouldFire(double now, double delta) const;

        Autoryn::Key Key;
        double StartTime;
    };

    struct HandlerCall
    {
        Ref<KeyHandler> Handler;
        int RepeatCount;
    };

    void OnUpdate() override;
    bool IsTracked(Key key) const;
    void QueueCalls(Key key, int repeatCount);
    void AutorepeatPressedKeys();
    void CallKeyHandlers(bool isPressed);

    std::vector<Ref<KeyHandler>> _keyHandlers;
    std::vector<PressedKey> _pressedKeys;
    std::vector<HandlerCall> _handlersToCall;
    double _prevRealTime = 0.0;
};
}
