/*
 * Turns JSON documents into animator controllers and answers the questions a running animator asks
 * of them. Loading a controller first merges the document over its bases, then parses parameters
 * and after them layers, since conditions refer to parameters by index. Names of parameters,
 * properties and states are resolved to indices here, which is what lets the animator keep
 * parallel lists. Mistakes in a document end the parse with a message that carries the place where
 * they were found.
 */
#include "platform/animation/AnimatorController.h"

#include "platform/animation/Animator.h"
#include "platform/base/Color.h"
#include "platform/base/Error.h"
#include "platform/base/Strings.h"
#include "platform/scene/ContentReader.h"
#include "platform/scene/Resources.h"

namespace Autoryn
{
namespace
{
constexpr int MaxBaseDepth = 8;

// A misspelt key is an error here rather than a setting that silently has no effect.
void RefuseUnknownKeys(const Json& object, std::initializer_list<std::string_view> known)
{
    for (const JsonMember& member : object.Members())
        if (std::ranges::find(known, member.Key) == known.end())
            Fail("unknown key \"{}\"", member.Key);
}

// Returns a reference into the object, or to a shared empty list if the key is absent, so the
// object must outlive its use.
const Json::Object& MembersOf(const Json& object, std::string_view key)
{
    static const Json::Object none;
    return object.Has(key) ? object[key].Members() : none;
}

/// A key that holds one item or a list of them.
Json::Array ItemsOf(const Json& object, std::string_view key)
{
    const Json* value = object.Find(key);
    return !value ? Json::Array() : value->IsArray() ? value->Items() : Json::Array(1, *value);
}

/// Runs a step of the parse, and puts its place in front of what it throws.
void Within(std::string_view place, FunctionRef<void()> step)
{
    try
    {
        // Steps nest, so a message collects its place from the outside in: document, layer, state,
        // curve.
        step();
    }
    catch (const std::runtime_error& error)
    {
        Fail("{}: {}", place, error.what());
    }
}

Vector4 ParseValue(const Json& value)
{
    if (value.IsBool())
        return Vector4(value.AsBool() ? 1.0f : 0.0f);
    if (value.IsNumber())
        return Vector4(value.AsFloat());
    if (value.IsString())
    {
        Color color;
        ContentReader(ContentFile("colour", "{}")).Read(value, color);
        return {color.R, color.G, color.B, color.A};
    }
    // Numbers that are left out keep these defaults, so [2, 3] gives (2, 3, 0, 1). Those past the
    // fourth are ignored.
    Vector4 floats(0.0f, 0.0f, 0.0f, 1.0f);
    for (std::size_t i = 0; i < std::min<std::size_t>(value.Size(), 4); ++i)
        floats[static_cast<int>(i)] = value[i].AsFloat();
    return floats;
}

std::vector<AnimationCurve::Key> ParseKeys(const Json& curve)
{
    // A curve may be a single value: [1, 0, 0] is one constant vector, as its first item is not a
    // list, while [[0, 1], [0.5, 0]] is two keys. A constant becomes one key at time 0.
    if (!curve.IsArray() || !curve[0].IsArray())
        return {{0.0f, ParseValue(curve), Ease::Linear}};
    std::vector<AnimationCurve::Key> keys;
    for (const Json& key : curve.Items())
    {
        // The optional third item shapes the way towards this key from the one before it, so on
        // the first key it has no effect.
        const auto ease = key.Size() > 2 ? ParseEnum<Ease>(key[2].AsString()) : Ease::Linear;
        if (!ease)
            Fail("unknown ease \"{}\"", key[2].AsString());
        keys.push_back({key[0].AsFloat(), ParseValue(key[1]), *ease});
    }
    // Sample searches the keys by bisection and needs them sorted. Two keys at the same time are
    // allowed and make a jump.
    if (!std::ranges::is_sorted(keys, {}, &AnimationCurve::Key::Time))
        Fail("the keys are not in order of time");
    return keys;
}

// Takes the text apart from its ends. "Panel/Icon:Image.Color.a*" becomes path "Panel/Icon",
// component "Image", field "Color", lane 3 and the multiply mode. The name keeps the whole text,
// so the same field with and without a mode counts as two properties.
AnimatedProperty ParseProperty(std::string_view text)
{
    AnimatedProperty property{std::string(text)};
    if (text.ends_with('+') || text.ends_with('*'))
    {
        property.Mode = text.back() == '+' ? AnimatedProperty::Blend::Add : AnimatedProperty::Blend::Multiply;
        text.remove_suffix(1);
    }
    if (const auto colon = text.find(':'); colon != std::string_view::npos)
    {
        property.Path = text.substr(0, colon);
        text.remove_prefix(colon + 1);
    }
    // The lane must come off before the component is looked for: in "Position.x" the remaining dot
    // would otherwise make "Position" a component. The letters are two sets of four, so "g" at
    // index 5 gives lane 1, the same as "y".
    if (const auto lane = std::string_view("xyzwrgba").find(text.empty() ? '?' : text.back());
        lane != std::string_view::npos && text.size() > 2 && text[text.size() - 2] == '.')
    {
        property.Lane = static_cast<int>(lane % 4);
        text.remove_suffix(2);
    }
    if (const auto dot = text.find('.'); dot != std::string_view::npos)
    {
        property.ComponentName = text.substr(0, dot);
        text.remove_prefix(dot + 1);
        if (!TypeInfo::Find(property.ComponentName))
            Fail("unknown component \"{}\"", property.ComponentName);
    }
    else if (text != "Active" && text != "Position" && text != "Rotation" && text != "Scale")
        Fail("an object has no property \"{}\"", text);
    property.Field = text;
    return property;
}

// Checks the names and returns the JSON as it is. Instances are made from it for each animator,
// which relies on this check.
Json ParseBehaviours(const Json& owner)
{
    for (const JsonMember& behaviour : MembersOf(owner, "Behaviours"))
    {
        const TypeInfo* type = TypeInfo::Find(behaviour.Key);
        if (!type || !type->Create || !type->DerivesFrom(typeid(StateBehaviour)))
            Fail("unknown behaviour \"{}\"", behaviour.Key);
    }
    return owner.Has("Behaviours") ? owner["Behaviours"] : Json();
}

class LayerParser
{
public:
    LayerParser(AnimatorController& controller, AnimatorLayer& layer) : _controller(controller), _layer(layer) {}

