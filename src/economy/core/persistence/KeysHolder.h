/*
 * Defines the shared names as inline constants, so the files that include them use one definition
 * of each.
 */
#pragma once

/// Names that several parts of the game share: records, resources, preferences and cloud metadata.
namespace Autoryn::Economy::KeysHolder
{
inline constexpr char LocationsKey[] = "locations";
inline constexpr char GarbageBugsKey[] = "garbage_bugs";
inline constexpr char LanguagesKey[] = "languages";
inline constexpr char LanguagesDeltaKey[] = "languages_delta";
// Differs from the key above only by its suffix, as the two config date keys do from theirs.
inline constexpr char LanguagesDeltaModifyDateKey[] = "languages_delta_date";
inline constexpr char GameSettingsKey[] = "GameSettings";
inline constexpr char PlayerMetaInfoKey[] = "PlayerMetaInfo";
inline constexpr char ParkingPlaceDistancesKey[] = "parking_distances";
inline constexpr char CONFIG_KEY[] = "config";
inline constexpr char CONFIG_DATE_KEY[] = "config_date";
inline constexpr char PRIMARY_CONFIG_KEY[] = "primary_config";
inline constexpr char PRIMARY_CONFIG_DATE_KEY[] = "primary_config_date";
// The three header keys are the metanames below with the "x-amz-meta-" prefix of S3 user metadata:
// "device-id" becomes "x-amz-meta-device-id". Change both forms together.
inline constexpr char DeviceIdHeaderKey[] = "x-amz-meta-device-id";
inline constexpr char PlayerIdHeaderKey[] = "x-amz-meta-player-id";
inline constexpr char SaveVersionHeaderKey[] = "x-amz-meta-save-version";
inline constexpr char DeviceIdMetaname[] = "device-id";
inline constexpr char PlayerIdMetaname[] = "player-id";
inline constexpr char SaveVersionMetaname[] = "save-version";
inline constexpr char SavePlayerToCloudPrefsKey[] = "SavePlayer";
}
