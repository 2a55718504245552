#pragma once

#include "core/commands/CommandData.h"
#include "presentation/dialogs/common/DialogBases.h"

namespace Autoryn::Ui
{
class LocalizedText;
class RequiredConditionWidget;
}

namespace Autoryn::Presentation
{
/// Burned tyres: wait for them, pay crystals, or watch an advert for a little tread.
class AbstractTiresDialogView : public AbstractDialogView
{
public:
    AUTORYN_REFLECTED(AbstractTiresDialogView);

    IButton& TiresRestoreButton() const { return *_tiresRestoreButton; }
    IButton& AdvertisementButton() const { return *_advertisementButton; }

    void SetCanTiresRestore(const Ref<ICommandData>& data);
    void SetTiresRestoreRemainTime(float seconds);
    void SetPlayerTiresHealthBarView(const Handle<AbstractView>& view);
    /// After an advert that was not watched: the question has been asked already, so it comes back without a sound.
    void ComeBack() { ShowDialogSilently(); }

private:
    Handle<IButton> _tiresRestoreButton;
    Handle<IButton> _advertisementButton;
    Handle<LocalizedText> _remainTimeValueLabel; // Its parent is the line that shows or hides
    Handle<RequiredConditionWidget> _requiredItemConditionWidget;
    Handle<Transform> _playerTiresHealthBarViewRoot;
};

/// During a mission. The model is the player.
class TiresBurnedDialogView final : public AbstractTiresDialogView
{
public:
    AUTORYN_REFLECTED(TiresBurnedDialogView);

    IButton& BackButton() const { return *_backButton; }

private:
    Ref<IPresenter> CreatePresenter() override;

    Handle<IButton> _backButton;
};

/// Before a mission, which is the model, and which starts once the tyres allow it.
class TiresRestoreDialogView final : public AbstractTiresDialogView, public ICanProcessAndroidBackButtonView
{
public:
    AUTORYN_REFLECTED(TiresRestoreDialogView);

    IButton& WaitButton() const { return *_waitButton; }

private:
    Ref<IPresenter> CreatePresenter() override;

    Handle<IButton> _waitButton;
};
}
