#pragma once

#include "economy/player/items/ItemType.h"
#include "presentation/runtime/LayerNames.h"
#include "ui/kit/views/AbstractDialogView.h"

namespace Autoryn::Ui
{
class LocalizedText;
class SimpleButton;
}

namespace Autoryn::Presentation
{
/// Announces the day's `ItemsAward`. Its only button passes the award on to be played.
class DailyAwardDialogView final : public AbstractDialogView
{
public:
    AUTORYN_REFLECTED(DailyAwardDialogView);

    IButton& ApplyButton() const;
    void SetItemType(ItemType type);
    void SetQuantity(std::int64_t quantity);

private:
    Ref<IPresenter> CreatePresenter() override;

    Handle<LocalizedText> _descriptionText;
    Handle<SimpleButton> _applyButton;
};
}
