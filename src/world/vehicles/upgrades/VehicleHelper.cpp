/*
 * Rebuilds a wheel template as pivots with a spinning part each, and fills the wheel records from
 * the words in the children's names.
 */
#include "world/vehicles/upgrades/VehicleHelper.h"

#include "platform/base/Strings.h"
#include "platform/render/Renderer.h"
#include "world/engine/HelperFunctions.h"

namespace Autoryn::World
{
Handle<SceneObject> VehicleHelper::GenerateWheels(std::vector<Wheel>& wheels, const SceneObject& source)
{
    const Handle<SceneObject> root = SceneObject::Create(std::string(WheelFolderName));
    wheels.clear();
    // The loop walks a copy of the list, because SetParent below takes children away from the
    // source while it runs.
    for (Transform* visual : std::vector(source.GetTransform().Children()))
    {
        const std::string oldName = visual->GetObject().Name();
        const auto words = Split(oldName, WordSeparator);
        if (!oldName.starts_with(WheelWord) || words.size() < 2)
            continue;

        Wheel& wheel = wheels.emplace_back();
        std::string name;
        // The first word is dropped and the others are joined without separators:
        // "wheel_fl_steering" gives the name "flsteering" and sets IsSteeringWheel.
        for (const auto& word : std::span(words).subspan(1))
        {
            name += word;
            ApplyModifier(word, wheel);
        }
        visual->GetObject().SetName(name);

        Transform& pivot = HelperFunctions::FindOrCreate(*root, name)->GetTransform();
        pivot.SetLocalPosition(visual->LocalPosition());
        visual->SetParent(HelperFunctions::FindOrCreate(pivot.GetObject(), std::string(WheelSubFolderName)), false);
        visual->SetLocalPosition({});
        wheel.WheelTransform = &pivot;
        wheel.WheelVisual = visual->GetComponent<MeshRenderer>();
    }
    return root;
}

bool VehicleHelper::ApplyModifier(std::string_view modifier, Wheel& wheel)
{
    // With |= a flag set by an earlier word stays set when a later word means something else.
    wheel.IsSteeringWheel |= modifier == SteeringWheelWord;
    wheel.IsEngineWheel |= modifier == EngineWheelWord;
    return modifier == SteeringWheelWord || modifier == EngineWheelWord;
}
}
