#pragma once

#include "core/commands/CommandData.h"
#include "presentation/runtime/ConfirmDialog.h"

namespace Autoryn::Ui
{
class LocalizedText;
}

namespace Autoryn::Presentation
{
/// Offers a mission from outside the mission menu. The texts' keys are in the templates.
class AbstractConfirmStartMissionDialogView : public AbstractConfirmDialogView
{
public:
    AUTORYN_REFLECTED(AbstractConfirmStartMissionDialogView);

    void SetMissionTag(const std::string& tag);
    /// Counted from 1.
    void SetMissionIndex(int number);
    void SetCanStart(const Ref<ICommandData>& data);
    void SetAwardView(const Handle<AbstractView>& awardView, const Handle<AbstractView>& extraAwardView);

private:
    Handle<LocalizedText> _titleText;
    Handle<Transform> _awardViewRoot;
};

class ConfirmStartMissionDialogView final : public AbstractConfirmStartMissionDialogView
{
    Ref<IPresenter> CreatePresenter() override;
};

/// For a mission that any vehicle may drive. Confirming also selects its pack.
class ConfirmStartDailyMissionDialogView final : public AbstractConfirmStartMissionDialogView
{
    Ref<IPresenter> CreatePresenter() override;
};
}
