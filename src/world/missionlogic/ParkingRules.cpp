/*
 * Judges how one box stands inside another and turns the grade into experience. The grade goes
 * from GetParkedQuality through the caller to RewardParking, which posts a message and pays
 * through GiveItems.
 */
#include "world/missionlogic/ParkingRules.h"

#include "core/KestrovLogger.h"
#include "economy/config/Config.h"
#include "economy/config/ConfigHelper.h"
#include "economy/config/GlobalVariables.h"
#include "economy/core/events/GameEventSystem.h"
#include "economy/core/events/MessageEvents.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/awards/ItemsAward.h"
#include "economy/player/items/ItemQuantity.h"
#include "economy/player/items/ItemStorage.h"
#include "economy/settings/texts/KeyBuilders.h"
#include "world/engine/HelperFunctions.h"

namespace Autoryn::World
{
using namespace Economy;

// Corners go from the first body's space to the world and on into the second's, so both may be
// turned freely. A box is convex, so with its corners inside the whole of it is inside.
bool HelperFunctions::ObjectInsideObject(const Transform& body1, const Bounds& localBodyBounds1, const Transform& body2,
                                         const Bounds& localBodyBounds2)
{
    return std::ranges::all_of(VerticesFromBounds(localBodyBounds1), [&](const Vector3& corner) {
        return localBodyBounds2.Contains(body2.InverseTransformPoint(body1.TransformPoint(corner)));
    });
}

ParkedQuality HelperFunctions::GetParkedQuality(const Transform& body1, const Bounds& localBodyBounds1, const Transform& body2,
                                                const Bounds& localBodyBounds2)
{
    const float turn = Angle(WithY(body1.Forward(), 0.0f), WithY(body2.Forward(), 0.0f));
    // Folds a backward stance onto a forward one: a turn of 178.5 becomes 1.5, too much for
    // Perfect but within Good. Both directions were flattened above, so a slope does not count.
    const float angle = Clamp(turn > 90.0f ? 180.0f - turn : turn, 0.0f, 90.0f);
    const Vector3 delta = body2.InverseTransformPoint(body1.TransformPoint(localBodyBounds1.Center)) - localBodyBounds2.Center;
    Core::KestrovLogger::LogFormat("parking quality: angle {0}, delta.x {1}, delta.z {2}", angle, delta.x, delta.z);

    if (angle < 1.0f && std::abs(delta.x) < 0.1f && std::abs(delta.z) < 0.3f)
        return ParkedQuality::Perfect;
    if (angle < 2.0f && std::abs(delta.x) < 0.2f && std::abs(delta.z) < 0.6f)
        return ParkedQuality::Good;
    return ParkedQuality::Normal;
}

void GiveItems(AwardType type, ItemType item, int64_t count)
{
    Player& player = CurrentPlayer();
    const auto items = MakeRef<ItemsAward>(type, player.Inventory(), ItemQuantities{MakeRef<ItemQuantity>(item, count)});
    const Ref<ItemsAward> withLuxury = MakeRef<LuxuryItemsAward>(items);
    player.AddAward(MakeRef<RoundedItemsAward>(withLuxury));
}

void RewardParking(ParkedQuality quality)
{
    const int reward = ConfigHelper::LastSuccessConfig()->GetGlobalVariables().ParkingReward();
    // With a reward of 25, Perfect pays 25 + 25 = 50 and Good 25 + 12 = 37, while Normal has no
    // bonus and gets just the message.
    const int bonus = quality == ParkedQuality::Perfect ? reward : quality == ParkedQuality::Good ? reward / 2 : 0;
    GameEventSystem::Post<ShowMessageEvent>(PlayerKeyBuilder::ParkedAwardMessageKey(quality));
    if (bonus >= 1)
        GiveItems(AwardType::ParkingAward, ItemType::Experience, int64_t(reward) + bonus);
}
}
