#pragma once

#include "economy/player/awards/AwardType.h"
#include "platform/base/Color.h"
#include "presentation/runtime/LayerNames.h"
#include "ui/kit/views/AbstractDialogView.h"
#include <map>

namespace Autoryn
{
class TextureImage;
}

namespace Autoryn::Core
{
class ICommandData;
}

namespace Autoryn::World
{
class OpenableBox;
}

namespace Autoryn::Ui
{
class LocalizedText;
class SimpleButton;
class SuitcaseCardWidget;
}

namespace Autoryn::Presentation
{
class AbstractCardButtonView;

/// Lays a suitcase's cards out in slots. The first layer of its animator leads through the opening, and rests in "Select"
/// while a free pick is left and in "WaitHide" afterwards. A dialog with a box shows the suitcase as that box while it opens:
/// the opening waits in "Open" for the trigger "BoxOpened", which the box gives once its lid is up.
class AbstractSuitcaseDialogView : public AbstractDialogView, public ICanProcessAndroidBackButtonView
{
public:
    AUTORYN_REFLECTED(AbstractSuitcaseDialogView);

    using CardView = Handle<AbstractCardButtonView>;
    using CardViews = std::vector<CardView>;
    /// Whether each card may be picked.
    using CardAnswers = std::vector<std::pair<CardView, Ref<ICommandData>>>;

    IButton& CloseButton() const;
    virtual void SetSuitcaseType(AwardType awardType, SuitcaseType suitcaseType);
    virtual void SetCardViews(const CardViews& views);
    virtual void SetCanApplyCards(const CardAnswers& answers);
    void SetCanClose(const Ref<ICommandData>& data);
    /// The box, and the backs of the cards, take the colour of the store's suitcase of that id; one that has none keeps the
    /// template's.
    void SetPurchaseId(const std::string& id);
    /// What the box's label says.
    void SetBoxText(std::string text);
    /// Empty in a dialog without one.
    const Handle<World::OpenableBox>& Box() const { return _box; }

    /// Without the sound of a question.
    void ShowDialog() override { GetDialogWindow().ShowDialog(); }

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

    static bool IsApplied(const Ref<ICommandData>& answer);

    bool IsInState(const std::string& name) const;
    /// Whether the opening is over.
    virtual bool IsInSelectOrWaitHide() const { return IsInState("Select") || IsInState("WaitHide"); }
    virtual void UpdateCardWidgets();
    void PutIntoSlot(const CardView& view, SuitcaseCardWidget& slot) const;
    /// The animation calls it. Opens the box, or at once lets the opening go on without one.
    virtual void DoOpenSuitcaseStart();
    /// Turns the backs of all its cards to the suitcase's.
    virtual void DressCardBacks() const;
    void DressCardBacks(const CardViews& views) const;

    Handle<LocalizedText> _descriptionLabel;
    Handle<Transform> _cardsRoot;
    Handle<SuitcaseCardWidget> _cardWidgetPrefab;
    CardViews _cardViews; // In the order on the screen
    CardAnswers _canApplyCardsCommandData;

private:
    void DoShowCardsStart();
    void OnBoxOpened();

    Handle<LocalizedText> _titleLabel;
    Handle<SimpleButton> _closeButton;
    Handle<World::OpenableBox> _boxPrefab;
    Handle<TextureImage> _boxImage;
    Vector3 _boxPosition{0.0f, -3000.0f, 0.0f};                 // Metres: below the town and the vehicles' previews
    std::map<std::string, Color, std::less<>> _boxCoats;        // By the id of the store's suitcase
    std::map<std::string, std::string, std::less<>> _cardBacks; // Sprites, by the same id
    std::string _cardBack;                                      // This suitcase's, or none for the cards' own

    Handle<World::OpenableBox> _box;
    Connection _boxOpened;
    bool _isBoxOpen = false; // Once the lid is up the box is no longer shown, nor filmed
};
}
