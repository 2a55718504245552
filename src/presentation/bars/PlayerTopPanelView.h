/*
 * Declares the panel view as a set of button accessors and of setters that take ready-made child
 * views. The fields hold four scene roots and five buttons but no child views, so whoever passes a
 * view in keeps track of it. The panel makes its own presenter through CreatePresenter, and the
 * advertisement setters take plain counts and command data.
 */
#pragma once

#include "presentation/runtime/LayerNames.h"
#include "ui/kit/controls/SimpleButton.h"

namespace Autoryn::Core
{
class ICommandData;
}

namespace Autoryn::Presentation
{
/// The strip above the menu windows: the player's bars, the selected vehicle, and the buttons that lead between the windows.
class PlayerTopPanelView final : public AbstractView, public ICanProcessAndroidBackButtonView
{
public:
    AUTORYN_REFLECTED(PlayerTopPanelView);

    // The accessors dereference their handles without a check, so they may be called only after
    // the fields have been filled.
    NotificationButton& BackButton() const { return *_backButton; }
    NotificationButton& BankButton() const { return *_bankButton; }
    NotificationButton& GarageButton() const { return *_garageButton; }
    NotificationButton& SettingsButton() const { return *_settingsButton; }
    IButton& AdvertisementButton() const { return *_advertisementButton; }

    void SetPlayerExperienceBarView(const Handle<AbstractView>& view);
    void SetPlayerMoneyBarView(const Handle<AbstractView>& view);
    void SetPlayerCrystalBarView(const Handle<AbstractView>& view);
    void SetVehicleSaleInfoTopPanelView(const Handle<AbstractView>& view);

    void SetAdvertisementAvailableCount(int count);
    void SetAdvertisementMaxAvailableCount(int count);
    void SetCanShowAdvertisement(const Core::ICommandData& data);

    // The argument is ignored: whatever the caller passes, the base class gets true.
    void DestroyView(bool) override { AbstractView::DestroyView(true); }

private:
    Ref<IPresenter> CreatePresenter() override;

    Handle<Transform> _playerExperienceBarViewRoot;
    Handle<Transform> _playerMoneyBarViewRoot;
    Handle<Transform> _playerCrystalBarViewRoot;
    Handle<Transform> _vehicleSaleInfoTopPanelViewsRoot;
    Handle<NotificationButton> _garageButton;
    Handle<NotificationButton> _backButton;
    Handle<NotificationButton> _bankButton;
    Handle<NotificationButton> _settingsButton;
    Handle<SimpleButton> _advertisementButton;
};
}
