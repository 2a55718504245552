/*
 * Holds the saved record of the rate-the-game dialog beside two formulas that are set from
 * outside. Callers ask CanShowRateMeDialog and execute the result, or report a refusal through
 * RateGameDialogIgnore; the events tell listeners about either.
 */
#pragma once

#include "economy/core/commands/CommandResult.h"
#include "economy/core/commands/ICommand.h"
#include "economy/core/entities/AbstractEntity.h"
#include "platform/base/DateTime.h"
#include "platform/base/Event.h"
#include "platform/base/Reflection.h"

namespace Autoryn::Economy
{

/// The state behind the rate-the-game dialog, and the formula for interstitial adverts.
class PlayerDataInfo : public AbstractEntity
{
public:
    AUTORYN_REFLECTED(PlayerDataInfo);

    // Raised once the version and time of the showing are stored.
    Event<> RateGameDialogShowed;
    Event<> RateGameDialogIgnored;
    Event<Ref<CommandResult>> CanShowRateGameDialogChanged;

    // The formula can read session_time, ignored, time_since_last_show, current_version and
    // version_last_show.
    const std::string& RateMeExpression() const { return _rateMeExpression; }
    void SetRateMeExpression(std::string formula) { _rateMeExpression = std::move(formula); }
    // Merely kept here for others to read; this class does not evaluate it.
    const std::string& InterstitialAdExpression() const { return _interstitialAdExpression; }
    void SetInterstitialAdExpression(std::string formula) { _interstitialAdExpression = std::move(formula); }

    bool IsIgnoreRateGameDialog() const { return _isIgnoreRateGameDialog; }
    DateTime LastRateGameDialogShowedTime() const { return _lastRateGameDialogShowedTime; }
    int LastRateGameDialogShowedVersionHash() const { return _lastRateGameDialogShowedVersionHash; }

    /// The rate-me formula's present value; false without a formula.
    bool ShowCondition() const;
    /// Executing an ok result records the showing.
    Ref<CommandResult> CanShowRateMeDialog() const;
    // Records the showing without checking the condition, so ask CanShowRateMeDialog first.
    void RateGameDialogShow();
    /// For good.
    void RateGameDialogIgnore();

protected:
    void OnInitialize() override;
    void OnUninitialize() override;

private:
    bool _isIgnoreRateGameDialog = false;
    DateTime _lastRateGameDialogShowedTime; // UTC
    // Stays 0 until the first showing.
    int _lastRateGameDialogShowedVersionHash = 0;
    // Not saved; while it is empty the dialog is not offered.
    std::string _rateMeExpression;
    std::string _interstitialAdExpression;
    // Exists from OnInitialize until OnUninitialize.
    Ref<ICommand> _showRateGameDialogCommand;
};
}
