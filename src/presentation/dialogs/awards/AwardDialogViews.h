#pragma once

#include "core/commands/CommandData.h"
#include "economy/player/awards/AwardType.h"
#include "economy/player/items/ItemType.h"
#include "presentation/dialogs/common/DialogBases.h"

namespace Autoryn
{
class Image;
class Label;
}

namespace Autoryn::Ui
{
class LocalizedText;
}

namespace Autoryn::Presentation
{
/// Pays an award that waits with the player. Closing leaves it there.
class ConfirmApplyAwardDialogView : public AbstractConfirmDialogView
{
public:
    AUTORYN_REFLECTED(ConfirmApplyAwardDialogView);

    virtual void SetAwardType(AwardType) {}

protected:
    Handle<LocalizedText> _descriptionText;

private:
    Ref<IPresenter> CreatePresenter() override;
};

class ConfirmApplySuitcaseAwardDialogView final : public ConfirmApplyAwardDialogView
{
public:
    AUTORYN_REFLECTED(ConfirmApplySuitcaseAwardDialogView);

    void SetAwardType(AwardType type) override;
    void SetFreeCardCount(std::int64_t count);
    /// The store's suitcase whose picture stands for the award.
    void SetAssignedGamePurchaseId(const std::string& id);

private:
    Ref<IPresenter> CreatePresenter() override;

    Handle<Label> _quantityLabel;
    Handle<Image> _iconImage;
};

/// Pays an award for watching an advert.
class ConfirmWatchAdAwardDialogView : public AbstractConfirmDialogView
{
public:
    AUTORYN_REFLECTED(ConfirmWatchAdAwardDialogView);

    virtual void SetAwardType(AwardType) {}
    void SetCanShowAdvertisement(const Ref<ICommandData>& data);

protected:
    Handle<LocalizedText> _descriptionText;

private:
    Ref<IPresenter> CreatePresenter() override;
};

class ConfirmWatchAdItemsAwardDialogView final : public ConfirmWatchAdAwardDialogView
{
public:
    void SetAwardType(AwardType type) override;
    void SetItemType(ItemType type);
    void SetQuantity(std::int64_t quantity);

private:
    Ref<IPresenter> CreatePresenter() override;
};

/// Confirms itself at once, and is seen for as long as its animation lasts. The level rises when it has gone.
class PlayerLevelUpDialogView final : public SilentDialog<AbstractConfirmDialogView>
{
    Ref<IPresenter> CreatePresenter() override;
};
}
