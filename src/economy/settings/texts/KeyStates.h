#pragma once

#include "platform/base/Enum.h"

// States of screens and services whose names enter text keys. They are declared here, below their users, for that reason.
namespace Autoryn::Economy
{
AUTORYN_ENUM(CloudLoadResult, None, Success, AnotherDevice, HigherSaveVersion, DataNotLoaded, NoDataExists, SaveCorrupted,
             NotAuthenticated);
AUTORYN_ENUM(CardsStoreGroupWidgetState, None, WeekendOffer);
AUTORYN_ENUM(UnlockLabelTrigger, LevelUnlocked, Unlocked);
AUTORYN_ENUM(WarningDialogViewState, Cloud1, HigherSaveVersion, DataNotLoaded, NotAuthenticated, NoDataExists, SaveCorrupted,
             MinimumSystemRequirements);
AUTORYN_ENUM(MissionCompletesDialogViewState, Completed, Failed);
AUTORYN_ENUM(ParkedQuality, Normal, Good, Perfect);
AUTORYN_ENUM(QualitySettingsParameter, Bloom, Shadows, Antialiasing, TextureResolution, Resolution);
AUTORYN_ENUM(QualitySettingsParameterValue, VeryLow, Low, Medium, High, VeryHigh, Ultra, Enabled, Disabled, Resolution);
}
