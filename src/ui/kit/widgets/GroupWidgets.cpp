/*
 * Titled groups of views for the store and the garage. `SetViews` passes its views to the virtual
 * `AddViews`, which puts them under the views root; a store group also switches itself on or off
 * by whether it got any, and lays them out at once. The cards group checks after a frame whether
 * it has come into sight, and reports that through an event. The vehicle group keeps two counts
 * and writes both into one label.
 */
#include "ui/kit/widgets/GroupWidgets.h"

#include "economy/settings/texts/KeyBuilders.h"
#include "economy/settings/texts/TextFormatter.h"
#include "economy/settings/texts/TextParameters.h"
#include "platform/base/Describe.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/controls/ScrollArea.h"
#include "platform/canvas/graphics/Label.h"
#include "ui/kit/base/AnimatorStateSaver.h"
#include "ui/kit/base/LocalizedText.h"
#include "ui/kit/base/UiTools.h"

namespace Autoryn::Ui
{
using namespace Economy;

AUTORYN_DESCRIBE(ViewGroupWidget, BaseWidget)
{
    type.Field("TitleLabel", &ViewGroupWidget::_titleLabel).Field("ViewsRoot", &ViewGroupWidget::_viewsRoot);
}

AUTORYN_REGISTER(StoreGroupWidget, ViewGroupWidget);

AUTORYN_DESCRIBE(CardsStoreGroupWidget, StoreGroupWidget)
{
    type.Field("GenerationCardsTimeRemainLabel", &CardsStoreGroupWidget::_generationCardsTimeRemainLabel)
        .Field("NoteText", &CardsStoreGroupWidget::_noteText);
}

AUTORYN_DESCRIBE(VehicleGroupWidget, ViewGroupWidget)
{
    type.Field("UnlockedVehicleCountLabel", &VehicleGroupWidget::_unlockedVehicleCountLabel)
        .Field("ScrollRect", &VehicleGroupWidget::_scrollRect);
}

void ViewGroupWidget::SetTitleText(const std::string& source)
{
    _titleLabel->SetSourceString(source);
}

void ViewGroupWidget::AddViews(const std::vector<Handle<BaseWidget>>& views)
{
    UiTools::AddChilds(_viewsRoot, views);
}

void StoreGroupWidget::AddViews(const std::vector<Handle<BaseWidget>>& views)
{
    GetObject().SetActive(!views.empty());
    ViewGroupWidget::AddViews(views);
    // Done now, so that sizes read later in the same frame already take the new views into
    // account.
    Layout::RebuildNow(RectTransform::Of(*_viewsRoot));
}

void CardsStoreGroupWidget::SetIsShowed(bool showed)
{
    // `exchange` returns the old value, so the event comes only on a change, and listeners already
    // find the new value in `IsShowed`.
    if (std::exchange(_isShowed, showed) != showed)
        IsShowedChanged.Raise(showed);
}

void CardsStoreGroupWidget::SetWidgetState(CardsStoreGroupWidgetState state)
{
    // The old state's trigger is withdrawn first; one that the animator had not used yet could
    // otherwise still fire after the new one.
    Saver().ResetTrigger(EnumName(std::exchange(_state, state)));
    Saver().SetTrigger(EnumName(state));
    SetTitleText(StoreKeyBuilder::BuildCardsStoreGroupWidgetTitleKey(state));
}

void CardsStoreGroupWidget::SetGenerationCardsTimeRemain(float seconds)
{
    _generationCardsTimeRemainLabel->SetText(TextFormatter::FormatTimeHhMmSs(seconds));
}

void CardsStoreGroupWidget::SetNote(const std::string& source, const std::string& carId)
{
    if (!_noteText)
        return;
    UiTools::SetActive(_noteText, !source.empty());
    if (source.empty())
        return;
    // The name goes in before the source, so that the new text is not built with the name of a
    // previous car.
    _noteText->UpdateParameter(TextParameters::Text1, GarageKeyBuilder::BuildVehicleNameKey(carId));
    _noteText->SetSourceString(source);
}

void CardsStoreGroupWidget::OnEnabled()
{
    StoreGroupWidget::OnEnabled();
    // Set past `SetIsShowed`, so no `false` is raised, and the next time in sight raises `true`
    // again.
    _isShowed = false;
}

void CardsStoreGroupWidget::OnAfterFrame()
{
    // Once set, the flag stays when the group leaves the screen, and the check is skipped until
    // the next enabling.
    if (!_isShowed && RootCanvas())
        SetIsShowed(UiTools::RectTransformIntersects(GetRect(), RootCanvas()->GetRect()));
}

void VehicleGroupWidget::SetVehicleKind(VehicleKind kind)
{
    SetTitleText(GarageKeyBuilder::BuildGarageVehicleGroupTitleKey(kind));
}

void VehicleGroupWidget::SetUnlockedVehicleCount(int count)
{
    _unlockedVehicleCount = count;
    _unlockedVehicleCountLabel->SetText(fmt::format("{}/{}", _unlockedVehicleCount, _vehicleCount));
}

void VehicleGroupWidget::SetVehicleCount(int count)
{
    _vehicleCount = count;
    // Rewrites the label with the count held so far, so the setters may come in either order: a
    // total of 12 gives "0/12", then 5 unlocked give "5/12".
    SetUnlockedVehicleCount(_unlockedVehicleCount);
}

void VehicleGroupWidget::ResetScroll()
{
    if (_scrollRect)
        _scrollRect->ScrollToStart();
}
}
