/*
 * Fills the wait of a load with a tip, a progress bar and, when the configured formula allows it,
 * a video advert. Enabling the view sets an ordinary tip first; when the window turns active, the
 * presenter empties the bar and weighs the advert. The formula is parsed anew for each decision,
 * against two ages in seconds that are put into the parser context just before. While an advert
 * runs the tip announces it, and the end of the advert changes the tip once more.
 */
#include "presentation/windows/LoadingWindowView.h"

#include "core/KestrovLogger.h"
#include "core/formula/ParserContext.h"
#include "economy/core/formulas/ExpressionParser.h"
#include "economy/player/PlayerDataInfo.h"
#include "economy/settings/texts/KeyBuilders.h"
#include "platform/base/Describe.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "presentation/windows/WindowPresenter.h"
#include "ui/kit/base/LocalizedText.h"
#include "ui/kit/controls/ProgressBar.h"
#include "ui/kit/widgets/TextWidgets.h"
#include "world/engine/GameEngine.h"
#include "world/engine/services/AdvertisementsManager.h"

namespace Autoryn::Presentation
{
namespace
{
/// Decides at each load whether an advert fills the wait.
class LoadingWindowPresenter final : public AbstractWindowPresenter<LoadingWindowView>
{
    using AbstractPresenter::AbstractPresenter;

    const std::string& Formula() const { return Model()->GetPlayerDataInfo()->InterstitialAdExpression(); }

    static double SecondsSince(DateTime time) { return (DateTime::UtcNow() - time).TotalSeconds(); }

    void OnIsActiveChanged(bool isActive) override
    {
        if (isActive)
        {
            View().SetLoadingProgress(0.0f);
            ConsiderAdvert();
        }
        AbstractPresenter::OnIsActiveChanged(isActive);
    }

    void ConsiderAdvert()
    {
        AdvertisementsManager& adverts = AdvertisementsManager::Instance();
        const double sinceLastShow = SecondsSince(adverts.LastShowTime.Value());
        // A player without a creation time counts as zero seconds old, so a formula that asks for
        // a minimum age, say 600, holds the advert back.
        const double sinceCreation = Model()->CreationTime() ? SecondsSince(*Model()->CreationTime()) : 0.0;
        const bool hasLocation = GameEngine::Instance() && GameEngine::Instance()->LocationStaticRoot();
        // The order matters: the formula is read only when a location exists and an advert is
        // ready, so an unreadable one brings no warning before then.
        const bool show = hasLocation && adverts.IsReady() && IsAdvertDue(sinceLastShow, sinceCreation);
        if (show)
        {
            View().UpdateTip(true);
            // Only the third handler does anything. The view may be gone when it runs, hence the
            // test before the tip is touched.
            _advert = adverts.ShowVideoAds(true).Subscribe({}, {}, [this] {
                if (HasView())
                    View().UpdateTip(false);
            });
        }
        // The placeholders are numbered out of order: {4}, printed first, takes the last argument.
        KestrovLogger::InfoFormat(
            "staticroot {4}, time_since_last_show {0}, time_since_creation {1}, iAdExpression {2}, isShowed {3}", sinceLastShow,
            sinceCreation, Formula(), show, hasLocation ? "not null" : "null");
    }

    bool IsAdvertDue(double sinceLastShow, double sinceCreation)
    {
        _parserContext.AddConstant("time_since_last_show", sinceLastShow);
        _parserContext.AddConstant("time_since_creation", sinceCreation);
        const auto condition = ShowCondition();
        return condition && condition->Evaluate();
    }

    /// None when the configuration's formula is empty or cannot be read: the load then goes on without an advert.
    Ref<FlagExpression> ShowCondition() const
    {
        try
        {
            return ExpressionParser::ParseFlag(Formula(), &_parserContext);
        }
        catch (const std::exception& error)
        {
            Log::Warning("The advert formula \"{}\" cannot be read: {}", Formula(), error.what());
            return nullptr;
        }
    }

    ParserContext _parserContext;
    Connection _advert;
};
}

AUTORYN_DESCRIBE(LoadingWindowView, AbstractWindowView)
{
    type.Field("TipLabel", &LoadingWindowView::_tipLabel).Field("ProgressBar", &LoadingWindowView::_progressBar);
}

void LoadingWindowView::UpdateTip(std::optional<bool> forceAd)
{
    using namespace LoadingMenuWindowKeyBuilder;
    // A new tip starts on its first page, whichever page the last one was left on.
    if (const Handle<PageLocalizedText> pages = As<PageLocalizedText>(_tipLabel))
        pages->SetPageToDisplay(0, true);
    // The test is for a value, not for true: false still picks an advert text. Ordinary tips are
    // numbered from one, so a drawn 0 becomes tip 1.
    _tipLabel->SetSourceString(forceAd ? BuildTipKeyShowHideAd(*forceAd)
                                       : BuildTipKey(Random::Shared().Range(0, GetTipCount()) + 1));
}

void LoadingWindowView::SetLoadingProgress(float progress)
{
    // Progress outside the range is cut to it: 1.2 is shown as 1 and -0.1 as 0.
    _progressBar->SetValue(Clamp01(progress));
}

Ref<IPresenter> LoadingWindowView::CreatePresenter()
{
    return MakeRef<LoadingWindowPresenter>(*this);
}

void LoadingWindowView::OnEnabled()
{
    // First, because the presenter may replace it by the tip that announces an advert.
    UpdateTip();
    AbstractWindowView::OnEnabled();
}
}
