#pragma once

#include "platform/scene/Component.h"
#include <array>

namespace Autoryn::World
{
/// The root of a mission's template, which is named after the mission's id. Its main script is on the child "Content".
class Mission final : public Component
{
public:
    AUTORYN_REFLECTED(Mission);

    struct Task
    {
        std::string Text() const;

        std::string MissionKey;
        bool Completed = false;
    };

    /// What the keys of its texts begin with.
    const std::string& Key() const { return GetObject().Name(); }
    // Empty when there is no such text.
    std::string MissionName() const;
    std::string BriefingLocalized() const;
    Task& GetTask(int index) { return _tasks.at(index); }

    int SunTimeIndex = -1; // Negative keeps the time of day

private:
    void OnStart() override;

    std::array<Task, 3> _tasks;
};

/// Its object is hidden while the player must go back for something.
class HidableObject final : public Component
{
public:
    bool WasActive = false;

private:
    void OnCreated() override;
    void OnDestroyed() override;
};
}
