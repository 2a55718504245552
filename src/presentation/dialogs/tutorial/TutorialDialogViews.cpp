/*
 * Drives the tutorial dialogs: a character's paged speech, a hole and an arrow over a target, an
 * arrow at a button, and a button that completes the tutorial. The paged ones take their presenter
 * from a common base, which turns pages up to the last and then closes. The speech looks on each
 * update for another dialog on the screen: if there is one it moves out of the way, and if not it
 * keeps the pack the tutorial leads to in sight on the map. The arrows take their place and angle
 * from an `ITooltipTutorialTarget`.
 */
#include "presentation/dialogs/tutorial/TutorialDialogViews.h"

#include "core/geometry/Conversions.h"
#include "economy/missions/IMissionPack.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/tutorials/MissionTutorials.h"
#include "platform/base/Describe.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/graphics/Image.h"
#include "platform/canvas/layout/UprightPlace.h"
#include "platform/input/Screen.h"
#include "presentation/garage/ClearOfGarageCar.h"
#include "presentation/markers/WorldMapMarkerViews.h"
#include "ui/kit/base/AnimatorStateSaver.h"
#include "ui/kit/base/SpriteManager.h"
#include "ui/kit/base/UiTools.h"
#include "ui/kit/views/ViewFactory.h"
#include "ui/kit/widgets/TextWidgets.h"
#include "ui/root/core/UiRoot.h"
#include "ui/root/maps/ClearOfGoals.h"
#include "ui/root/maps/WorldMapWidget.h"

namespace Autoryn::Presentation
{
AUTORYN_DESCRIBE(AbstractTutorialDialogView, AbstractDialogView)
{
    type.Field("NextButton", &AbstractTutorialDialogView::_nextButton);
}

AUTORYN_DESCRIBE(MessageTutorialDialogView, AbstractTutorialDialogView)
{
    type.Field("CharacterImage", &MessageTutorialDialogView::_characterImage)
        .Field("TextLabel", &MessageTutorialDialogView::_textLabel)
        .Field("DroppedParts", &MessageTutorialDialogView::_droppedParts)
        .Field("OverDialogDrop", &MessageTutorialDialogView::_overDialogDrop)
        .Field("Speech", &MessageTutorialDialogView::_speech)
        .Field("OverDialogPlace", &MessageTutorialDialogView::_overDialogPlace);
}

AUTORYN_DESCRIBE(FadeTutorialDialogView, AbstractTutorialDialogView)
{
    using Self = FadeTutorialDialogView;
    type.Field("Hole", &Self::_hole)
        .Field("ArrowTransform", &Self::_arrowTransform)
        .Field("TextLabel", &Self::_textLabel)
        .Method("OnTextHided", &Self::OnTextHided);
}

AUTORYN_DESCRIBE(ButtonClickTutorialDialogView, AbstractDialogView)
{
    type.Field("TutorialArrowRoot", &ButtonClickTutorialDialogView::_tutorialArrowRoot);
}

AUTORYN_DESCRIBE(SkipTutorialDialogView, AbstractDialogView)
{
    type.Field("CompleteTutorialButton", &SkipTutorialDialogView::_completeTutorialButton);
}

namespace
{
constexpr float HoleMargin = 20.0f; // Canvas units, both sides together

class TutorialDialogPresenter final : public BackKeyDialogPresenter<Player, AbstractTutorialDialogView>
{
    using BackKeyDialogPresenter::BackKeyDialogPresenter;

    void SubscribeEvents() override
    {
        ListenWithBackKey(View().NextButton(), [this] {
            // With three pages, clicks on pages 0 and 1 turn the page and a click on page 2
            // closes, as 3 < 3 fails. A dialog without pages closes on the first click.
            if (View().GetSelectedPage() + 1 < View().GetPageCount())
                View().NextPage();
            else
                Close();
        });
    }
};

class SkipTutorialDialogPresenter final : public AbstractDialogPresenter<Player, SkipTutorialDialogView>
{
    using AbstractPresenter::AbstractPresenter;

