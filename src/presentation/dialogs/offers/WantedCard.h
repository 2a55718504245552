#pragma once

#include "economy/player/awards/AwardType.h"
#include "platform/base/Ref.h"
#include "presentation/runtime/LayerNames.h"

namespace Autoryn::Economy
{
class ICard;
}

namespace Autoryn::Presentation
{
/// For the length of one visit to the store (`Store`) or of one job (`FreerideMission`), puts the card into every suitcase of
/// that type and makes collecting it the player's job. Call it together with the request that starts the visit or the job.
void SeekCard(SuitcaseType suitcaseType, const Ref<ICard>& card);
}
