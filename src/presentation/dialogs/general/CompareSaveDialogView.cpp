/*
 * Lets the player choose between the local saved game and the one from the cloud, in two dialogs.
 * The first shows a widget for each save; a click turns that save into a registered entity, which
 * becomes the model of the confirming dialog. Confirming runs the callback stored in the entity,
 * if there is one, and closes the comparison. Either answer unregisters the entity, so it lives no
 * longer than the question.
 */
#include "presentation/dialogs/general/CompareSaveDialogView.h"

#include "economy/core/entities/EntityContainer.h"
#include "economy/core/events/MessageEvents.h"
#include "economy/player/CompareSaveEntity.h"
#include "economy/settings/texts/KeyBuilders.h"
#include "platform/base/Describe.h"
#include "presentation/dialogs/common/DialogWidgets.h"
#include "ui/kit/base/LocalizedText.h"
#include "ui/kit/widgets/StatusWidgets.h"
#include "world/engine/services/AmazonMobileAnalytics.h"

namespace Autoryn::Presentation
{
AUTORYN_DESCRIBE(CompareSaveDialogView, AbstractAnimatorDialogView)
{
    using Self = CompareSaveDialogView;
    type.Field("CloseButton", &Self::_closeButton)
        .Field("SaveMetaInfoWidgetsRoot", &Self::_saveMetaInfoWidgetsRoot)
        .Field("SaveMetaInfoWidgetPrefab", &Self::_saveMetaInfoWidgetPrefab)
        .Field("TitleTextLabel", &Self::_titleTextLabel)
        .Field("DescriptionTextLabel", &Self::_descriptionTextLabel);
}

AUTORYN_DESCRIBE(ConfirmApplySaveDialogView, AbstractConfirmDialogView)
{
    using Self = ConfirmApplySaveDialogView;
    type.Field("TitleTextLabel", &Self::_titleTextLabel).Field("DescriptionTextLabel", &Self::_descriptionTextLabel);
}

namespace
{
// Success stays silent here; every other result is turned into a text key and posted as a warning.
void ApplyCloudSave(const std::string& text)
{
    if (const CloudLoadResult result = AmazonMobileAnalytics::Instance().ApplySave(text); result != CloudLoadResult::Success)
        GameEventSystem::Post<WarningMessageEvent>(CompareSaveKeyBuilder::BuildDescriptionKey(result));
}

// Run for both answers, so that the id is free again and the next click on the same save starts
// with a new entity.
void Forget(IEntity& choice)
{
    choice.Uninitialize();
    choice.Unregister(EntityContainer::Instance());
}

class CompareSaveDialogPresenter final : public BackKeyDialogPresenter<CompareSaveEntity, CompareSaveDialogView>
{
    using BackKeyDialogPresenter::BackKeyDialogPresenter;

    void SubscribeEvents() override
    {
        RefreshOn(Model()->RemotePlayerInfoChanged);
        Listen(View().MetaInfoClicked, [this](const PlayerMetaInfo& info) { OnViewMetaInfoClicked(info); });
        // The close button and the back key do not close this dialog. They answer with a message
        // that one of the saves must be chosen.
        ListenWithBackKey(View().CloseButton(), [] {
            Post<WarningMessageEvent>(
                CompareSaveKeyBuilder::BuildCloseButtonKey(CommandData::GetData(CommandStatus::NeedChooseOne)));
        });
    }

    void SetViewFields() override
    {
        const auto& remote = Model()->RemotePlayerInfo();
        // While no remote info has arrived the result is None, which selects the texts for that
        // stage.
        View().SetLoadResult(remote ? remote->LoadResult : CloudLoadResult::None);
        // The saves are offered only as a pair. Remote info without raw data, such as a failed
        // load, shows no widgets at all, just the texts for its result.
        if (remote && !remote->Data.RawSaveData.empty())
            View().SetSaves({Model()->LocalPlayerMetaInfo, remote->Data.MetaInfo});
        else
            View().SetSaves({});
    }

