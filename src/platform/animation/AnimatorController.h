#pragma once

#include "platform/animation/Ease.h"
#include "platform/base/Hash.h"
#include "platform/base/Reflection.h"
#include "platform/base/Vector.h"
#include "platform/serial/Json.h"

#include <optional>

namespace Autoryn
{
/// The hash by which parameters and states are known. A state answers to "Show" and to "Base Layer.Show".
struct AnimatorId
{
    constexpr AnimatorId() = default;
    constexpr AnimatorId(std::string_view name) : Hash(StableHash(name)) {}
    constexpr AnimatorId(const char* name) : AnimatorId(std::string_view(name)) {}
    AnimatorId(const std::string& name) : AnimatorId(std::string_view(name)) {}
    constexpr auto operator<=>(const AnimatorId&) const = default;

    std::int32_t Hash = 0;
};

/// A value that curves drive, written "Child/Path:Component.Field.x".
struct AnimatedProperty
{
    /// How a curve's value meets the value that the template gave the property.
    enum class Blend
    {
        Replace,
        Add,
        Multiply
    };

    std::string Name;
    std::string Path;
    std::string ComponentName; // Empty for the object's own Active, Position, Rotation and Scale
    std::string Field;
    int Lane = -1; // One float of a vector or colour, or all of them
    Blend Mode = Blend::Replace;
};

struct AnimationCurve
{
    struct Key
    {
        float Time; // Seconds
        Vector4 Value;
        Ease Approach; // Of the way from the key before
    };

    Vector4 Sample(float seconds, bool stepped) const;

    std::size_t Property; // Index into the controller's properties
    std::vector<Key> Keys;
};

struct AnimationEvent
{
    float Time; // Seconds
    std::string Method;
    Json Argument;
};

struct AnimatorParameter
{
    AnimatorId Id;
    std::string Name;
    float Default; // Flags and triggers are 0 or 1
    bool IsTrigger;
};

struct AnimatorTransition
{
    enum class Test
    {
        Equal,
        NotEqual,
        Less,
        Greater
    };

    struct Condition
    {
        std::size_t Parameter;
        Test Comparison;
        float Value;

        bool Holds(float parameterValue) const;
    };

    std::size_t Target = 0;
    bool Exits = false; // Leaves the layer's machine, which then starts again from its first state
    std::vector<Condition> Conditions;
    std::optional<float> After; // Normalised time before which it is not taken
    float Fade = 0.0f;          // Seconds
};

struct AnimatorState
{
    /// A state in a sub-machine answers to its path within the layer too: "Group.State".
    bool AnswersTo(AnimatorId id) const { return id == ShortId || id == FullId || id == PathId; }

    std::string Name; // "Group.State" lies in the sub-machine "Group"
    AnimatorId ShortId;
    AnimatorId FullId;
    AnimatorId PathId;
    float Length = 0.0f; // Seconds
    bool Loops = false;
    float Speed = 1.0f;
    std::optional<std::size_t> SpeedParameter;
    std::vector<AnimationCurve> Curves;
    std::vector<AnimationEvent> Events;
    std::vector<AnimatorTransition> Transitions;
    Json Behaviours;
};

struct AnimatorLayer
{
    std::string Name;
    std::vector<AnimatorState> States; // The first is where the layer starts
    std::vector<AnimatorTransition> FromAnyState;
    Json Behaviours;                     // Of the machine and its sub-machines
    std::vector<std::size_t> Properties; // All that its states drive
};

/// The state machines and clips of an animator, shared by all that use it. docs/animation.md gives the file format.
class AnimatorController final : public virtual Object
{
public:
    /// Throws, naming the place, when the document is faulty.
    static Ref<AnimatorController> Parse(const Json& document, std::string name);

    std::optional<std::size_t> FindParameter(AnimatorId id) const;
    bool HasState(AnimatorId id) const;

    std::string Name;
    std::vector<AnimatorParameter> Parameters;
    std::vector<AnimatedProperty> Properties;
    std::vector<AnimatorLayer> Layers;
};
}
