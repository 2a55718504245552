/*
 * Reads the state of the running game for a playtest: which controls can be pressed, which texts,
 * window and dialog show, and how close an attempt at a mission came to its limits. The control
 * functions go through ControlsWhere, which asks ReachablePoint whether a press would arrive.
 * LimitsWatch needs regular Update calls: it follows the current city's mission events, samples
 * the running attempt, and End turns that into the last report. DescribeGame gathers this and the
 * player's data into Json, and DescribeState adds the controls. The watch alone keeps state
 * between calls; the other functions look anew each time.
 */
#include "../tools/playtest/Observer.h"

#include "control/FsmInfo.h"
#include "control/machine/FiniteStateMachine.h"
#include "economy/city/City.h"
#include "economy/core/GameInfo.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/garage/VehicleComponent.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/garage/VehicleSkin.h"
#include "economy/garage/VehicleUpgradeCategory.h"
#include "economy/missions/IMission.h"
#include "economy/missions/campaign/Campaign.h"
#include "economy/player/Player.h"
#include "economy/player/PlayerDriftInfo.h"
#include "economy/player/items/ItemQuantity.h"
#include "economy/player/tutorials/Tutorial.h"
#include "economy/settings/GameSettings.h"
#include "economy/settings/texts/Localization.h"
#include "platform/base/Log.h"
#include "platform/base/Math.h"
#include "platform/base/Strings.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/CanvasSystem.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/controls/Selectable.h"
#include "platform/canvas/events/PointerRouter.h"
#include "platform/canvas/graphics/Label.h"
#include "platform/input/Screen.h"
#include "platform/scene/Scene.h"
#include "presentation/dialogs/tutorial/TutorialDialogViews.h"
#include "ui/kit/base/WidgetRoles.h"
#include "ui/root/core/UiRoot.h"
#include "ui/root/managers/FadeManager.h"
#include "world/engine/SoundManager.h"
#include "world/missionlogic/LevelLogic.h"
#include "world/missionlogic/Meters.h"
#include "world/missionlogic/Mission.h"
#include "world/vehicles/PlayerVehicle.h"
#include "world/vehicles/Vehicle.h"
#include "world/vehicles/cargo/Cargo.h"
#include "world/vehicles/environment/GraphicsQualityManager.h"

