/*
 * Gives developers a frame counter, key combinations and a panel of options. OnUpdate drives the
 * counter and polls the keys, and the counter's button opens the panel. The panel is rebuilt from
 * DeveloperOptions when it is enabled and whenever a property changes, so its texts are as of the
 * last fill. An option without an action becomes a line of text, one with an action a button.
 */
#include "ui/root/services/DeveloperTools.h"

#include "control/events/TutorialEvents.h"
#include "economy/core/events/GameEventSystem.h"
#include "economy/missions/MissionPack.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/awards/SuitcaseAward.h"
#include "economy/player/items/ItemStorage.h"
#include "platform/base/Describe.h"
#include "platform/base/Log.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/graphics/Label.h"
#include "platform/input/Input.h"
#include "platform/scene/FrameTime.h"
#include "ui/kit/controls/SimpleButton.h"
#include "ui/root/core/UiRoot.h"
#include "world/engine/services/DeveloperOptions.h"

namespace Autoryn::Ui
{
using namespace Economy;
using namespace World;

namespace
{
constexpr double CountSeconds = 0.5;

void LogCanvases()
{
    auto canvases = UiRoot::Instance().GetComponentsInChildren<Canvas>(Search::IncludeInactive);
    // Stable, so that canvases sharing a sorting order stay in the order in which the search found
    // them.
    std::ranges::stable_sort(canvases, {}, [](const Handle<Canvas>& canvas) { return canvas->SortingOrder(); });
    for (const Handle<Canvas>& canvas : canvases)
        Log::Warning("{0} {1}", canvas->GetObject().Name(), canvas->SortingOrder());
}

// The type is a template argument because the table below holds plain function pointers, which
// cannot carry a value.
template <SuitcaseType Type>
void GiveSuitcase()
{
    MakeRef<SuitcaseAward>(Type, VehicleKind::Universal, 0)->ApplyAward();
}

void GivePackAward()
{
    CurrentPlayer().AddAward(
        MakeRef<StoreSuitcasePurchaseAward>(AwardType::MissionPackAward, MissionPack::DefaultFreerideStoreSuitcaseAwardId()));
}

struct Shortcut
{
    Key Modifier;
    Key Pressed;
    void (*Action)();
};

// The lambdas must capture nothing, or they would not convert to the plain pointer in Action.
constexpr Shortcut Shortcuts[] = {
    {Key::LeftAlt, Key::C, &LogCanvases},
    {Key::LeftAlt, Key::E, [] { CurrentPlayer().Inventory()->Add(ItemType::Experience, 5000); }},
    {Key::LeftAlt, Key::Plus, [] { CurrentPlayer().Inventory()->Add(ItemType::Money, 1'000'000'000); }},
    {Key::LeftAlt, Key::Digit1, &GiveSuitcase<SuitcaseType::DailyMission>},
    {Key::LeftAlt, Key::Digit2, &GiveSuitcase<SuitcaseType::PlayerLevelUp>},
    {Key::LeftAlt, Key::Digit3, &GiveSuitcase<SuitcaseType::CampaignMission>},
    {Key::LeftAlt, Key::Digit4, &GiveSuitcase<SuitcaseType::FreerideMission>},
    {Key::LeftAlt, Key::Digit5, &GivePackAward},
    {Key::LeftAlt, Key::Digit6, &GiveSuitcase<SuitcaseType::WheelOfFortune>},
    {Key::LeftCtrl, Key::T, [] { GameEventSystem::Post<Control::ShowMessageTutorialDialogControlEvent>("1<page>2<page>3", ""); }},
};
}

AUTORYN_DESCRIBE(DeveloperPanel, ServiceScreen)
{
    using Self = DeveloperPanel;
    type.Field("RowsRoot", &Self::_rowsRoot)
        .Field("CategoryPrefab", &Self::_categoryPrefab)
        .Field("ValuePrefab", &Self::_valuePrefab)
        .Field("ActionPrefab", &Self::_actionPrefab);
}

AUTORYN_DESCRIBE(DeveloperTools, BaseWidget)
{
    using Self = DeveloperTools;
    type.Field("FpsTextLabel", &Self::_fpsTextLabel).Field("PanelButton", &Self::_panelButton).Field("Panel", &Self::_panel);
}

void DeveloperPanel::OnEnabled()
{
    ServiceScreen::OnEnabled();
    _whileEnabled += DeveloperOptions::Current().PropertyChanged.Connect(this, &DeveloperPanel::Fill);
    Fill();
}

void DeveloperPanel::Fill()
{
    for (const Transform* row : _rowsRoot->Children())
        row->GetObject().Destroy();

    std::vector<DeveloperOption> options = DeveloperOptions::Current().Options();
    // Brings each category together, since a heading is written wherever the category changes;
    // being stable, it keeps the options' own order within one.
    std::ranges::stable_sort(options, {}, &DeveloperOption::Category);
    const Placement inList{.Parent = _rowsRoot};
    std::string category;
    for (const DeveloperOption& option : options)
    {
        // The exchange stores the new category and hands back the one before: categories A, A, B
        // get a heading at the first A and at B. Options with an empty category sort first and get
        // none.
        if (std::exchange(category, option.Category) != option.Category)
            Instantiate(_categoryPrefab, inList)->SetText(category);
        if (!option.Action)
        {
            Instantiate(_valuePrefab, inList)->SetText(option.DisplayName + ": " + option.Value());
            continue;
        }
        const Handle<SimpleButton> button = Instantiate(_actionPrefab, inList);
        button->GetObject().SetName(option.Name);
        button->GetComponentInChildren<Label>()->SetText(option.DisplayName);
        // Not kept in _whileEnabled, as the button goes with its row at the next Fill.
        button->ButtonClicked.Connect(option.Action).Detach();
    }
}

void DeveloperTools::SetTriggerEnabled(bool enabled)
{
    // Without a UI root, or without the tools in it, the request is dropped and not remembered.
    if (const auto tools = UiRoot::Exists() ? UiRoot::Instance().GetComponentInChildren<DeveloperTools>() : nullptr)
        tools->_panelButton->SetActive(enabled);
}

void DeveloperTools::OnEnabled()
{
    BaseWidget::OnEnabled();
    _whileEnabled += _panelButton->ButtonClicked.Connect([this] { _panel->Show(); });
    // Counting starts afresh, so that time spent disabled does not drag down the first rate.
    _lastCountTime = FrameTime::UnscaledNow();
    _frames = FrameTime::Frame();
}

void DeveloperTools::OnUpdate()
{
    CountFrames();
    // There is no early exit: when two combinations match in one frame, both run, in table order.
    for (const Shortcut& shortcut : Shortcuts)
        if (Input::IsHeld(shortcut.Modifier) && Input::WasPressed(shortcut.Pressed))
            shortcut.Action();
}

void DeveloperTools::CountFrames()
{
    const double seconds = FrameTime::UnscaledNow() - _lastCountTime;
    if (seconds <= CountSeconds)
        return;
    // Divides by the time that really passed, not by CountSeconds: 30 frames in 0.6 s give 50.0.
    // The return above keeps the divisor from being zero.
    const double rate = (FrameTime::Frame() - _frames) / seconds;
    _fpsTextLabel->SetText(fmt::format("{:.1f}", rate));
    _fpsTextLabel->SetColor(rate >= 30.0 ? Colors::Green : rate > 10.0 ? Colors::Red : Colors::Yellow);
    _lastCountTime = FrameTime::UnscaledNow();
    _frames = FrameTime::Frame();
}
}