    void Parse(const Json& layer)
    {
        RefuseUnknownKeys(layer, {"States", "Any", "Behaviours", "EachState"});
        // Animators start in state 0 and index it without asking, so a layer must have one.
        if (layer["States"].Size() == 0)
            Fail("no states");
        // All states are listed before any is parsed, so a transition may name one that is written
        // further down. In a layer "Base", the key "Attack.Swing" also yields "Swing" and
        // "Base.Attack.Swing"; without a dot, rfind gives npos, and adding 1 wraps to 0 and takes
        // the whole key.
        for (const JsonMember& state : layer["States"].Members())
            _layer.States.push_back(
                {state.Key, state.Key.substr(state.Key.rfind('.') + 1), _layer.Name + "." + state.Key, state.Key});
        for (AnimatorState& state : _layer.States)
        {
            Json written = layer["States"][state.Name];
            // Shared keys fill in only what the state lacks, and as a whole: a state with "Curves"
            // of its own gets none of the shared curves.
            for (const JsonMember& shared : MembersOf(layer, "EachState"))
                if (!written.Has(shared.Key))
                    written.Set(shared.Key, shared.Value);
            Within(state.Name, [&] { ParseState(written, state); });
        }
        for (const Json& transition : ItemsOf(layer, "Any"))
            _layer.FromAnyState.push_back(ParseTransition(transition));
        _layer.Behaviours = ParseBehaviours(layer);
    }

private:
    void ParseState(const Json& written, AnimatorState& state)
    {
        RefuseUnknownKeys(written, {"Length", "Loop", "Speed", "SpeedParameter", "Curves", "Events", "Next", "Behaviours"});
        // The latest key or event, which becomes the length if none is written. Curves ending at
        // 0.3 and an event at 0.5 give 0.5; constants alone give 0.
        float lastTime = 0.0f;
        for (const JsonMember& curve : MembersOf(written, "Curves"))
        {
            Within(curve.Key, [&] { state.Curves.push_back({PropertyIndex(curve.Key), ParseKeys(curve.Value)}); });
            lastTime = std::max(lastTime, state.Curves.back().Keys.back().Time);
        }
        // An event is [time, method] or [time, method, argument]. As it is a list itself, a single
        // one still needs the outer list around it.
        for (const Json& event : ItemsOf(written, "Events"))
        {
            state.Events.push_back({event[0].AsFloat(), event[1].AsString(), event.Size() > 2 ? event[2] : Json()});
            lastTime = std::max(lastTime, state.Events.back().Time);
        }
        for (const Json& transition : ItemsOf(written, "Next"))
            state.Transitions.push_back(ParseTransition(transition));

        state.Length = written.GetFloat("Length", lastTime);
        state.Loops = written.GetBool("Loop");
        state.Speed = written.GetFloat("Speed", 1.0f);
        if (written.Has("SpeedParameter"))
            state.SpeedParameter = ParameterIndex(written["SpeedParameter"].AsString());
        state.Behaviours = ParseBehaviours(written);
    }

