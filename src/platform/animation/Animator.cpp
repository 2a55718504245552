/*
 * Plays animator controllers on scene objects. Once a frame, in the Animate phase, AnimatorSystem
 * calls Evaluate on the listed animators; that settles the layers in order and then writes the
 * animated values if they may have changed. Settling a layer moves its time on, sends the events
 * it passed, and follows requests and open transitions through Enter. State behaviours and event
 * receivers are called in the middle of this and may reset the animator or swap its controller.
 * Each reset therefore changes _epoch, and code that has just run a callback compares it before
 * touching layers, parameters or bindings again.
 */
#include "platform/animation/Animator.h"

#include "platform/animation/PropertyBinding.h"
#include "platform/base/Describe.h"
#include "platform/base/Global.h"
#include "platform/base/Log.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/FrameTime.h"
#include "platform/serial/ObjectReader.h"

namespace Autoryn
{
AUTORYN_REGISTER(AnimatorController);
AUTORYN_REGISTER(StateBehaviour);

AUTORYN_DESCRIBE(Animator, Component)
{
    // Controller goes through its setter, because layers and behaviours have to be built from it.
    // The two below have nothing derived from them and are written straight to their fields.
    type.Property("Controller", &Animator::Controller, &Animator::SetController);
    type.Field("Speed", &Animator::_speed).Field("UnscaledTime", &Animator::_unscaledTime);
}

/// Evaluates the enabled animators once a frame.
class AnimatorSystem
{
public:
    void Add(Animator& animator)
    {
        // The flag keeps an animator from being listed twice when it is disabled and enabled again
        // within one frame, before EvaluateAll has dropped it.
        if (!std::exchange(animator._listed, true))
            _animators.emplace_back(&animator);
    }

private:
    void EvaluateAll()
    {
        // Callbacks may enable other animators, and Add then grows the list in mid-loop. An index
        // with the size read anew survives that, where an iterator would not; the newcomers are
        // evaluated in the same frame.
        for (std::size_t i = 0; i < _animators.size(); ++i)
        {
            Animator* animator = _animators[i].Get();
            if (animator && animator->IsActiveAndEnabled())
                Guarded([animator] {
                    animator->Evaluate(animator->_unscaledTime ? FrameTime::UnscaledDelta() : FrameTime::Delta());
                });
        }
        // Dropping happens after the loop, so no index shifts under it. An animator that is
        // dropped has its flag cleared here, which lets OnEnabled list it again later.
        std::erase_if(_animators, [](const Handle<Animator>& animator) {
            if (animator)
                animator->_listed = animator->IsActiveAndEnabled();
            return !animator || !animator->_listed;
        });
    }

    std::vector<Handle<Animator>> _animators;
    // Declared after the list, so it is made once the list exists and is destroyed before it.
    Connection _frame = FrameLoop::Instance().Hook(FramePhase::Animate, [this] { EvaluateAll(); });
};

// A wish to enter a state, from Play, CrossFade or a transition. Without a Time the state starts
// at 0. The default request, state 0 without a fade, is how a layer starts.
struct Animator::Request
{
    std::size_t State = 0;
    std::optional<float> Time; // Normalised
    float Fade = 0.0f;
    bool Exits = false;
};

struct Animator::Layer
{
    // The weight of the current state, rising from 0 to 1 during a fade: with a FadeLength of 0.4
    // and 0.1 left it is 0.75. Enter sets both lengths to the same value, so FadeLeft above 0
    // means the divisor is not 0.
    float Fade() const { return FadeLeft > 0.0f ? 1.0f - FadeLeft / FadeLength : 1.0f; }

    // Points into the controller's own list of layers, so it is good only while that controller is
    // alive.
    const AnimatorLayer* Graph = nullptr;
    std::vector<Ref<StateBehaviour>> MachineBehaviours;
    // The outer index is that of the state in Graph->States.
    std::vector<std::vector<Ref<StateBehaviour>>> StateBehaviours;

