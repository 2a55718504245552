/*
 * Declares the entity that ties an award to a position and an angle. Collecting sets a flag and
 * raises an event, which is separate from paying. The award is the holder's child and is listed
 * for it in CollectChildren.
 */
#pragma once

#include "economy/config/IConfig.h"
#include "economy/core/Capabilities.h"
#include "economy/player/awards/IAward.h"

namespace Autoryn::Economy
{
/// An award that stands in the city as a coin.
class AwardWorldHolder : public AbstractEntity, public IWorldObject, public IConfigurable
{
public:
    AUTORYN_REFLECTED(AwardWorldHolder);

    Event<> Collected;

    AwardWorldHolder() = default;
    AwardWorldHolder(Ref<IAward> award, Vector3g position, float angle);

    const Ref<IAward>& Award() const { return _award; }
    bool IsCollected() const { return _isCollected; }
    // Changes the flag silently; use Collect when listeners have to hear of it.
    void SetIsCollected(bool isCollected) { _isCollected = isCollected; }
    /// Does not apply the award.
    void Collect();

    void ApplyConfig(IConfig& config) override;

protected:
    void CollectChildren(EntityList& children) const override;
    void OnInitialize() override { Children().Initialize(); }
    void OnUninitialize() override { Children().Uninitialize(); }

private:
    Ref<IAward> _award;
    bool _isCollected = false;
};
}
