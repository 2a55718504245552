#pragma once

#include "platform/physics/Collision.h"
#include "platform/scene/Component.h"

namespace Autoryn::World
{
/// A balloon that pays money once. Taken in a campaign mission, it stays away for a while when that is played again.
class CoinTrigger final : public Component, public ITriggerListener
{
public:
    static constexpr double ReturnTime = 300.0; // Seconds of play

    void OnTriggerEnter(Collider& other) override;

private:
    void OnStart() override;
    std::string Key() const;
};
}
