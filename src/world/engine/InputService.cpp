/*
 * Polls the keys once a frame and compares them with the list of keys known to be down.
 * Differences are queued as calls and the queue is emptied twice: first for releases, then for
 * repeats and new presses together. The queue does not record which kind a call is, so releases
 * must be delivered before anything else is queued.
 */
#include "world/engine/InputService.h"

#include "platform/base/Describe.h"
#include "platform/io/DeviceInfo.h"
#include "platform/scene/FrameTime.h"
#include <cmath>

namespace Autoryn::World
{
namespace
{
template <class Handler>
Ref<Handler> MakeHandler(std::string name, Key key, typename Handler::Action action)
{
    const auto handler = MakeRef<Handler>(std::move(action));
    handler->Name = std::move(name);
    handler->Key = key;
    return handler;
}
}

AUTORYN_REGISTER(InputService, Component);

// The answer to the press is remembered and returned for each repeat without running the action
// again.
bool SimpleKeyHandler::Call(bool isPressed, int repeatCount)
{
    if (repeatCount == 0)
        _willConsumeFutureRepeats = _action(Key, isPressed);
    return _willConsumeFutureRepeats;
}

std::string SimpleKeyHandler::ToString() const
{
    return fmt::format("SimpleKeyHandler <{0}> Target={1}", Key, Name);
}

std::string RepeatedKeyHandler::ToString() const
{
    return fmt::format("RepeatedKeyHandler <{0}> Target={1}", Key, Name);
}

Ref<SimpleKeyHandler> InputService::AddHandler(std::string name, Key key, SimpleKeyHandler::Action action)
{
    const auto handler = MakeHandler<SimpleKeyHandler>(std::move(name), key, std::move(action));
    AddHandler(handler);
    return handler;
}

Ref<RepeatedKeyHandler> InputService::AddHandler(std::string name, Key key, RepeatedKeyHandler::Action action)
{
    const auto handler = MakeHandler<RepeatedKeyHandler>(std::move(name), key, std::move(action));
    AddHandler(handler);
    return handler;
}

// The handler must not be null, as the searches read its key and name. Names may repeat, and the
// position in the list decides who is asked first.
void InputService::AddHandler(Ref<KeyHandler> handler)
{
    _keyHandlers.push_back(std::move(handler));
}

void InputService::RemoveHandler(std::string_view name)
{
    std::erase_if(_keyHandlers, [&](const Ref<KeyHandler>& handler) { return handler->Name == name; });
}

void InputService::RemoveHandler(const Ref<InputHandler>& handler)
{
    std::erase(_keyHandlers, handler);
}

Ref<InputHandler> InputService::GetHandler(std::string_view name) const
{
    const auto found = std::ranges::find_if(_keyHandlers, [&](const Ref<KeyHandler>& handler) { return handler->Name == name; });
    return name.empty() || found == _keyHandlers.end() ? nullptr : *found;
}

// Fires in the frame in which a repeat period began. Held for 0.61 s with a delta of 0.016, the
// key has been repeating for 0.11 s, which is 0.01 into the third period, so the result is 3. At
// 0.63 s it is 0.03 into that period and the result is 0. A frame longer than a period yields one
// call and skips numbers.
int InputService::PressedKey::ShouldFire(double now, double delta) const
{
    const double repeating = now - StartTime - HOLD_TIME;
    return repeating >= 0.0 && std::fmod(repeating, REPEAT_PERIOD) < delta ? static_cast<int>(repeating / REPEAT_PERIOD) + 1 : 0;
}

void InputService::OnUpdate()
{
    std::erase_if(_pressedKeys, [this](const PressedKey& pressed) {
        // A key whose last handler was removed is dropped too. If a handler is added while the key
        // is still down, it gets a fresh press.
        const bool isReleased = !Input::IsHeld(pressed.Key) || !IsTracked(pressed.Key);
        if (isReleased)
            QueueCalls(pressed.Key, 0);
        return isReleased;
    });
    CallKeyHandlers(false);

    AutorepeatPressedKeys();
    // QueueCalls serves all handlers of the key at once, and recording the key right away stops a
    // second handler of the same key from queueing the press again.
    for (const Ref<KeyHandler>& handler : _keyHandlers)
        if (Input::IsHeld(handler->Key) && std::ranges::find(_pressedKeys, handler->Key, &PressedKey::Key) == _pressedKeys.end())
        {
            QueueCalls(handler->Key, 0);
            _pressedKeys.push_back({handler->Key, FrameTime::UnscaledNow()});
        }
    CallKeyHandlers(true);
}

bool InputService::IsTracked(Key key) const
{
    return std::ranges::any_of(_keyHandlers, [&](const Ref<KeyHandler>& handler) { return handler->Key == key; });
}

void InputService::QueueCalls(Key key, int repeatCount)
{
    for (const Ref<KeyHandler>& handler : _keyHandlers)
        if (handler->Key == key)
            _handlersToCall.push_back({handler, repeatCount});
}

void InputService::AutorepeatPressedKeys()
{
    // The clock stands still while no key is down, so the first delta after a press can be long.
    // ShouldFire gives 0 until HOLD_TIME has passed, so this causes no early repeat.
    if (_pressedKeys.empty() || DeviceInfo::Current().Type == DeviceType::Handheld)
        return;

    const double now = FrameTime::UnscaledNow();
    const double delta = now - std::exchange(_prevRealTime, now);
    for (const PressedKey& pressed : _pressedKeys)
        if (const int repeatCount = pressed.ShouldFire(now, delta))
            QueueCalls(pressed.Key, repeatCount);
}

void InputService::CallKeyHandlers(bool isPressed)
{
    std::vector<Key> handledKeys;
    // The queue is moved out before the calls and holds its own references, so an action may add
    // or remove handlers. Once a handler returns true, later ones for that key are skipped for
    // this pass.
    for (const auto& [handler, repeatCount] : std::exchange(_handlersToCall, {}))
        if (std::ranges::find(handledKeys, handler->Key) == handledKeys.end() && handler->Call(isPressed, repeatCount))
            handledKeys.push_back(handler->Key);
}
}