    /// "TARGET [if CONDITION, ...] [after TIME] [fade SECONDS]"
    AnimatorTransition ParseTransition(const Json& written) const
    {
        std::string_view text = written.AsString();
        // Cuts the text at the keyword, returns what followed and leaves what came before. Clauses
        // are therefore taken from the back, and must be written in the order if, after, fade.
        // "Open if ready after 0.5 fade 0.2" gives up 0.2, then 0.5, then "ready", and "Open"
        // remains as the target.
        const auto takeClause = [&text](std::string_view keyword) -> std::optional<std::string_view> {
            const auto start = text.find(keyword);
            if (start == std::string_view::npos)
                return std::nullopt;
            return std::exchange(text, text.substr(0, start)).substr(start + keyword.size());
        };

        AnimatorTransition transition;
        if (const auto fade = takeClause(" fade "))
            transition.Fade = Number(*fade);
        if (const auto after = takeClause(" after "))
            transition.After = Number(*after);
        // Commas separate conditions that must all hold. With neither conditions nor a time, the
        // transition waits until the state has played through once.
        if (const auto conditions = takeClause(" if "))
            for (const auto& condition : Split(*conditions, ','))
                transition.Conditions.push_back(ParseCondition(Trim(condition)));
        else if (!transition.After)
            transition.After = 1.0f;

        // The target is the state's full key, including its machine. "Exit" has its special
        // meaning only if no state has that name.
        const auto target = std::ranges::find(_layer.States, text, &AnimatorState::Name);
        if (target != _layer.States.end())
            transition.Target = static_cast<std::size_t>(target - _layer.States.begin());
        else if (text == "Exit")
            transition.Exits = true;
        else
            Fail("unknown state \"{}\"", text);
        return transition;
    }

    AnimatorTransition::Condition ParseCondition(std::string_view text) const
    {
        using enum AnimatorTransition::Test;
        const std::pair<std::string_view, AnimatorTransition::Test> signs[] = {
            {"==", Equal}, {"!=", NotEqual}, {"<", Less}, {">", Greater}};
        // The signs are tried before the leading "!", so "mode != 2" is read as a comparison.
        for (const auto& [sign, test] : signs)
            if (const auto at = text.find(sign); at != std::string_view::npos)
                return {ParameterIndex(Trim(text.substr(0, at))), test, Number(text.substr(at + sign.size()))};
        // Without a sign it is a test of a flag: "ready" holds when the value is not 0, "!ready"
        // when it is.
        const bool negated = text.starts_with('!');
        return {ParameterIndex(text.substr(negated ? 1 : 0)), negated ? Equal : NotEqual, 0.0f};
    }

    static float Number(std::string_view text) { return Json::Parse(text).AsFloat(); }

    std::size_t ParameterIndex(std::string_view name) const
    {
        const auto index = _controller.FindParameter(name);
        if (!index)
            Fail("unknown parameter \"{}\"", name);
        return *index;
    }

    // The list belongs to the controller, so layers that animate the same property share one index
    // and one binding. The layer also notes each index once. Entries are only appended, which
    // keeps earlier indices valid.
    std::size_t PropertyIndex(std::string_view name)
    {
        auto& all = _controller.Properties;
        const auto index = static_cast<std::size_t>(std::ranges::find(all, name, &AnimatedProperty::Name) - all.begin());
        if (index == all.size())
            all.push_back(ParseProperty(name));
        if (std::ranges::find(_layer.Properties, index) == _layer.Properties.end())
            _layer.Properties.push_back(index);
        return index;
    }

