/*
 * Derives a mission's text keys from the name of its object and looks the texts up, and enters
 * hidable objects with the current level's logic while they exist.
 */
#include "world/missionlogic/Mission.h"

#include "economy/settings/texts/Localization.h"
#include "platform/base/Describe.h"
#include "world/missionlogic/LevelLogic.h"

namespace Autoryn::World
{
namespace
{
std::string TextOrNothing(const std::string& key)
{
    return Economy::Localization::Instance().GetLangText(key, std::string());
}
}

AUTORYN_DESCRIBE(Mission, Component)
{
    type.Field("SunTimeIndex", &Mission::SunTimeIndex);
}

AUTORYN_REGISTER(HidableObject, Component);

std::string Mission::Task::Text() const
{
    return TextOrNothing(MissionKey);
}

std::string Mission::MissionName() const
{
    return TextOrNothing(Key() + ".name");
}

std::string Mission::BriefingLocalized() const
{
    return TextOrNothing(Key() + ".brif");
}

void Mission::OnStart()
{
    // For a mission named m12 the keys are m12.task1 to m12.task3. Assigning whole tasks also sets
    // Completed back to false.
    for (size_t i = 0; i < _tasks.size(); ++i)
        _tasks[i] = {fmt::format("{}.task{}", Key(), i + 1)};
}

void HidableObject::OnCreated()
{
    if (const Handle<LevelLogic> logic = LevelLogic::Current())
        logic->AddHidableObject(this);
}

void HidableObject::OnDestroyed()
{
    if (const Handle<LevelLogic> logic = LevelLogic::Current())
        logic->RemoveHidableObject(this);
}
}