    void SubscribeEvents() override
    {
        // Only posts the event; hiding this dialog is not done here.
        Listen(View().CompleteTutorialButton().ButtonClicked, [] { Post<CompleteTutorialControlEvent>(); });
    }
};

/// The pack that the running tutorial leads the player to on the map, if it leads to one.
Ref<IMissionPack> PackLedTo()
{
    // Each kind of tutorial that leads to a pack is tried in turn and asked for its own choice.
    // For the other kinds the result is null, which the caller takes as nothing to keep in sight.
    const Ref<Tutorial> tutorial = CurrentPlayer().ActiveTutorial();
    if (const auto buy = As<BuyVehicleTutorial>(tutorial))
        return buy->SelectMissionPack();
    if (const auto challenge = As<ChallengeAvailableTutorial>(tutorial))
        return challenge->SelectMissionPack();
    if (const auto back = As<ChallengeFinishTutorial>(tutorial))
        return back->SelectMissionPack();
    if (const auto map = As<MapTutorial>(tutorial))
        return map->SelectMissionPack();
    return nullptr;
}

void PointAt(Transform& arrow, const ITooltipTutorialTarget& target)
{
    arrow.SetPosition(target.GetArrowPosition());
    arrow.SetRotation(FromEuler({0.0f, 0.0f, target.GetArrowAngle()}));
}
}

Ref<IPresenter> AbstractTutorialDialogView::CreatePresenter()
{
    return MakeRef<TutorialDialogPresenter>(*this);
}

void MessageTutorialDialogView::SetTextKey(const std::string& key)
{
    // Setting the same key again must not throw the reader back to the first page, as a new key
    // does below.
    if (key == _textLabel->SourceString())
        return;
    _textLabel->SetSourceString(key);
    _textLabel->SetPageToDisplay(0, true);
}

void MessageTutorialDialogView::SetCharacterName(const std::string& characterName)
{
    _characterImage->SetSprite(SpriteManager::GetCharacterBrif(characterName, "teacher"));
}

void MessageTutorialDialogView::NextPage()
{
    _textLabel->NextPage();
}

void MessageTutorialDialogView::PreviousPage()
{
    _textLabel->PreviousPage();
}

int MessageTutorialDialogView::GetSelectedPage() const
{
    return _textLabel->GetSelectedPage();
}

int MessageTutorialDialogView::GetPageCount() const
{
    return _textLabel->GetPageCount();
}

void MessageTutorialDialogView::OnUpdate()
{
    Saver().SetBool("ShowNextButton", !_textLabel->IsTurning());
    // Comes before the test of `_isOverDialog`, which it updates; the other way round the map
    // would be moved by the answer of the previous update.
    SetIsOverDialog(IsOverDialog());
    if (!_isOverDialog)
        KeepPackInSight();
}

void MessageTutorialDialogView::KeepPackInSight() const
{
    // Where the map happened to stand, the speech that announced new missions lay over the pin of their pack.
    const Ref<IMissionPack> pack = PackLedTo();
    // The pack may have no marker, or one on a map that is not showing now; in both cases there is
    // nothing to move.
    const auto marker = pack && _speech ? ViewFactory::GetView<MissionPackWorldMapMarkerView>(pack) : nullptr;
    if (!marker || !marker->GetObject().IsActiveInHierarchy())
        return;
    if (const auto map = As<WorldMapWidget>(marker->MapMarkerWidget()->Parent()))
        map->KeepClear(marker->ShownArea(), UiTools::GetWorldRect(*_speech));
}

// Searches from the root of the hierarchy, so it meets this dialog too and has to leave out the
// tutorial's own, or the speech would count as lying over itself. The skip and button dialogs are
// named apart because they do not derive from `AbstractTutorialDialogView`.
bool MessageTutorialDialogView::IsOverDialog() const
{
    for (const Handle<AbstractDialogView>& dialog : GetTransform().Root().GetComponentsInChildren<AbstractDialogView>())
        if (!Is<AbstractTutorialDialogView>(dialog) && !Is<SkipTutorialDialogView>(dialog) &&
            !Is<ButtonClickTutorialDialogView>(dialog) && dialog->Visible())
            return true;
    return false;
}

void MessageTutorialDialogView::SetIsOverDialog(bool isOverDialog)
{
    const bool upright = UprightPlace::IsUpright(Screen::Size());
    // Over a dialog the speech either moves to the place set for it, which takes such a place and
    // a screen that is not upright, or its parts drop. The two exclude each other.
    const bool place = isOverDialog && _speech && !_overDialogPlace.empty() && !upright;
    // Called on each update, so it returns unless something changed. The place is compared as
    // well, because a turn of the screen can change it while the dialog stays: from across to
    // upright, the speech goes back to its own place and then drops.
    if (std::exchange(_isOverDialog, isOverDialog) == isOverDialog && place == _isPlaced)
        return;
    // A dialog hides the town and the garage's car, and what he would step aside for with them; under its buttons he has no
    // room to do so. He goes there from his own place, and back to it before he looks out for them again.
    const auto stepAside = [this](bool enabled) {
        for (const Handle<Ui::ClearOfGoals>& aside : GetComponentsInChildren<Ui::ClearOfGoals>())
            aside->SetEnabled(enabled);
        for (const Handle<ClearOfGarageCar>& aside : GetComponentsInChildren<ClearOfGarageCar>())
            aside->SetEnabled(enabled);
    };
    if (isOverDialog)
        stepAside(false);
    if (place != _isPlaced)
    {
        // What moves the speech as the screen turns keeps still while it stands under the buttons: left to it, a turn of the
        // screen took it back over the dialog, and then kept the strip, or the upright place, as its place across. It is
        // brought up to the screen's present shape first, so that the place kept as his own is the one across.
        const Handle<UprightPlace> turning = _speech->GetComponent<UprightPlace>();
        if (place && turning)
        {
            turning->SetPlace(turning->Place());
            turning->SetEnabled(false);
        }
        // Reached only on the way in, so the place under the buttons is never stored as the
        // speech's own.
        if (place)
            _speechHome = _speech->Place();
        _speech->SetPlace(place ? _overDialogPlace : _speechHome);
        // Enabled only after the speech is back, so that it takes over from the speech's own
        // place.
        if (!place && turning)
            turning->SetEnabled(true);
        _isPlaced = place;
    }
    Drop(isOverDialog && !place);
    if (!isOverDialog)
        stepAside(true);
}

// Moves the parts by a difference, so it must run once for each change, or every update would push
// them further. With a drop of 50, a part at 10 goes to -40 and later back to 10.
void MessageTutorialDialogView::Drop(bool down)
{
    if (std::exchange(_isDropped, down) == down)
        return;
    const float drop = down ? -_overDialogDrop : _overDialogDrop;
    for (const Handle<RectTransform>& part : _droppedParts)
        part->SetAnchoredPosition(part->AnchoredPosition() + Vector2(0.0f, drop));
}

void FadeTutorialDialogView::SetText(std::vector<FadeTutorialPage> pages)
{
    _pages = std::move(pages);
    _nextPageIndex = 0;
    // Called directly, so the first page appears without the "ChangeText" trigger. An empty list
    // of pages leaves the label as it was.
    OnTextHided();
}

// Only notes the page and sets the trigger; the text is swapped when `OnTextHided` runs. Without
// an animator window that is ready, the request is dropped and the page stays.
void FadeTutorialDialogView::TurnTo(int pageIndex)
{
    const auto* window = As<AnimatorDialogWindow>(&GetDialogWindow());
    if (!window || !window->Saver().IsInitialized())
        return;
    _nextPageIndex = pageIndex;
    window->Saver().SetTrigger("ChangeText");
}

void FadeTutorialDialogView::OnTextHided()
{
    // `TurnTo` takes any index, so the range is checked here: with three pages, -1 and 3 change
    // nothing.
    if (_nextPageIndex < 0 || _nextPageIndex >= GetPageCount())
        return;
    _pageIndex = _nextPageIndex;
    const FadeTutorialPage& page = _pages[static_cast<std::size_t>(_pageIndex)];
    // The parameters go in before the source string that uses them.
    for (const auto& [key, value] : page.TextParameters)
        _textLabel->AddParameter(key, value);
    _textLabel->SetSourceString(page.TextKey);
    FollowTarget();
}

// The size of the hole depends on the world scale, which a new parent can change.
void FadeTutorialDialogView::OnParentChanged()
{
    AbstractTutorialDialogView::OnParentChanged();
    FollowTarget();
}

void FadeTutorialDialogView::FollowTarget()
{
    // Keeps the index below within the list: without pages, even index 0 stops here.
    if (_pageIndex >= GetPageCount())
        return;
    const Handle<ITooltipTutorialTarget>& target = _pages[static_cast<std::size_t>(_pageIndex)].TooltipTutorialTarget;
    if (!target)
        return;

    PointAt(*_arrowTransform, *target);
    _arrowTransform->SetLocalScale(target->GetArrowScale());

    const Core::Rect2g visible = target->GetVisibleRect2g();
    // The visible size is divided by the world scale to get canvas units, then the margin is
    // added. At a scale of 2, an area of 200 by 100 gives 100 by 50 and a hole of 120 by 70, which
    // leaves 10 on each side.
    _hole->SetSize(Core::ToVector2(visible.Size()) / Vector2(GetTransform().WorldScale()) + HoleMargin);
    _hole->GetTransform().SetPosition(Vector3(Core::ToVector2(visible.Center()), 0.0f));
}

Ref<IPresenter> ButtonClickTutorialDialogView::CreatePresenter()
{
    return MakeRef<AbstractDialogPresenter<Player, ButtonClickTutorialDialogView>>(*this);
}

// A null button clears the target, and the arrow then stays where it last pointed.
void ButtonClickTutorialDialogView::SetTutorialButton(const Handle<IButton>& button)
{
    _tutorialButton = button;
    _tooltipTutorialTarget = button ? button->GetTooltipTutorialTarget() : nullptr;
    FollowTarget();
}

void ButtonClickTutorialDialogView::FollowTarget()
{
    if (_tooltipTutorialTarget)
        PointAt(*_tutorialArrowRoot, *_tooltipTutorialTarget);
}

Ref<IPresenter> SkipTutorialDialogView::CreatePresenter()
{
    return MakeRef<SkipTutorialDialogPresenter>(*this);
}

void SkipTutorialDialogView::OnUpdate()
{
    // `Exists` is tested first, so `Instance` is not asked for while there is no root; the flag is
    // then false.
    Saver().SetBool("IsDriving", UiRoot::Exists() && UiRoot::Instance().CurrentWindowType() == Control::WindowType::HudMenu);
}
}
