#pragma once

#include "platform/base/Enum.h"
#include "platform/canvas/graphics/Sprite.h"
#include "world/interface/IParkingIndicator.h"

namespace Autoryn
{
class SceneObject;
}

namespace Autoryn::Economy
{
enum class ItemType : int;
enum class StatusMessageKind : int;
enum class UpgradeType : int;
enum class VehicleComponentType : int;
enum class VehicleParameterType : int;
}

namespace Autoryn::Ui
{
AUTORYN_ENUM(AtlasName, MainAtlas, MenuAtlas, GameAtlas, CardAtlas, LoadingAtlas);
using World::IconEnum;
AUTORYN_ENUM(MissionPackMapMarkerViewState, None, Selected, Deselected, Completed, Locked);

/// Turns the game's values into sprites: a prefix for each kind of icon, followed by the key in lower case.
/// A lookup gives none when its atlas has no such sprite.
namespace SpriteManager
{
/// An atlas loads by itself when one of its sprites is first drawn; these only move that cost behind a loading screen.
/// Pages that were drawn before and have left the device since, as no screen drew them, are read again on workers.
void LoadAtlas(AtlasName atlas);
/// Loads an atlas that is about to be drawn, and reads its pages on workers in the meantime.
void PrefetchAtlas(AtlasName atlas);
/// Reads on workers the pages of the sprites that the images under it show, for a screen that is about to be drawn. A page
/// that is read ahead is held until it is drawn, so this reads only what the screen itself shows.
void PrefetchShownBy(const SceneObject& root);
/// Lets its sprites drop their pages, and starts a release of the resources that nobody holds, even when it was not
/// loaded: the pages that no screen draws any more leave with it.
void UnloadAtlas(AtlasName atlas);
/// Unloads an atlas that only the screen that has closed drew: the pages that hold its sprites alone leave the device at
/// once, unless the frame being drawn has drawn them or the screen that follows draws them too, and then a second after they
/// were last drawn. They are read again when they are drawn next. Other pages stay on the device.
void ReleaseAtlas(AtlasName atlas, bool isDrawnNext = false);
/// Lets go of the device's copies of the atlas pages that no screen drew in the last `frames` frames, such as the garage's
/// once the town is on show. A page comes back as it is drawn next, read ahead when its atlas is loaded again.
void ReleaseUndrawnPages(int frames);
/// For the pages of these atlases that no screen drew in the last `frames` frames, once a screen has settled on those it
/// draws all along: each goes as ReleaseUndrawnPages lets it, and from then on, when a dialog brings it back, stays on the
/// device only until it has not been drawn for `idleFramesKept` frames. KeepAllPages makes them stay again.
void KeepDrawnPagesOnly(std::initializer_list<AtlasName> atlases, int frames, int idleFramesKept);
void KeepAllPages();
void LoadAllAtlases();
void UnloadAllAtlases();

/// The sprite of that name when it is in that atlas. Each lookup below looks in the atlas that is loaded where its icon is
/// shown, and some in a second one.
Ref<Sprite> TryGetExtendedSprite(AtlasName atlas, std::string_view spriteName);
Ref<Sprite> GetItemIconSprite(Economy::ItemType type);
Ref<Sprite> GetCardIconByItemType(Economy::ItemType type);
/// Both fall back on the icon of the type alone.
Ref<Sprite> GetUpgradeIconSprite(Economy::UpgradeType type, std::string_view upgradeId = {});
Ref<Sprite> GetComponentIconSprite(Economy::VehicleComponentType type, std::string_view upgradeId = {});
Ref<Sprite> GetVehicleParameterIcon(Economy::VehicleParameterType parameter);
Ref<Sprite> GetCarIconSpriteById(std::string_view carId);
/// One of ten piles, for a weight from 0 to 1.
Ref<Sprite> GetMissionRewardIconSprite(float weight);
Ref<Sprite> GetImageByStatusMessageKind(Economy::StatusMessageKind kind);
Ref<Sprite> GetGoodNewsImage();
Ref<Sprite> GetCounterImageByKeyValue(std::string_view keyValue);
Ref<Sprite> GetCharacterBrif(std::string_view characterName, std::string_view defaultCharacterName);
Ref<Sprite> GetCharacterIcon(std::string_view characterName, std::string_view defaultCharacterName);
Ref<Sprite> GetGamePurchaseStoreIcon(std::string_view gamePurchaseId);
Ref<Sprite> GetMiniMapMarkerIcon(std::string_view type);
Ref<Sprite> GetWorldMapMarkerIcon(std::string_view type);
Ref<Sprite> GetParkingIndicatorIcon(IconEnum icon);
Ref<Sprite> GetMissionPackWorldMapMarkerInfoIcon(MissionPackMapMarkerViewState state);
Ref<Sprite> GetLanguageIconPrefix(std::string_view languageName);
}
}