    AnimatorController& _controller;
    AnimatorLayer& _layer;
};

// Objects are merged key by key; anything else, lists included, is replaced whole. {"y": 3} over
// {"x": 1, "y": 2} gives {"x": 1, "y": 3}.
void Merge(Json& into, const Json& overrides)
{
    for (const auto& [key, value] : overrides.Members())
    {
        if (Json* existing = into.Find(key); existing && existing->IsObject() && value.IsObject())
            Merge(*existing, value);
        else
            into.Set(key, value);
    }
}

/// The document of "PATH" or "PATH#PART", merged over its bases; null when the file has no such part.
Json ReadDocument(const std::string& path, const std::string& part, int depth)
{
    const auto text = Resources::ReadFile(path + ".json");
    // The depth is what ends a circle of bases: the request itself is 0, and a chain may go eight
    // bases deep.
    if (!text || depth > MaxBaseDepth)
        Fail("{}.json is missing or is its own base", path);
    const Json file = Json::ParseContent(*text, path + ".json");
    if (!part.empty() && !file.Has(part))
        return {};

    const Json& own = part.empty() ? file : file[part];
    Json merged = Json::MakeObject();
    // Bases are laid down in the order written and the document's own content comes last, so later
    // bases win over earlier ones and the document over them all.
    for (const Json& base : ItemsOf(own, "Base"))
    {
        const std::string& name = base.AsString();
        // "common#Door" is the part "Door" of another file, "#Door" a part of this one, and
        // "common" a whole file. Without a hash the position is clamped to the length, which
        // leaves the part empty.
        const auto hash = std::min(name.find('#'), name.size());
        const Json inherited =
            ReadDocument(hash == 0 ? path : name.substr(0, hash), name.substr(std::min(hash + 1, name.size())), depth + 1);
        if (inherited.IsNull())
            Fail("{}.json: unknown base \"{}\"", path, name);
        Merge(merged, inherited);
    }
    Merge(merged, own);
    return merged;
}

Ref<Object> LoadController(const ResourceRequest& request)
{
    const Json document = ReadDocument(request.Path, request.Part, 0);
    const std::string name = request.Path + ".json" + (request.Part.empty() ? "" : "#") + request.Part;
    // A part that the file lacks gives a null controller here, whereas a missing file or base is
    // an error.
    return document.IsNull() ? nullptr : AnimatorController::Parse(document, name);
}

const ResourceLoader ControllerLoader(typeid(AnimatorController), {".json"}, &LoadController);
}

Vector4 AnimationCurve::Sample(float seconds, bool stepped) const
{
    // Finds the first key later than the given time. There must be at least one key, as the first
    // is read when the time lies before it; ParseKeys provides that.
    const auto next = std::ranges::upper_bound(Keys, seconds, {}, &Key::Time);
    if (next == Keys.begin())
        return next->Value;
    const Key& last = *std::prev(next);
    // Past the last key its value holds. A stepped property keeps the last key it passed instead
    // of blending.
    if (next == Keys.end() || stepped)
        return last.Value;
    // Halfway between a key of 0 and a key of 10, a linear ease gives 5. The next key is strictly
    // later than the last, so the span is not 0 even where keys share a time.
    return last.Value + (next->Value - last.Value) * Eased(next->Approach, InverseLerp(last.Time, next->Time, seconds));
}

Ref<AnimatorController> AnimatorController::Parse(const Json& document, std::string name)
{
    auto controller = MakeRef<AnimatorController>();
    controller->Name = std::move(name);
    Within(controller->Name, [&] {
        // "Base" is allowed because merging leaves the key in the document, though its work is
        // done by then.
        RefuseUnknownKeys(document, {"Base", "Parameters", "Layers"});
        for (const auto& [parameter, value] : MembersOf(document, "Parameters"))
        {
            // The word "trigger" makes a parameter that starts at 0 and is put back to 0 by the
            // transition that uses it. Any other value is the default, with true as 1.
            const bool isTrigger = value == Json("trigger");
            controller->Parameters.push_back({parameter, parameter, isTrigger ? 0.0f : ParseValue(value).x, isTrigger});
        }
        for (const JsonMember& layer : MembersOf(document, "Layers"))
        {
            // The layer gets its name before it is parsed, as the names of its states are built
            // from it. The reference to the last layer is used up before the next one is added,
            // which may move them.
            controller->Layers.push_back({layer.Key});
            Within(layer.Key, [&] { LayerParser(*controller, controller->Layers.back()).Parse(layer.Value); });
        }
    });
    return controller;
}

// The index also fits the animator's own list of values, which it fills in this order.
std::optional<std::size_t> AnimatorController::FindParameter(AnimatorId id) const
{
    const auto found = std::ranges::find(Parameters, id, &AnimatorParameter::Id);
    return found == Parameters.end() ? std::nullopt : std::optional<std::size_t>(found - Parameters.begin());
}

bool AnimatorController::HasState(AnimatorId id) const
{
    return std::ranges::any_of(Layers, [id](const AnimatorLayer& layer) {
        return std::ranges::any_of(layer.States, [id](const AnimatorState& state) { return state.AnswersTo(id); });
    });
}

bool AnimatorTransition::Condition::Holds(float parameterValue) const
{
    switch (Comparison)
    {
    // Equality is exact, which suits flags, triggers and whole numbers; a fraction matches only if
    // it is the very same float.
    case Test::Equal: return parameterValue == Value;
    case Test::NotEqual: return parameterValue != Value;
    case Test::Less: return parameterValue < Value;
    case Test::Greater: return parameterValue > Value;
    }
    return false;
}
}
