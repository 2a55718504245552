#include "ui/kit/base/SpriteManager.h"

#include "economy/config/WorldRecords.h"
#include "economy/garage/VehicleKind.h"
#include "economy/garage/VehicleParameters.h"
#include "economy/player/items/ItemType.h"
#include "platform/base/Global.h"
#include "platform/base/MainThread.h"
#include "platform/base/Strings.h"
#include "platform/canvas/graphics/Image.h"
#include "platform/render/Texture.h"
#include "platform/scene/Resources.h"

#include <set>

namespace Autoryn::Ui
{
using namespace Economy;

namespace
{
/// A page of the loading screen's alone stays this long after it was last drawn, while the screen fades out: the pages
/// leave as it ends for the peak memory of the launch and the ride, `tools/figures launch` and `drive`.
constexpr int ReleasedPageFramesKept = 60; // A second at 60 frames a second

/// The pages that KeepDrawnPagesOnly has given a time on the device.
Global<std::set<std::string>> shortLivedPages;

Ref<Sprite> Find(AtlasName atlas, std::string_view prefix, std::string_view key)
{
    return SpriteManager::TryGetExtendedSprite(atlas, std::string(prefix) + ToLower(key));
}

/// The first of the keys that has a sprite.
Ref<Sprite> FindFirst(AtlasName atlas, std::string_view prefix, std::initializer_list<std::string_view> keys)
{
    for (const std::string_view key : keys)
        if (Ref<Sprite> sprite = Find(atlas, prefix, key))
            return sprite;
    return nullptr;
}

/// The sprite in the first atlas, or else in the second.
Ref<Sprite> FindInEither(AtlasName first, AtlasName second, std::string_view prefix, std::string_view key)
{
    Ref<Sprite> sprite = Find(first, prefix, key);
    return sprite ? sprite : Find(second, prefix, key);
}
}

void SpriteManager::LoadAtlas(AtlasName atlas)
{
    // A page that was drawn before and left the device while no screen drew it is about to be drawn again.
    for (const Ref<Sprite>& sprite : Sprite::InAtlas(EnumName(atlas)))
        if (const Ref<Texture> texture = sprite->GetTexture(); texture && texture->WasLetGo())
            texture->Prefetch();
}

void SpriteManager::PrefetchAtlas(AtlasName atlas)
{
    for (const Ref<Sprite>& sprite : Sprite::InAtlas(EnumName(atlas)))
        if (const Ref<Texture> texture = sprite->GetTexture())
            texture->Prefetch();
}

void SpriteManager::PrefetchShownBy(const SceneObject& root)
{
    for (const Handle<Image>& image : root.GetComponentsInChildren<Image>())
        if (const Ref<Sprite>& sprite = image->GetSprite())
            if (const Ref<Texture> texture = sprite->GetTexture())
                texture->Prefetch();
}

void SpriteManager::UnloadAtlas(AtlasName atlas)
{
    for (const Ref<Sprite>& sprite : Sprite::InAtlas(EnumName(atlas)))
        sprite->ReleaseTexture();
    // Not awaited: it runs once the calls under way have ended. A page that a screen still draws is held by what draws it.
    MainThread::Post([] { Resources::ReleaseUnused(); });
}

void SpriteManager::ReleaseAtlas(AtlasName atlas, bool isDrawnNext)
{
    // A page that the frame being drawn has not drawn goes before the next screen is first drawn, whose pictures would
    // otherwise come onto the device beside it. One that it drew may still be drawn while the screen fades out.
    const std::vector<std::string> alone = Sprite::PagesOnlyOf(EnumName(atlas));
    for (const Ref<Sprite>& sprite : Sprite::InAtlas(EnumName(atlas)))
        if (const Ref<Texture>& texture = sprite->LoadedTexture();
            texture && std::ranges::find(alone, sprite->Page) != alone.end())
        {
            texture->SetIdleFramesKept(ReleasedPageFramesKept);
            if (!isDrawnNext)
                texture->LetGoIfUndrawn(0);
        }
    UnloadAtlas(atlas);
}

void SpriteManager::ReleaseUndrawnPages(int frames)
{
    for (const AtlasName atlas : EnumValues<AtlasName>())
        for (const Ref<Sprite>& sprite : Sprite::InAtlas(EnumName(atlas)))
            if (const Ref<Texture>& texture = sprite->LoadedTexture())
                texture->LetGoIfUndrawn(frames);
}

void SpriteManager::KeepDrawnPagesOnly(std::initializer_list<AtlasName> atlases, int frames, int idleFramesKept)
{
    ReleaseUndrawnPages(frames);
    for (const AtlasName atlas : atlases)
        for (const Ref<Sprite>& sprite : Sprite::InAtlas(EnumName(atlas)))
        {
            // A page that no screen has drawn yet is known only by its name until a dialog first draws it.
            const Ref<PixelTexture> texture = As<PixelTexture>(sprite->GetTexture());
            if (texture && !texture->IsOnDevice() && shortLivedPages->insert(sprite->Page).second)
                texture->SetIdleFramesKept(idleFramesKept);
        }
}

void SpriteManager::KeepAllPages()
{
    for (const AtlasName atlas : EnumValues<AtlasName>())
        for (const Ref<Sprite>& sprite : Sprite::InAtlas(EnumName(atlas)))
            if (const Ref<Texture>& texture = sprite->LoadedTexture(); texture && shortLivedPages->contains(sprite->Page))
                texture->SetIdleFramesKept(0);
    shortLivedPages->clear();
}

void SpriteManager::LoadAllAtlases()
{
    std::ranges::for_each(EnumValues<AtlasName>(), LoadAtlas);
}

void SpriteManager::UnloadAllAtlases()
{
    std::ranges::for_each(EnumValues<AtlasName>(), UnloadAtlas);
}

Ref<Sprite> SpriteManager::TryGetExtendedSprite(AtlasName atlas, std::string_view spriteName)
{
    Ref<Sprite> sprite = Sprite::Find(spriteName);
    return sprite && sprite->Atlas == EnumName(atlas) ? sprite : nullptr;
}

Ref<Sprite> SpriteManager::GetItemIconSprite(ItemType type)
{
    return Find(AtlasName::MainAtlas, "object_icon_", EnumName(type));
}

Ref<Sprite> SpriteManager::GetCardIconByItemType(ItemType type)
{
    return Find(AtlasName::CardAtlas, "itemsCard_icon_", EnumName(type));
}

Ref<Sprite> SpriteManager::GetUpgradeIconSprite(UpgradeType type, std::string_view upgradeId)
{
    const std::string_view withoutVehicle = upgradeId.substr(upgradeId.find('_') + 1);
    return FindFirst(AtlasName::CardAtlas, "upgrade_icon_",
                     {fmt::format("{}_{}", type, upgradeId), withoutVehicle, EnumName(type), "none"});
}

Ref<Sprite> SpriteManager::GetComponentIconSprite(VehicleComponentType type, std::string_view upgradeId)
{
    return FindFirst(AtlasName::CardAtlas, "component_icon_", {fmt::format("{}_{}", type, upgradeId), EnumName(type)});
}

Ref<Sprite> SpriteManager::GetVehicleParameterIcon(VehicleParameterType parameter)
{
    return Find(AtlasName::MenuAtlas, "vehicleParameter_icon_", EnumName(parameter));
}

Ref<Sprite> SpriteManager::GetCarIconSpriteById(std::string_view carId)
{
    return Find(AtlasName::CardAtlas, "cars_icon_", carId);
}

Ref<Sprite> SpriteManager::GetMissionRewardIconSprite(float weight)
{
    int tenths = 1;
    while (tenths < 10 && static_cast<float>(tenths) / 10.0f < weight)
        ++tenths;
    return Find(AtlasName::MenuAtlas, "missionReward_icon_", std::to_string(tenths));
}

Ref<Sprite> SpriteManager::GetImageByStatusMessageKind(StatusMessageKind kind)
{
    switch (kind)
    {
    case StatusMessageKind::PlayerGasoline: return TryGetExtendedSprite(AtlasName::GameAtlas, "fuel_icon");
    case StatusMessageKind::VehicleHealth: return TryGetExtendedSprite(AtlasName::GameAtlas, "parking_repair");
    case StatusMessageKind::MissionTime: return TryGetExtendedSprite(AtlasName::GameAtlas, "time_icon");
    case StatusMessageKind::Collision: return TryGetExtendedSprite(AtlasName::GameAtlas, "message_icon");
    default: return nullptr;
    }
}

Ref<Sprite> SpriteManager::GetGoodNewsImage()
{
    return TryGetExtendedSprite(AtlasName::GameAtlas, "message_icon_good");
}

Ref<Sprite> SpriteManager::GetCounterImageByKeyValue(std::string_view keyValue)
{
    const std::string key = ToLower(Replace(keyValue, "&", ""));
    return key == "star" || key == "key" ? TryGetExtendedSprite(AtlasName::GameAtlas, key + "_icon") : nullptr;
}

Ref<Sprite> SpriteManager::GetCharacterBrif(std::string_view characterName, std::string_view defaultCharacterName)
{
    return FindFirst(AtlasName::MainAtlas, "character_brif_", {characterName, defaultCharacterName});
}

Ref<Sprite> SpriteManager::GetCharacterIcon(std::string_view characterName, std::string_view defaultCharacterName)
{
    return FindFirst(AtlasName::MainAtlas, "character_icon_", {characterName, defaultCharacterName});
}

Ref<Sprite> SpriteManager::GetGamePurchaseStoreIcon(std::string_view gamePurchaseId)
{
    return FindInEither(AtlasName::MainAtlas, AtlasName::MenuAtlas, "gamePurchase_icon_", gamePurchaseId);
}

Ref<Sprite> SpriteManager::GetMiniMapMarkerIcon(std::string_view type)
{
    return Find(AtlasName::GameAtlas, "miniMap_icon_", type);
}

Ref<Sprite> SpriteManager::GetWorldMapMarkerIcon(std::string_view type)
{
    return Find(AtlasName::MenuAtlas, "worldMap_icon_", type);
}

Ref<Sprite> SpriteManager::GetParkingIndicatorIcon(IconEnum icon)
{
    return Find(AtlasName::GameAtlas, "parkingIndicator_icon_", EnumName(icon));
}

Ref<Sprite> SpriteManager::GetMissionPackWorldMapMarkerInfoIcon(MissionPackMapMarkerViewState state)
{
    return FindInEither(AtlasName::MainAtlas, AtlasName::MenuAtlas, "missionPackWorldMapMarker_info_icon_", EnumName(state));
}

Ref<Sprite> SpriteManager::GetLanguageIconPrefix(std::string_view languageName)
{
    return Find(AtlasName::MainAtlas, "language_", languageName);
}
}