namespace Autoryn::Playtest
{
using namespace Economy;

namespace
{
Ref<Player> ThePlayer()
{
    return PlayerManager::IsInited() ? PlayerManager::Instance().GetPlayer() : nullptr;
}

// A point will do when a raycast there finds an object whose press or click handler is this
// control. The object hit may thus be a different one, but something laid over the control with a
// handler of its own rules the point out. The centre is tried first, then points nearer the edges,
// for controls that are partly covered or off the screen.
std::optional<Vector2> ReachablePoint(const Handle<SceneObject>& control)
{
    const RectTransform* rect = RectTransform::Find(*control);
    if (!rect)
        return std::nullopt;
    const auto corners = rect->WorldCorners();
    for (const Vector2& at : {Vector2(0.5f, 0.5f), Vector2(0.2f, 0.5f), Vector2(0.8f, 0.5f), Vector2(0.5f, 0.1f),
                              Vector2(0.5f, 0.9f), Vector2(0.03f, 0.5f)})
    {
        // Corner 0 is the origin, and corners 3 and 1 span the two axes. With corner 0 at (100,
        // 50), corner 3 at (300, 50) and corner 1 at (100, 90), the position (0.2, 0.5) gives
        // (140, 70).
        const Vector2 point(corners[0] + (corners[3] - corners[0]) * at.x + (corners[1] - corners[0]) * at.y);
        const bool onScreen = point.x >= 0.0f && point.y >= 0.0f && point.x < Screen::Size().x && point.y < Screen::Size().y;
        if (!onScreen)
            continue;
        const Handle<SceneObject> hit = CanvasSystem::Instance().Raycast(point).Target;
        if (PointerRouter::FindHandler<IPointerDownHandler>(hit) == control ||
            PointerRouter::FindHandler<IPointerClickHandler>(hit) == control)
            return point;
    }
    return std::nullopt;
}

std::vector<VisibleControl> ControlsWhere(const std::function<bool(const SceneObject&)>& wanted)
{
    std::vector<VisibleControl> controls;
    for (const Handle<RectTransform>& rect : Scene::Instance().FindComponents<RectTransform>())
    {
        const Handle<SceneObject> object = &rect->GetObject();
        if (wanted(*object) && (object->GetComponent<IPointerDownHandler>() || object->GetComponent<IPointerClickHandler>()))
            if (const std::optional<Vector2> point = ReachablePoint(object))
            {
                // A control that cannot interact is still listed, with its flag false. One without
                // a Selectable has nothing to disable it and counts as able.
                const Handle<Selectable> selectable = object->GetComponent<Selectable>();
                controls.push_back({object->Path(), *point, !selectable || selectable->CanInteract()});
            }
    }
    return controls;
}

// The last step must be the same, and the wanted steps before it must occur in their order, with
// gaps allowed. For Root/Menu/Panel/Play, Menu/Play matches, while Panel/Menu/Play and Menu/Panel
// do not.
bool PathMatches(std::string_view path, std::string_view name)
{
    const std::vector<std::string> steps = Split(path, '/');
    const std::vector<std::string> wanted = Split(name, '/');
    if (wanted.empty() || steps.back() != wanted.back())
        return false;
    size_t found = 0;
    for (const std::string& step : steps)
        if (found < wanted.size() && step == wanted[found])
            ++found;
    return found == wanted.size();
}

/// The mounted upgrade of each kind, and the paint's colour.
Json DescribeLooks(const VehicleSaleInfo& vehicle)
{
    Json looks = Json::MakeObject();
    for (const Ref<VehicleUpgradeCategory>& category : vehicle.UpgrageCategories())
    {
        const Ref<VehicleUpgrade>& upgrade = category->EnabledUpgrade();
        looks.Set(EnumName(category->GetUpgradeType()), upgrade ? upgrade->UpgradeId() : "None");
        if (const auto* skin = As<VehicleSkin>(upgrade.Get()); skin && skin->SelectedColor())
            looks.Set("Color", skin->SelectedColor()->Index());
    }
    return looks;
}

/// The cards collected on the vehicle's own track and on those of its components.
int CountCards(const VehicleSaleInfo& vehicle)
{
    int cards = vehicle.Upgradable().CardsCollected();
    for (const auto& component : vehicle.Components())
        cards += component->Upgradable().CardsCollected();
    return cards;
}

/// The looks won so far: the parts of looks and the colours of paints that are unlocked.
int CountLooksWon(const VehicleSaleInfo& vehicle)
{
    // An unlocked paint with 3 unlocked colours counts 4: one for the paint and one for each
    // colour. Unlocked colours count even if the paint itself is locked.
    int won = 0;
    for (const Ref<VehicleUpgradeCategory>& category : vehicle.UpgrageCategories())
        for (const Ref<VehicleUpgrade>& upgrade : category->Upgrades())
        {
            won += upgrade->IsLocked() ? 0 : 1;
            if (const auto* skin = As<VehicleSkin>(upgrade.Get()))
                won +=
                    static_cast<int>(std::ranges::count_if(skin->Colors(), [](const auto& color) { return !color->IsLocked(); }));
        }
    return won;
}

/// The unlocked parts that have the cards for their next level, whatever the price.
int CountPartsWithCards(const VehicleSaleInfo& vehicle)
{
    return static_cast<int>(std::ranges::count_if(vehicle.Components(), [](const auto& component) {
        return !component->IsLocked() && component->Upgradable().CanUpgrade();
    }));
}

Json DescribeVehicle(const VehicleSaleInfo& vehicle)
{
    // Place, heading and speed come from the vehicle in the world, the rest from the sale info.
    // Without a vehicle in the world they are zeros, which look the same as a car standing at the
    // origin.
    const Handle<World::Vehicle> body = World::CurrentPlayerVehicle();
    const Vector3 position = body ? body->GetTransform().Position() : Vector3();
    return Json::MakeObject({{"id", vehicle.Id()},
                             {"position", Json::MakeArray({position.x, position.y, position.z})},
                             {"heading", body ? body->GetTransform().EulerAngles().y : 0.0f},
                             {"speed", body ? body->CachedDirSpeed() : 0.0f},
                             {"health", vehicle.Health()},
                             {"cards", CountCards(vehicle)},
                             {"parts", CountPartsWithCards(vehicle)},
                             {"won", CountLooksWon(vehicle)},
                             {"looks", DescribeLooks(vehicle)}});
}

/// What the game does with the settings, read where they take effect wherever the game has that part running.
Json DescribeSettings(const GameSettings& settings)
{
    // Either manager may be missing, and then the stored setting stands in. Vibration, steering
    // and throttle are read from the stored settings in both cases.
    const Handle<World::SoundManager> sound = World::SoundManager::Instance();
    const Handle<World::GraphicsQualityManager> quality = World::GraphicsQualityManager::Instance();
    const ControlVehicleSettings& controls = *settings.GetControlVehicleSettings();
    const auto onOff = [](bool on) { return on ? "on" : "off"; }; // Conditions compare words and numbers
    return Json::MakeObject({{"music", onOff(sound ? sound->MusicEnabled() : settings.MusicEnabled())},
                             {"sound", onOff(sound ? sound->SoundEnabled() : settings.SoundEnabled())},
                             {"vibration", onOff(settings.VibroEnabled())},
                             {"quality", quality ? quality->QualityLevel() : settings.GraphicsQuality()},
                             {"language", Localization::Instance().Lang()},
                             {"steering", EnumName(controls.TypeControlWheel())},
                             {"throttle", EnumName(controls.TypeControlThrottle())}});
}
}

std::vector<VisibleControl> VisibleControls()
{
    return ControlsWhere([](const SceneObject&) { return true; });
}

std::vector<VisibleControl> FindControls(std::string_view name)
{
    // Highlight is a reserved name for the controls under the tutorial arrow's button, and gives
    // none when there is no arrow or it is closing. For other names, the test on the object's own
    // name comes first, so that paths are not built and split for objects that cannot match.
    if (name != "Highlight")
        return ControlsWhere(
            [name](const SceneObject& object) { return name.ends_with(object.Name()) && PathMatches(object.Path(), name); });
    const auto arrow = Scene::Instance().FindComponent<Presentation::ButtonClickTutorialDialogView>();
    const auto button = arrow && !arrow->IsClosing() ? As<Component>(arrow->TutorialButton()) : nullptr;
    if (!button)
        return {};
    return ControlsWhere([&](const SceneObject& object) { return object.GetTransform().IsChildOf(button->GetTransform()); });
}

std::optional<VisibleControl> FindControl(std::string_view name)
{
    const std::vector<VisibleControl> controls = FindControls(name);
    return controls.empty() ? std::nullopt : std::optional(controls.front());
}

namespace
{
/// Those of active labels, including the ones that a group has faded out.
std::vector<std::string> ActiveTexts(bool seenOnly)
{
    // A message's slot that waits for the next one is faded out, but still holds the text that it showed last.
    const auto isFadedOut = [](const Label& label) {
        // One enabled group at zero is enough, however many others the label is in. A label that
        // is still fading, at 0.1 say, counts as seen.
        return std::ranges::any_of(label.GetComponentsInParent<CanvasGroup>(),
                                   [](const Handle<CanvasGroup>& group) { return group->IsEnabled() && group->Alpha() <= 0.0f; });
    };
    std::vector<std::string> texts;
    for (const Handle<Label>& label : Scene::Instance().FindComponents<Label>())
        if (label->IsActiveAndEnabled() && !label->Text().empty() && !(seenOnly && isFadedOut(*label)))
            texts.push_back(label->Text());
    return texts;
}
}

std::vector<std::string> VisibleTexts()
{
    return ActiveTexts(true);
}

void CheckTexts()
{
    // Takes an unsigned char because std::isalnum is undefined for negative values, which the
    // bytes of text outside ASCII can be in a plain char.
    const auto isKeyCharacter = [](unsigned char c) { return std::isalnum(c) || c == '.' || c == '_' || c == '&'; };
    // Also those faded out, which are about to be seen or have just been.
    for (const std::string& text : ActiveTexts(false))
    {
        const size_t dot = text.find('.');
        // A key has at least three characters before its first dot, two after it, a letter right
        // behind it, and no spaces. menu.play is one; 3.5 has its dot too early, 1000.50 has a
        // digit behind the dot, and Loading... has another dot there. The length test also keeps
        // text[dot + 1] in range.
        const bool isKey = dot != std::string::npos && dot > 2 && dot + 2 < text.size() &&
                           std::isalpha(static_cast<unsigned char>(text[dot + 1])) && std::ranges::all_of(text, isKeyCharacter);
        const auto has = [&](std::string_view placeholder) { return text.find(placeholder) != std::string::npos; };
        if (isKey || has("#NUM") || has("#TEXT") || has("#ITEM") || has("{0}"))
            Log::Error("The screen shows {}", text);
    }
}

std::string WindowName()
{
    const auto window = Ui::UiRoot::Exists() ? Ui::UiRoot::Instance().CurrentWindowType() : std::nullopt;
    return window ? EnumName(*window) : "None";
}

std::string DialogName()
{
    using namespace Control;
    // The button that skips a tutorial is a dialog too, and would hide the step that it stands beside.
    DialogType top = DialogType::Unknown;
    // Walks from the outermost state machine inwards and lets a later dialog replace an earlier
    // one, so the innermost counts. If only SkipTutorial is nested in a dialog, the outer dialog's
    // name remains. Without a root machine the loop does not run, and the name is None.
    for (const AbstractFiniteStateMachine* fsm = FsmInfo::Instance().RootFsm.Get(); fsm; fsm = fsm->CurrentState().NestedFsm())
        if (const auto* dialog = As<IDialogState>(&fsm->CurrentState());
            dialog && dialog->GetDialogType() != DialogType::SkipTutorial)
            top = dialog->GetDialogType();
    return top == DialogType::Unknown ? "None" : EnumName(top);
}

bool IsAtRest()
{
    const Control::FsmInfo& info = Control::FsmInfo::Instance();
    // IsBuilt must come first, as the rest uses the root machine and the UI.
    return info.IsBuilt() && !info.RootFsm->InTransition() && !Ui::UiRoot::Instance().GetFadeManager().InFade();
}

// Gives the tutorial's type and the path of its arrow's button. The path alone is empty while a
// tutorial runs without an open arrow on a button.
std::pair<std::string, std::string> TutorialFocus()
{
    const Ref<Player> player = ThePlayer();
    if (!player || !player->IsInTutorial())
        return {"None", ""};
    const auto arrow = Scene::Instance().FindComponent<Presentation::ButtonClickTutorialDialogView>();
    const auto button = arrow && !arrow->IsClosing() ? As<Component>(arrow->TutorialButton()) : nullptr;
    return {EnumName(player->ActiveTutorial()->GetTutorialType()), button ? button->GetObject().Path() : ""};
}

bool IsHighlighted(std::string_view name)
{
    const std::string path = TutorialFocus().second;
    // Unlike FindControls with Highlight, this does not ask whether the button can be reached. An
    // empty path is turned away first, since PathMatches compares the path's last step.
    return !path.empty() && PathMatches(path, name);
}

void LimitsWatch::Update()
{
    // After a failed load the manager has no player until the bug-report sheet has closed.
    const Ref<Player> player = ThePlayer();
    const Ref<City> city = player ? player->GetCity() : nullptr;
    // The player, and the city with it, may be replaced or missing between two updates. Follow
    // leaves a running attempt open, until a finish event, the next Begin or Leave ends it.
    if (city.Get() != _city.Get())
        Follow(city);
    if (_running)
        Sample(*_running);
}

void LimitsWatch::Leave()
{
    End("quit");
    Follow(nullptr);
}

void LimitsWatch::Follow(const Ref<City>& city)
{
    // The old connections must go first, or events from a city no longer in use would still
    // arrive. The handlers capture this, so they must not outlive the watch.
    _cityEvents.Clear();
    _city = city;
    if (!city)
        return;
    _cityEvents += city->MissionStarted.Connect([this](const Ref<IMission>& mission) { Begin(mission); });
    _cityEvents +=
        city->MissionFinished.Connect([this](const Ref<IMission>&, bool passed) { End(passed ? "passed" : "failed"); });
}

void LimitsWatch::Begin(const Ref<IMission>& mission)
{
    // An attempt that got no finish event is still open here, and must be reported before _running
    // is replaced. Without one, End does nothing and the last report stays.
    End("left");
    const Ref<VehicleSaleInfo> vehicle = PlayerManager::SelectedVehicleSaleInfo();
    const bool isJob = mission->GetMissionKind() != MissionKind::CampaignMission;
    _running = Attempt{.Mission = isJob ? "job" : mission->Id()};
    if (isJob)
        _running->Job = mission;
    _running->HealthAtStart = _running->Health = vehicle ? vehicle->Health() : 0.0f;
}

void LimitsWatch::End(std::string_view result)
{
    if (!_running)
        return;
    // The report must be made before the reset that drops the attempt. It stays in _last, so the
    // result can still be read after the mission is over.
    _last = Describe(*_running);
    _last.Set("result", result);
    _running.reset();
    Log::Info("Limits: {}", _last.Dump());
}

void LimitsWatch::Sample(Attempt& attempt)
{
    using namespace World;
    // A job is asked for its own time, and only while it is in progress with a finite limit.
    // Campaign missions, and jobs that no longer exist, are read from the Timer.
    if (const Ref<IMission> job = attempt.Job.Lock())
    {
        if (job->GetMissionState() == MissionState::InProgress && !std::isinf(job->TimeLimit()))
            Measure(attempt.Time, true, job->TimeLimit() - job->RemainTime(), job->TimeLimit());
    }
    else
    {
        const Timer& timer = *Timer::Instance();
        Measure(attempt.Time, timer.IsShown(), timer.TimeLimit - timer.TimeLeft, timer.TimeLimit);
    }
    const Odometer& odometer = *Odometer::Instance();
    Measure(attempt.Distance, odometer.IsShown(), odometer.CurrentDistance(), odometer.Distance);

    // The speed is judged only when the limit itself judges it, which hides it in the frame in which it is broken.
    const SpeedLimit& limit = *SpeedLimit::Instance();
    // exchange stores whether the limit shows now and hands back what it was at the last sample.
    // For shown, hidden, hidden the result is true, true, false, so the sample in which a limit
    // hides still counts.
    const bool isJudged = std::exchange(attempt.IsSpeedJudged, limit.IsShown()) || limit.IsShown();
    if (GameInfo::IsInGame() && CurrentPlayerVehicle())
    {
        const float speed = SpeedLimit::PlayerSpeed();
        attempt.TopSpeed = std::max(attempt.TopSpeed, speed);
        const SpeedLimitSettings none;
        // A limit counts only if it is tighter than the default one. The use kept is the one with
        // the smallest gap, which is negative once the limit is broken: 70 at a limit of 80 leaves
        // 10, 45 at a limit of 50 replaces it with 5, and 83 at 80 replaces that with -3.
        if (isJudged && limit.HigherLimit < none.HigherLimit &&
            (!attempt.Higher || limit.HigherLimit - speed < attempt.Higher->Limit - attempt.Higher->Reached))
            attempt.Higher = SpeedLimitUse{.Limit = limit.HigherLimit, .Reached = speed};
        if (isJudged && limit.LowerLimit > none.LowerLimit &&
            (!attempt.Lower || speed - limit.LowerLimit < attempt.Lower->Reached - attempt.Lower->Limit))
            attempt.Lower = SpeedLimitUse{.Limit = limit.LowerLimit, .Reached = speed};
    }

    if (const Ref<VehicleSaleInfo> vehicle = PlayerManager::SelectedVehicleSaleInfo())
        attempt.Health = vehicle->Health();

    // Lives are only ever lost, but the mission may give a piece more of them first.
    const Handle<LevelLogic> logic = LevelLogic::Current();
    if (logic && logic->CurrentMission())
        for (const Handle<Cargo>& cargo : logic->CurrentMission()->GetComponentsInChildren<Cargo>(Search::IncludeInactive))
        {
            // try_emplace records a new piece without counting a loss. Lives of 3, then 5, then 4
            // give one lost, as the rise to 5 only moves the mark from which the next drop is
            // measured.
            const auto [seen, isNew] = attempt.CargoLives.try_emplace(cargo.Identity(), cargo->Lives);
            if (!isNew && cargo->Lives < seen->second)
                attempt.CargoLivesLost += seen->second - cargo->Lives;
            seen->second = cargo->Lives;
        }
}

void LimitsWatch::Measure(std::vector<Stage>& stages, bool isShown, float used, float limit)
{
    // A meter that runs out hides itself, in a frame that still counts. One that is set again starts from nothing.
    Stage* const stage = !stages.empty() && stages.back().IsOpen ? &stages.back() : nullptr;
    // The same limit with a use that has not fallen is the same stage. With a limit of 60, a use
    // of 20 and then 60 as the meter hides give one closed stage with 60 used. A reading of 0
    // after 20 closes the stage at 20 and opens a new one, and so does a changed limit.
    const bool goesOn = stage && stage->Limit == limit && used >= stage->Used;
    if (goesOn)
        stage->Used = used;
    if (stage && (!goesOn || !isShown))
        stage->IsOpen = false;
    // push_back may move the stages and leave the stage pointer dangling, so it has to come last.
    if (isShown && !goesOn)
        stages.push_back({.Used = used, .Limit = limit});
}

Json LimitsWatch::Running() const
{
    // The report of a running attempt has no result entry, which End adds.
    return _running ? Describe(*_running) : Json();
}

Json LimitsWatch::Describe(const Attempt& attempt)
{
    const auto rounded = [](float value) { return Round(static_cast<double>(value), 2); };
    const auto describe = [&](const std::vector<Stage>& stages) {
        Json::Array all;
        for (const Stage& stage : stages)
            all.push_back(Json::MakeObject({{"used", rounded(stage.Used)}, {"limit", stage.Limit}}));
        return Json(std::move(all));
    };
    Json speed = Json::MakeObject({{"top", rounded(attempt.TopSpeed)}});
    // The higher and lower entries are left out when no such limit was judged, so readers must
    // expect them to be missing.
    if (attempt.Higher)
        speed.Set("higher", Json::MakeObject({{"limit", attempt.Higher->Limit}, {"top", rounded(attempt.Higher->Reached)}}));
    if (attempt.Lower)
        speed.Set("lower", Json::MakeObject({{"limit", attempt.Lower->Limit}, {"low", rounded(attempt.Lower->Reached)}}));
    int livesLeft = 0;
    for (const auto& [cargo, lives] : attempt.CargoLives)
        livesLeft += lives;
    return Json::MakeObject({{"mission", attempt.Mission},
                             {"time", describe(attempt.Time)},
                             {"distance", describe(attempt.Distance)},
                             {"speed", std::move(speed)},
                             {"health", Json::MakeObject({{"start", attempt.HealthAtStart}, {"now", attempt.Health}})},
                             {"cargo", Json::MakeObject({{"lost", attempt.CargoLivesLost}, {"left", livesLeft}})}});
}

Json DescribeGame(const LimitsWatch* limits)
{
    Json state = Json::MakeObject({{"window", WindowName()}, {"dialog", DialogName()}});
    // Without a player these entries are left out rather than set to empty values. The window and
    // the dialog are there in any case.
    if (const Ref<Player> player = ThePlayer())
    {
        const Control::FsmInfo& info = Control::FsmInfo::Instance();
        const Ref<IMission> mission = info.IsBuilt() ? info.MissionState->Mission : nullptr;
        state.Set("tutorial", player->IsInTutorial() ? EnumName(player->ActiveTutorial()->GetTutorialType()) : "None");
        state.Set("tutorials",
                  std::ranges::count_if(player->Tutorials(), [](const auto& entry) { return entry.second->IsCompleted(); }));
        // Names the mission as LimitsWatch does: the id for a campaign mission, and job for
        // others.
        state.Set("mission", !mission                                                    ? "None"
                             : mission->GetMissionKind() == MissionKind::CampaignMission ? mission->Id()
                                                                                         : "job");
        state.Set("level", player->GetLevel());
        state.Set("passed",
                  std::ranges::count_if(player->GetCampaign()->Missions(), [](const auto& each) { return each->IsFinished(); }));

        Json items = Json::MakeObject();
        for (const Ref<ItemQuantity>& item : player->Inventory()->GetItems())
            items.Set(EnumName(item->GetItemType()), item->Quantity());
        state.Set("items", std::move(items));
        state.Set("vehicle", DescribeVehicle(*PlayerManager::SelectedVehicleSaleInfo()));
        state.Set("tyres", player->GetPlayerDriftInfo()->TiresHealth());
        if (const Ref<GameSettings> settings = PlayerManager::Settings())
            state.Set("settings", DescribeSettings(*settings));
    }
    if (limits)
    {
        state.Set("limits", limits->Running());
        state.Set("last", limits->Last());
    }
    return state;
}

Json DescribeState(const LimitsWatch* limits)
{
    Json state = DescribeGame(limits);
    Json::Array controls;
    for (const VisibleControl& control : VisibleControls())
    {
        const std::vector<std::string> steps = Split(control.Path, '/');
        // Root/Menu/Panel/Play becomes Menu/Panel/Play, and a path of two steps stays whole. Such
        // a tail can be given to FindControl, since PathMatches does not need the steps before it,
        // though several controls may share one. The span points into steps, which must outlive
        // it.
        const std::span tail = std::span(steps).last(std::min<size_t>(steps.size(), 3));
        controls.emplace_back(fmt::format("{}", fmt::join(tail, "/")));
    }
    state.Set("controls", std::move(controls));
    return state;
}
}
