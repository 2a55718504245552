#pragma once

#include "platform/scene/Component.h"
#include <string>

namespace Autoryn::World
{
/// Reports the launch to the install-attribution service.
class StartUp final : public Component
{
private:
    void OnStart() override;
};

/// Replaces the scene that it stands in by another, which it loads in the background.
class SceneLoader final : public Component
{
public:
    AUTORYN_REFLECTED(SceneLoader);

    std::string SceneName = "UI_Manager";

private:
    void OnStart() override;
};
}