    /// A choice that was left behind, when its dialog went with the comparison, is taken again: one entity for each id.
    /// It gets the saved game shown now, not the one of its own time.
    void OnViewMetaInfoClicked(const PlayerMetaInfo& info)
    {
        // The type is part of the id, so the local and the cloud choice of one comparison are
        // different entities. A model id "compare" and a type with the number 1 give "compare1".
        const std::string id = Model()->Id() + std::to_string(static_cast<int>(info.MetaInfoType));
        Ref<PlayerMetaInfoEntity> choice = EntityContainer::Instance().GetModelById<PlayerMetaInfoEntity>(id);
        if (!choice)
        {
            choice = MakeRef<PlayerMetaInfoEntity>();
            choice->SetId(id);
            choice->Register(EntityContainer::Instance());
            choice->Initialize();
        }
        choice->MetaInfo = info;
        // Only the cloud save gets an action. For the local one the callback stays null, and
        // confirming it just closes the comparison, since that game is already in use.
        choice->OnConfirmButtonClicked = nullptr;
        // The raw data is copied into the callback, so what gets applied is the save that was
        // clicked, even if the remote info changes while the question is open.
        if (info.MetaInfoType == PlayerMetaInfoType::Cloud)
            choice->OnConfirmButtonClicked = [text = Model()->RemotePlayerInfo()->Data.RawSaveData] { ApplyCloudSave(text); };
        Post<ShowConfirmApplySaveDialogControlEvent>(choice);
    }
};

class ConfirmApplySaveDialogPresenter final
    : public AbstractConfirmDialogPresenter<PlayerMetaInfoEntity, ConfirmApplySaveDialogView>
{
    using AbstractConfirmDialogPresenter::AbstractConfirmDialogPresenter;

    void SetViewFields() override { View().SetMetaInfoType(Model()->MetaInfo.MetaInfoType); }
    void CloseButtonClicked() override { Forget(*Model()); }

    void ConfirmButtonClicked() override
    {
        Forget(*Model());
        if (Model()->OnConfirmButtonClicked)
            Model()->OnConfirmButtonClicked();
        Post<CloseDialogControlEvent>(DialogType::CompareSave);
    }
};
}

Ref<IPresenter> CompareSaveDialogView::CreatePresenter()
{
    return MakeRef<CompareSaveDialogPresenter>(*this);
}

void CompareSaveDialogView::SetSaves(std::vector<PlayerMetaInfo> saves)
{
    // Widgets are created on demand and then reused, never removed. Two saves followed by an empty
    // list leave "Save1" and "Save2" in place but inactive, ready for the next pair.
    while (_widgets.size() < saves.size())
    {
        _widgets.push_back(Instantiate(_saveMetaInfoWidgetPrefab, {.Parent = _saveMetaInfoWidgetsRoot}));
        _widgets.back()->GetObject().SetName("Save" + std::to_string(_widgets.size()));
    }

    // Reused widgets would otherwise keep their former handler too, and one click would raise the
    // event twice, once with an outdated save.
    _widgetClicks.Clear();
    for (std::size_t i = 0; i < _widgets.size(); ++i)
    {
        _widgets[i]->GetObject().SetActive(i < saves.size());
        if (i >= saves.size())
            continue;
        _widgets[i]->SetContent(saves[i]);
        // The save is captured by value because the parameter is gone by the time of a click.
        _widgetClicks += _widgets[i]->Clicked.Connect([this, save = saves[i]] { MetaInfoClicked.Raise(save); });
    }
}

void CompareSaveDialogView::SetViewState(CompareSaveDialogViewState state)
{
    SwitchState(GetAnimatorDialogWindow().Saver(), _state, state);
}

void CompareSaveDialogView::SetLoadResult(CloudLoadResult loadResult)
{
    _titleTextLabel->SetSourceString(CompareSaveKeyBuilder::BuildTitleKey(loadResult));
    _descriptionTextLabel->SetSourceString(CompareSaveKeyBuilder::BuildDescriptionKey(loadResult));
}

Ref<IPresenter> ConfirmApplySaveDialogView::CreatePresenter()
{
    return MakeRef<ConfirmApplySaveDialogPresenter>(*this);
}

void ConfirmApplySaveDialogView::SetMetaInfoType(PlayerMetaInfoType type)
{
    _titleTextLabel->SetSourceString(ConfirmApplySaveKeyBuilder::BuildTitleKey(type));
    _descriptionTextLabel->SetSourceString(ConfirmApplySaveKeyBuilder::BuildDescriptionKey(type));
}
}