    std::size_t State = 0;
    bool Entered = false;
    float Time = 0.0f;          // Normalised
    bool EventsAtStart = false; // Events at exactly Time are still due
    float FadeLength = 0.0f;
    float FadeLeft = 0.0f;
    // Holds one request; a later one replaces it.
    std::optional<Request> Pending;
};

namespace
{
/// How many states a layer may pass through in one evaluation; more than that is a cycle of transitions.
constexpr int MaxHops = 8;

Global<AnimatorSystem> animatorSystem;

// Makes one animator's own instances from the JSON that maps behaviour names to field values; JSON
// that is not an object gives none. The names are looked up without a check, since ParseBehaviours
// refused unknown ones when the controller was parsed.
std::vector<Ref<StateBehaviour>> CreateBehaviours(const Json& described)
{
    std::vector<Ref<StateBehaviour>> behaviours;
    if (!described.IsObject())
        return behaviours;
    for (const auto& [name, fields] : described.Members())
    {
        behaviours.push_back(As<StateBehaviour>(TypeInfo::Find(name)->Create()));
        ObjectReader(name).ReadFields(fields, *TypeOf(*behaviours.back()), AddressOf(*behaviours.back()));
    }
    return behaviours;
}

// The part of the name before its last dot: "Attack.Swing" gives "Attack", "Idle" gives an empty
// view. The view points into the state's name, so the state must outlive it.
std::string_view SubMachineOf(const AnimatorState& state)
{
    const auto dot = state.Name.rfind('.');
    return dot == std::string::npos ? std::string_view() : std::string_view(state.Name).substr(0, dot);
}
}

// Constructor and destructor are defined here because the header only declares Layer and
// PropertyBinding, and the vectors of them need the complete types.
Animator::Animator() = default;
Animator::~Animator() = default;

void Animator::SetController(Ref<AnimatorController> controller)
{
    // Bindings are indexed by the old controller's properties and layers point into it, so both go
    // before it is released. The next evaluation makes the new bindings.
    _bindings.clear();
    _layers.clear();
    _controller = std::move(controller);
    if (_controller)
    {
        for (const AnimatorLayer& graph : _controller->Layers)
        {
            Layer& layer = _layers.emplace_back();
            layer.Graph = &graph;
            layer.MachineBehaviours = CreateBehaviours(graph.Behaviours);
            for (const AnimatorState& state : graph.States)
                layer.StateBehaviours.push_back(CreateBehaviours(state.Behaviours));
        }
    }
    // Also needed without a controller: it empties the parameters, and the new epoch stops an
    // evaluation from whose callback this was called.
    Reset();
}

void Animator::OnEnabled()
{
    animatorSystem->Add(*this);
}

void Animator::OnDisabled()
{
    // If just the component was disabled, the layers keep their state and time, and enabling it
    // goes on from there.
    if (!GetObject().IsActiveInHierarchy())
        Reset();
}

void Animator::Reset()
{
    // Tells a running evaluation that its layers and parameters are no longer what it was working
    // on.
    ++_epoch;
    _stale = true;
    _parameters.clear();
    if (_controller)
        for (const AnimatorParameter& parameter : _controller->Parameters)
            _parameters.push_back(parameter.Default);
    // Keeps the graph and the behaviour instances and puts the rest back to defaults. Entered
    // becomes false, so the next evaluation enters state 0 again; no exit callbacks are called for
    // the state that is left.
    for (Layer& layer : _layers)
        layer = {layer.Graph, std::move(layer.MachineBehaviours), std::move(layer.StateBehaviours)};
}

void Animator::Rebind()
{
    // A new binding takes what it finds as the template's value, so those that work are kept.
    for (std::size_t i = 0; i < _bindings.size(); ++i)
    {
        PropertyBinding fresh(_controller->Properties[i], GetObject());
        if (!fresh.HasSameTarget(_bindings[i]))
            _bindings[i] = std::move(fresh);
    }
    Reset();
}

bool Animator::HasParameter(AnimatorId id) const
{
    return _controller && _controller->FindParameter(id);
}

void Animator::SetFloat(AnimatorId id, float value)
{
    // Parameters of every kind are floats in a list parallel to the controller's, with 0 as false.
    // Setting one moves nothing by itself; transitions read it when they are next checked.
    if (const auto index = _controller ? _controller->FindParameter(id) : std::nullopt)
        _parameters[*index] = value;
}

float Animator::GetFloat(AnimatorId id) const
{
    const auto index = _controller ? _controller->FindParameter(id) : std::nullopt;
    return index ? _parameters[*index] : 0.0f;
}

int Animator::LayerCount() const
{
    return static_cast<int>(_layers.size());
}

AnimatorStateInfo Animator::CurrentState(int index) const
{
    if (index < 0 || index >= LayerCount())
        return {};
    const Layer& layer = _layers[index];
    // During a fade this is already the state being faded to, since Enter switches at once. Before
    // the first evaluation it is state 0, which the parser guarantees to exist.
    const AnimatorState& state = layer.Graph->States[layer.State];
    return {state.ShortId, state.FullId, layer.Time, state.Length, state.Speed, state.Loops};
}

bool Animator::IsInTransition(int layer) const
{
    return layer >= 0 && layer < LayerCount() && _layers[layer].FadeLeft > 0.0f;
}

void Animator::Play(AnimatorId state, int layer, std::optional<float> normalizedTime)
{
    CrossFade(state, 0.0f, layer, normalizedTime);
}

void Animator::CrossFade(AnimatorId id, float seconds, int layer, std::optional<float> normalizedTime)
{
    for (int i = 0; i < LayerCount(); ++i)
    {
        const std::vector<AnimatorState>& states = _layers[i].Graph->States;
        const auto state = std::ranges::find_if(states, [id](const AnimatorState& s) { return s.AnswersTo(id); });
        // A negative layer lets every layer through, so the first one that has the state takes the
        // request. If none has it, the call does nothing.
        if ((layer >= 0 && layer != i) || state == states.end())
            continue;
        _layers[i].Pending = Request{static_cast<std::size_t>(state - states.begin()), normalizedTime, seconds};
        return;
    }
}

std::vector<Ref<StateBehaviour>> Animator::AllBehaviours() const
{
    std::vector<Ref<StateBehaviour>> all;
    for (const Layer& layer : _layers)
    {
        all.insert(all.end(), layer.MachineBehaviours.begin(), layer.MachineBehaviours.end());
        for (const auto& ofState : layer.StateBehaviours)
            all.insert(all.end(), ofState.begin(), ofState.end());
    }
    return all;
}

void Animator::Evaluate(float seconds)
{
    // The first test turns away calls from the animator's own callbacks, which would otherwise
    // settle layers that are already being settled.
    if (_evaluating || !_controller || !GetObject().IsActiveInHierarchy())
        return;
    _evaluating = true;
    const ScopeExit done([this] { _evaluating = false; });
    // A callback may replace _controller. This reference keeps the old graph alive until the
    // states and events still in use further up the stack are done with.
    const Ref<AnimatorController> controller = _controller;
    // Makes only the bindings that are missing: all of them after a change of controller, none
    // after a plain reset.
    for (std::size_t i = _bindings.size(); i < controller->Properties.size(); ++i)
        _bindings.emplace_back(controller->Properties[i], GetObject());

    const int epoch = _epoch;
    for (int layer = 0; layer < LayerCount() && epoch == _epoch; ++layer)
        Settle(layer, seconds * _speed);
    // The epoch is compared first, so a reset in mid-evaluation leaves _stale set and the next
    // evaluation writes.
    if (epoch == _epoch && std::exchange(_stale, false))
        WriteValues();
}

void Animator::Settle(int index, float seconds)
{
    const int epoch = _epoch;
    Layer& layer = _layers[index];
    if (!layer.Entered && !layer.Pending)
        layer.Pending = Request();

    // A state that is entered shows its first moment, and begins to run with the next evaluation.
    if (!layer.Pending || (layer.Entered && layer.Pending->State == layer.State))
    {
        // The pending request is for the current state. With a time it moves there instead of
        // advancing; without one it is dropped and the state runs on.
        if (const auto request = std::exchange(layer.Pending, std::nullopt); request && request->Time)
            Enter(index, *request);
        else
            Advance(index, seconds);
    }
    // Each pass follows one request or transition, so with A open to B and B open to C the layer
    // reaches C in one evaluation. Requests made by callbacks on the way are picked up here too.
    // The epoch is tested before the layer is touched, as it may be gone.
    for (int hops = 0; hops < MaxHops && epoch == _epoch; ++hops)
    {
        if (const auto request = std::exchange(layer.Pending, std::nullopt))
            Enter(index, *request);
        else if (!TakeTransition(index))
            return;
    }
}

void Animator::Advance(int index, float seconds)
{
    Layer& layer = _layers[index];
    const AnimatorState& state = layer.Graph->States[layer.State];
    const float step = seconds * state.Speed * (state.SpeedParameter ? _parameters[*state.SpeedParameter] : 1.0f);
    const float before = layer.Time;
    // Seconds become a share of the length: 0.5 seconds of a state of length 2 add 0.25. In a
    // state without length any step that is not 0 adds a whole 1, so it is over at once.
    if (step != 0.0f)
        layer.Time += state.Length > 0.0f ? step / state.Length : 1.0f;
    const float after = layer.Time;

    // Past its end a state that does not loop shows the same values, so a move from 1.1 to 1.3
    // needs no write, while one from 0.9 to 1.1 does. FadeLeft is read before it is reduced, so
    // the evaluation that ends a fade still writes full weight.
    _stale |= layer.FadeLeft > 0.0f || (step != 0.0f && !state.Curves.empty() && (state.Loops || std::min(before, after) < 1.0f));
    layer.FadeLeft = std::max(0.0f, layer.FadeLeft - std::abs(seconds));

    const int epoch = _epoch;
    // An event exactly at the old time was sent by the evaluation that reached it, so it is
    // normally left out. A state just entered at 0 has had no such evaluation, and the flag lets
    // its events at 0 through once. It is not used up while time stands still.
    const bool fromStart = after > before && std::exchange(layer.EventsAtStart, false);
    for (const AnimationEvent& event : state.Events)
    {
        float due = state.Length > 0.0f ? event.Time / state.Length : 0.0f;
        // Picks the latest round of the event that is not after the new time. Moving from 1.9 to
        // 2.3, an event at 0.25 becomes due at 2.25 and is sent. An event is sent at most once per
        // evaluation, even if the step spans several rounds, and not at all when time runs
        // backwards.
        if (state.Loops)
            due += std::floor(after - due);
        if ((due > before || (fromStart && due == before)) && due <= after)
            Send(event);
        if (epoch != _epoch)
            return;
    }
    if (!layer.StateBehaviours[layer.State].empty())
        Notify(layer.StateBehaviours[layer.State], &StateBehaviour::OnStateUpdate, index);
}

bool Animator::TakeTransition(int index)
{
    const Layer& layer = _layers[index];
    const auto take = [&](const AnimatorTransition& transition) {
        // Triggers are used up before Enter runs callbacks, so one that a callback sets again
        // stays set.
        for (const AnimatorTransition::Condition& condition : transition.Conditions)
            if (_controller->Parameters[condition.Parameter].IsTrigger)
                _parameters[condition.Parameter] = 0.0f;
        Enter(index, {transition.Target, std::nullopt, transition.Fade, transition.Exits});
        return true;
    };
    const auto hasTrigger = [&](const AnimatorTransition& transition) {
        return std::ranges::any_of(transition.Conditions,
                                   [&](const auto& c) { return _controller->Parameters[c.Parameter].IsTrigger; });
    };

    // Of the transitions from any state, the first that is open holds the layer in its target; only a trigger restarts it.
    for (const AnimatorTransition& transition : layer.Graph->FromAnyState)
    {
        if (!IsOpen(transition, layer.Time))
            continue;
        if (transition.Target != layer.State || transition.Exits || hasTrigger(transition))
            return take(transition);
        // The layer is already where this transition leads. Later ones from any state are passed
        // over, but the state's own are still tried below.
        break;
    }
    for (const AnimatorTransition& transition : layer.Graph->States[layer.State].Transitions)
        if (IsOpen(transition, layer.Time))
            return take(transition);
    return false;
}

bool Animator::IsOpen(const AnimatorTransition& transition, float normalizedTime) const
{
    // Time keeps counting through loops, so an After of 2 opens once a looping state has run
    // twice. With no conditions, reaching After is enough.
    if (transition.After && normalizedTime < *transition.After)
        return false;
    return std::ranges::all_of(transition.Conditions, [this](const AnimatorTransition::Condition& condition) {
        return condition.Holds(_parameters[condition.Parameter]);
    });
}

void Animator::Enter(int index, const Request& request)
{
    Layer& layer = _layers[index];
    // State and time change before any callback, so an exit callback that asks for the current
    // state gets the new one.
    const std::size_t previous = std::exchange(layer.State, request.State);
    const bool wasEntered = std::exchange(layer.Entered, true);
    layer.Time = request.Time.value_or(0.0f);
    layer.EventsAtStart = layer.Time == 0.0f;
    // Playing the current state at a time only moves it: an enter callback may do so without being called again.
    const bool onlyMoves = wasEntered && previous == request.State && request.Time;
    // A move without a fade leaves a running fade as it is. The first state a layer enters has
    // nothing to fade from and gets full weight at once.
    if (!onlyMoves || request.Fade > 0.0f)
        layer.FadeLength = layer.FadeLeft = wasEntered ? request.Fade : 0.0f;
    _stale = true;
    // Covers what any state of the layer animates, not just the two states involved.
    if (request.Fade > 0.0f)
        for (const std::size_t property : layer.Graph->Properties)
            _bindings[property].BeginFade();
    if (onlyMoves)
        return;

    const std::string_view from = SubMachineOf(layer.Graph->States[previous]);
    const std::string_view to = SubMachineOf(layer.Graph->States[request.State]);
    // Going from "Idle" to "Attack.Swing" enters a machine, the way back leaves it, and moving
    // between two "Attack" states does neither. An exit transition does both, even if the names
    // agree.
    const bool leavesMachine = wasEntered && (request.Exits || (!from.empty() && from != to));
    const bool entersMachine = !wasEntered || request.Exits || (!to.empty() && from != to);
    // Order matters: state exit, machine exit, machine enter, state enter. Each step stops the
    // rest if a callback reset the animator, since the layer may then no longer exist.
    if (wasEntered && !Notify(layer.StateBehaviours[previous], &StateBehaviour::OnStateExit, index))
        return;
    if (leavesMachine && !Notify(layer.MachineBehaviours, &StateBehaviour::OnMachineExit, index))
        return;
    if (entersMachine && !Notify(layer.MachineBehaviours, &StateBehaviour::OnMachineEnter, index))
        return;
    Notify(layer.StateBehaviours[request.State], &StateBehaviour::OnStateEnter, index);
}

// Takes the list by value, because a callback may swap the controller and destroy the layer that
// owns the original. Returns false if the animator was reset, and the behaviours not yet called
// are then skipped.
bool Animator::Notify(std::vector<Ref<StateBehaviour>> behaviours, void (StateBehaviour::*callback)(Animator&, int), int layer)
{
    const int epoch = _epoch;
    for (const Ref<StateBehaviour>& behaviour : behaviours)
        if (epoch == _epoch)
            Guarded([&] { ((*behaviour).*callback)(*this, layer); });
    return epoch == _epoch;
}

void Animator::Send(const AnimationEvent& event)
{
    bool received = false;
    // Goes through a copy, as a receiver may add or remove components. Every component that has
    // the method gets the event.
    for (const Ref<Component>& component : std::vector(GetObject().Components()))
    {
        const TypeInfo* type = TypeOf(*component);
        const MethodInfo* method = type ? type->FindMethod(event.Method) : nullptr;
        if (!method)
            continue;
        received = true;
        Guarded([&] {
            if (!method->Parameter || event.Argument.IsNull())
                return method->Invoke(AddressOf(*component));
            method->Parameter->WithTemporary([&](void* argument) {
                ObjectReader(_controller->Name).Read(event.Argument, *method->Parameter, argument);
                method->Invoke(AddressOf(*component), argument);
            });
        });
    }
    if (!received)
        Log::Error("{}: nothing receives the event \"{}\" of {}", GetObject().Path(), event.Method, _controller->Name);
}

void Animator::WriteValues()
{
    // What no current state drives goes back to the template's value; where several layers drive it, the last wins.
    for (const Layer& layer : _layers)
        for (const std::size_t property : layer.Graph->Properties)
            _bindings[property].Release(layer.Fade());
    for (const Layer& layer : _layers)
    {
        const AnimatorState& state = layer.Graph->States[layer.State];
        // A looping state at 2.25 is sampled at 0.25; one that does not loop stays at its end.
        const float share = state.Loops ? layer.Time - std::floor(layer.Time) : Clamp01(layer.Time);
        for (const AnimationCurve& curve : state.Curves)
        {
            PropertyBinding& binding = _bindings[curve.Property];
            binding.Drive(curve.Sample(share * state.Length, binding.IsStepped()), layer.Fade());
        }
    }
    // Writing may activate objects, whose callbacks may swap the controller.
    for (std::size_t i = 0; i < _bindings.size(); ++i)
        _bindings[i].Flush();
}
}
