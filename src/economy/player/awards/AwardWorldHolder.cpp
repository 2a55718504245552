/*
 * Implements an award with a place in the world: it saves position, angle, award and collected
 * state, and lists the award as its child.
 */
#include "economy/player/awards/AwardWorldHolder.h"

#include "platform/base/Describe.h"

namespace Autoryn::Economy
{
AUTORYN_DESCRIBE(AwardWorldHolder, AbstractEntity, IWorldObject)
{
    type.FullName("Autoryn.Economy.Award.AwardWorldHolder")
        .Saved("0", "Position", &AwardWorldHolder::_position)
        .Saved("1", "Angle", &AwardWorldHolder::_angle)
        .Saved("2", "IsCollected", &AwardWorldHolder::_isCollected)
        .Saved("3", "Award", &AwardWorldHolder::_award)
        .Saved("4", "Id", &AwardWorldHolder::_id);
}

AwardWorldHolder::AwardWorldHolder(Ref<IAward> award, Vector3g position, float angle) : _award(std::move(award))
{
    // Position and angle are inherited members, which the initialiser list cannot name.
    _position = position;
    _angle = angle;
}

void AwardWorldHolder::Collect()
{
    // Set before the event, so listeners already read the award as collected. A second call raises
    // the event again.
    _isCollected = true;
    Collected.Raise();
}

void AwardWorldHolder::ApplyConfig(IConfig& config)
{
    config.Update(*this);
}

void AwardWorldHolder::CollectChildren(EntityList& children) const
{
    children.Add(_award);
}
}
