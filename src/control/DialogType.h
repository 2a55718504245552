/*
 * Names the dialogs, the buttons that close them and the views that some of them switch between,
 * as shared vocabulary for events and state machines.
 */
#pragma once

#include "platform/base/Enum.h"

namespace Autoryn::Control
{
// The numbers are written out and have gaps, such as 5, 8 and 9, so an entry can come or go
// without shifting the others. FsmInfo::TopDialog answers Unknown when no dialog is open.
AUTORYN_ENUM(DialogType, Unknown = 0, Warning = 1, DailyAward = 2, ConfirmPurchase = 3, VehicleBroken = 4, SpeedUpRepair = 6,
             Suitcase = 7, ConfirmGameQuit = 10, UseRepair = 12, OfferBuyCrystals = 15, OfferBuyMoney = 16, OfferBuyCards = 17,
             ConfirmResetProgress = 18, ConfirmResetTutorial = 19, MessageTutorial = 21, SelectTutorial = 25, CloudTutorial = 26,
             CompareSave = 27, ConfirmApplySave = 28, ConfirmCategoryUpgrade = 29, RateGame = 30, ConfirmDisableRateGame = 31,
             MissionComplete = 32, MissionMenuTooltip = 33, VehicleComponentMenuTooltip = 34, ConvertCrystals = 36,
             InGamePause = 37, ConfirmMissionRestart = 40, ConfirmApplyAward = 41, ConfirmWatchAd = 42, SpeedupMission = 43,
             FadeTutorial = 44, ConfirmMissionNext = 45, PlayerLevelUp = 46, GameFinish = 47, SkipTutorial = 48,
             ConfirmApplicationQuit = 49, ConfirmGameRestart = 50, ConfirmGoToGarageUpgrades = 51, ConfirmVehiclePurchase = 52,
             MissionPackComplete = 53, ConfirmStartMission = 54, TiresBurned = 55, TiresRestore = 56, CameraSettings = 57);

/// Which button closed a dialog. Only observers such as tutorial steps care.
AUTORYN_ENUM(HideDialogResult, None, Close, Confirm);

// The cloud check opens with LoadSave and moves to ChooseSave when the player must decide.
AUTORYN_ENUM(CompareSaveDialogViewState, LoadSaveWithFade, LoadSave, ChooseSave);
AUTORYN_ENUM(IAPPurchaseDialogViewState, None, WaitTransaction);
}
