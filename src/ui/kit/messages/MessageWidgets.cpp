#include "ui/kit/messages/MessageWidgets.h"

#include "economy/city/GameSounds.h"
#include "economy/core/events/MessageEvents.h"
#include "platform/base/Describe.h"
#include "platform/canvas/graphics/Image.h"
#include "platform/scene/FrameTime.h"
#include "ui/kit/base/SpriteManager.h"
#include "ui/kit/base/UiTools.h"
#include "ui/kit/messages/MessageVisualizers.h"
#include <algorithm>
#include <utility>

namespace Autoryn::Ui
{
using namespace Economy;

namespace
{
struct MsgIncome : AbstractMsgIncome
{
    MsgIncome(std::string text, float duration) : Text(std::move(text)), Duration(duration) {}

    std::string Text;
    float Duration; // Seconds
    StatusMessageKind Kind = StatusMessageKind::None;
    bool IsGoodNews = false;
    std::optional<int> HealthPoints; // Of a change of the car's health
    bool IsHealthGain = false;
    bool IsHealthSeriesOver = false; // A change the other way came after it, so that the counter no longer went its way alone
    std::string CharacterName;
    ItemType Item{};
    std::int64_t Quantity = 0;
    bool IsRemark = false;
    bool IsOfTheDrive = false; // A warning about the drive itself, which lies under a dialog with the rest of the driving screen
    std::optional<double> ShownAt; // Unscaled seconds
};

// The longest that a remark about what has just happened waits for its turn, in seconds, and the least time that a message
// which one of them took the place of is given when it comes back.
constexpr double RemarkLateness = 1.0;
constexpr float ResumedMessageSeconds = 1.5f;

struct ProgressBarDeltaMsgIncome : AbstractMsgIncome
{
    ProgressBarDeltaMsgIncome(float start, float end) : StartValue(start), EndValue(end) {}

    /// Takes in a change that touches this one and goes the same way, unless this one is already long.
    bool TryMerge(float start, float end)
    {
        const float low = std::min(StartValue, EndValue);
        const float high = std::max(StartValue, EndValue);
        const bool touches = (low <= start && start <= high) || (low <= end && end <= high);
        if (high - low >= 0.2f || (end - start) * (EndValue - StartValue) <= 0.0f || !touches)
            return false;
        (start < end ? StartValue : EndValue) = std::min({low, start, end});
        (start < end ? EndValue : StartValue) = std::max({high, start, end});
        return true;
    }

    float StartValue;
    float EndValue;
};
}

AUTORYN_REGISTER(MessageWidget, AbstractVisualizerQueueWidget);
AUTORYN_REGISTER(AwardMessageWidget, MessageWidget);
AUTORYN_REGISTER(ProgressBarDeltaMessageWidget, AbstractVisualizerQueueWidget);

AUTORYN_DESCRIBE(WarningMessageWidget, MessageWidget)
{
    type.Field("VehicleHealthVisualizerPrefab", &WarningMessageWidget::_vehicleHealthVisualizerPrefab)
        .Field("VehicleHealthVisualizersRoot", &WarningMessageWidget::_vehicleHealthVisualizersRoot)
        .Field("DriveVisualizersRoot", &WarningMessageWidget::_driveVisualizersRoot);
}

AUTORYN_DESCRIBE(CharacterDialogWindow, AnimatorDialogWindow)
{
    type.Field("CharacterImage", &CharacterDialogWindow::_characterImage);
}

AUTORYN_DESCRIBE(CharacterMessageWidget, MessageWidget)
{
    type.Field("CharacterDialogWindow", &CharacterMessageWidget::_characterDialogWindow);
}

void MessageWidget::AddMessage(std::string text, float duration, StatusMessageKind kind, bool isGoodNews)
{
    const auto message = MakeRef<MsgIncome>(std::move(text), duration);
    message->Kind = kind;
    message->IsGoodNews = isGoodNews;
    _queMsg.push_back(message);
}

void MessageWidget::AddRemark(std::string text, float duration)
{
    const auto remark = MakeRef<MsgIncome>(std::move(text), duration);
    remark->IsRemark = true;
    const double now = FrameTime::UnscaledNow();
    for (const Slot& slot : _slots)
    {
        const VisualizerState state = slot.Visualizer->GetState();
        if (state != VisualizerState::Show && state != VisualizerState::Wait)
            continue;
        slot.Visualizer->SetState(VisualizerState::Hide);
        const auto shown = As<MsgIncome>(slot.Message);
        const double left = shown->ShownAt ? shown->Duration - (now - *shown->ShownAt) : shown->Duration;
        if (!shown->IsRemark && left > 0.5)
        {
            shown->Duration = std::max(static_cast<float>(left), ResumedMessageSeconds);
            shown->ShownAt.reset();
            _queMsg.push_front(shown);
        }
    }
    _queMsg.push_front(remark);
}

void MessageWidget::DropLateRemarks()
{
    const double now = FrameTime::UnscaledNow();
    std::erase_if(_queMsg, [now](const Ref<AbstractMsgIncome>& message) {
        return As<MsgIncome>(message)->IsRemark && now - message->IncomeTime > RemarkLateness;
    });
}

bool MessageWidget::ShowsRemark() const
{
    return std::ranges::any_of(_slots, [](const Slot& slot) {
        const VisualizerState state = slot.Visualizer->GetState();
        return (state == VisualizerState::Show || state == VisualizerState::Wait) && As<MsgIncome>(slot.Message)->IsRemark;
    });
}

void MessageWidget::EndRemark()
{
    for (const Slot& slot : _slots)
        if (const VisualizerState state = slot.Visualizer->GetState();
            (state == VisualizerState::Show || state == VisualizerState::Wait) && As<MsgIncome>(slot.Message)->IsRemark)
            slot.Visualizer->SetState(VisualizerState::Hide);
}

void MessageWidget::RemoveMessage(const std::string& text)
{
    std::erase_if(_queMsg, [&](const Ref<AbstractMsgIncome>& message) { return As<MsgIncome>(message)->Text == text; });
}

void MessageWidget::UpdateVisualizer(const Slot& slot)
{
    AbstractVisualizerQueueWidget::UpdateVisualizer(slot);
    MsgIncome& message = *As<MsgIncome>(slot.Message);
    message.ShownAt = FrameTime::UnscaledNow();
    MessageVisualizerWidget& visualizer = *As<MessageVisualizerWidget>(slot.Visualizer);
    visualizer.SetText(message.Text);
    visualizer.SetDuration(message.Duration);
    visualizer.SetImageSource(message.IsGoodNews ? SpriteManager::GetGoodNewsImage()
                                                 : SpriteManager::GetImageByStatusMessageKind(message.Kind));
}

bool WarningMessageWidget::Init()
{
    if (!MessageWidget::Init())
        return false;
    if (_vehicleHealthVisualizerPrefab)
    {
        Transform& root = _vehicleHealthVisualizersRoot ? *_vehicleHealthVisualizersRoot : GetTransform();
        const Handle<IVisualizer> visualizer = Instantiate(_vehicleHealthVisualizerPrefab, {.Parent = root});
        _vehicleHealthVisualizers.push_back(visualizer);
        _slots.push_back({visualizer});
    }
    // The drive's hints get visualizers of the plain kind, as many, under the dialogs: "The back is out of the box" stood
    // bright over the pause and over "Leave this drive?".
    if (_driveVisualizersRoot)
    {
        const std::size_t plain = _slots.size() - _vehicleHealthVisualizers.size();
        for (std::size_t i = 0; i < plain; ++i)
        {
            const Handle<IVisualizer> visualizer = CreateVisualizer();
            As<Component>(visualizer)->GetTransform().SetParent(*_driveVisualizersRoot, false);
            _driveVisualizers.push_back(visualizer);
            _slots.push_back({visualizer});
        }
    }
    return true;
}

WarningMessageWidget::SlotKind WarningMessageWidget::KindOf(const Slot& slot) const
{
    if (std::ranges::find(_vehicleHealthVisualizers, slot.Visualizer) != _vehicleHealthVisualizers.end())
        return SlotKind::Health;
    if (std::ranges::find(_driveVisualizers, slot.Visualizer) != _driveVisualizers.end())
        return SlotKind::Drive;
    return SlotKind::Plain;
}

WarningMessageWidget::SlotKind WarningMessageWidget::KindOf(const Ref<AbstractMsgIncome>& message) const
{
    const auto warning = As<MsgIncome>(message);
    if (!_vehicleHealthVisualizers.empty() && warning->Kind == StatusMessageKind::VehicleHealth)
        return SlotKind::Health;
    if (!_driveVisualizers.empty() && warning->IsOfTheDrive)
        return SlotKind::Drive;
    return SlotKind::Plain;
}

bool WarningMessageWidget::ShowNext(SlotKind kind)
{
    const auto next =
        std::ranges::find_if(_queMsg, [&](const Ref<AbstractMsgIncome>& message) { return KindOf(message) == kind; });
    if (next == _queMsg.end())
        return false;
    for (Slot& slot : _slots)
        if (slot.Visualizer->GetState() == VisualizerState::Idle && KindOf(slot) == kind)
        {
            slot.Message = *next;
            _queMsg.erase(next);
            UpdateVisualizer(slot);
            slot.Visualizer->SetState(VisualizerState::Show);
            return true;
        }
    return false;
}

bool WarningMessageWidget::ShowNextMessage()
{
    // Each kind has its own visualizers, so a knock never waits for a hint's place, nor a refusal for a knock's.
    bool shown = false;
    for (const SlotKind kind : {SlotKind::Health, SlotKind::Drive, SlotKind::Plain})
        shown = ShowNext(kind) || shown;
    return shown;
}

bool WarningMessageWidget::ShowHealthChange()
{
    return ShowNext(SlotKind::Health);
}

void WarningMessageWidget::AddDriveWarning(std::string text, float duration)
{
    const auto message = MakeRef<MsgIncome>(std::move(text), duration);
    message->IsOfTheDrive = true;
    _queMsg.push_back(message);
}

void WarningMessageWidget::RemoveMessage(const std::string& text)
{
    MessageWidget::RemoveMessage(text);
    for (const Slot& slot : _slots)
        if (As<MessageVisualizerWidget>(slot.Visualizer)->GetText() == text)
            slot.Visualizer->SetState(VisualizerState::Idle);
}

// A notice of the car's health says what the counter has lost (or gained) while the notice has been on the screen: a change
// joins one that is waiting, up or still fading, and the sum takes its place, so that knocks a second or two apart, as a car
// pinned against a palm takes them, do not read -1 while the counter has lost ten. A notice that had begun to fade and then
// made way for one of the new knock alone read -3 while the counter went 174 -> 164. A change the other way, which the
// counter nets, sends a notice still up off the screen, so that it never reads a loss while the counter climbs.
void WarningMessageWidget::AddHealthChange(int points, bool isGain, float duration)
{
    const auto isAlike = [isGain](const Ref<AbstractMsgIncome>& message) {
        const auto change = As<MsgIncome>(message);
        return change && change->HealthPoints && change->IsHealthGain == isGain && !change->IsHealthSeriesOver;
    };
    const auto isTheOtherWay = [isGain](const Ref<AbstractMsgIncome>& message) {
        const auto change = As<MsgIncome>(message);
        return change && change->HealthPoints && change->IsHealthGain != isGain;
    };
    for (const Slot& slot : _slots)
        if (slot.Message && isTheOtherWay(slot.Message))
        {
            As<MsgIncome>(slot.Message)->IsHealthSeriesOver = true;
            if (slot.Visualizer->GetState() != VisualizerState::Idle)
                slot.Visualizer->SetState(VisualizerState::Idle);
        }
    for (const Ref<AbstractMsgIncome>& waiting : _queMsg)
        if (isTheOtherWay(waiting))
            As<MsgIncome>(waiting)->IsHealthSeriesOver = true;

    int total = points;
    for (const Slot& slot : _slots)
    {
        if (!slot.Message || !isAlike(slot.Message) || slot.Visualizer->GetState() == VisualizerState::Idle)
            continue;
        total += *As<MsgIncome>(slot.Message)->HealthPoints;
        slot.Visualizer->SetState(VisualizerState::Idle);
    }
    std::erase_if(_queMsg, [&](const Ref<AbstractMsgIncome>& message) {
        if (!isAlike(message))
            return false;
        total += *As<MsgIncome>(message)->HealthPoints;
        return true;
    });
    const auto message = MakeRef<MsgIncome>(WarningMessageEvent::HealthChangeText(total, isGain), duration);
    message->Kind = StatusMessageKind::VehicleHealth;
    message->HealthPoints = total;
    message->IsHealthGain = isGain;
    _queMsg.push_back(message);
}

void WarningMessageWidget::UpdateVisualizer(const Slot& slot)
{
    MessageWidget::UpdateVisualizer(slot);
    if (const MsgIncome& message = *As<MsgIncome>(slot.Message);
        message.Kind != StatusMessageKind::VehicleHealth && !message.IsGoodNews)
        GameSounds::Play("Denied");
}

void CharacterDialogWindow::SetCharacterName(std::string_view name)
{
    _characterImage->SetSprite(SpriteManager::GetCharacterBrif(name, "teacher"));
}

void CharacterMessageWidget::AddMessage(std::string text, float duration, std::string characterName)
{
    const auto message = MakeRef<MsgIncome>(std::move(text), duration);
    message->CharacterName = std::move(characterName);
    _queMsg.push_back(message);
}

void CharacterMessageWidget::RemoveMessage(const std::string& text)
{
    const bool waited = HasMessage();
    MessageWidget::RemoveMessage(text);
    for (const Slot& slot : _slots)
        if (const VisualizerState state = slot.Visualizer->GetState();
            (state == VisualizerState::Show || state == VisualizerState::Wait) &&
            As<MessageVisualizerWidget>(slot.Visualizer)->GetText() == text)
            slot.Visualizer->SetState(VisualizerState::Hide);
    // The window stays up while a line goes if another waits to be said; when that one is taken back before it is said,
    // nothing is left to fill the window, and it goes too, as it stood empty until the next line came.
    if (waited && !HasMessage() && !HasActiveVisualizer())
        _windowEmptied = true;
}

void CharacterMessageWidget::OnAfterFrame()
{
    // A line taken back is often followed by the next one within the same frame; the window goes only if the frame ends
    // with nothing to say. Shut and opened again at once, it played its fade-out and stayed empty under the new line.
    if (std::exchange(_windowEmptied, false) && !HasMessage() && !HasActiveVisualizer())
        _characterDialogWindow->HideDialog();
}

bool CharacterMessageWidget::Init()
{
    if (!MessageWidget::Init())
        return false;
    for (const Slot& slot : _slots)
        _visualizerConnections += slot.Visualizer->StateChanged.Connect([this, &slot] { OnVisualizerStateChanged(slot); });
    return true;
}

void CharacterMessageWidget::HideAll()
{
    MessageWidget::HideAll();
    _windowEmptied = false;
    _characterDialogWindow->HideDialog();
    UiTools::SetActive(_characterDialogWindow, false);
}

void CharacterMessageWidget::SetFlipControlEnabledChanged(bool flipped)
{
    UiTools::ForEachComponentInChildren<IFlipableWidget>(*_characterDialogWindow,
                                                         [&](IFlipableWidget& widget) { widget.SetFlipHorizontal(flipped); });
}

void CharacterMessageWidget::OnVisualizerStateChanged(const Slot& slot)
{
    if (slot.Visualizer->GetState() == VisualizerState::Show)
    {
        // Two lines drawn in one bubble, one fading in over the other, read as neither.
        for (const Slot& other : _slots)
            if (&other != &slot && other.Visualizer->GetState() == VisualizerState::Hide)
                other.Visualizer->SetState(VisualizerState::Idle);
        if (!_lastMessageShowTime || FrameTime::UnscaledNow() - *_lastMessageShowTime > 2.0)
        {
            _lastMessageShowTime = FrameTime::UnscaledNow();
            GameSounds::Play("Sms1");
        }
        _characterDialogWindow->SetCharacterName(As<MsgIncome>(slot.Message)->CharacterName);
        _characterDialogWindow->ShowDialog();
    }
    else if (slot.Visualizer->GetState() == VisualizerState::Hide && !HasMessage() && !HasActiveVisualizer())
        _windowEmptied = true;
}

void AwardMessageWidget::AddMessage(float duration, ItemType itemType, std::int64_t quantity)
{
    const auto message = MakeRef<MsgIncome>("", duration);
    message->Item = itemType;
    message->Quantity = quantity;
    _queMsg.push_back(message);
}

void AwardMessageWidget::UpdateVisualizer(const Slot& slot)
{
    MessageWidget::UpdateVisualizer(slot);
    const MsgIncome& message = *As<MsgIncome>(slot.Message);
    AwardMessageVisualizerWidget& visualizer = *As<AwardMessageVisualizerWidget>(slot.Visualizer);
    visualizer.SetItemType(message.Item);
    visualizer.SetQuantity(message.Quantity);
}

void ProgressBarDeltaMessageWidget::AddMessage(float start, float end)
{
    if (HasMessage() && As<ProgressBarDeltaMsgIncome>(_queMsg.front())->TryMerge(start, end))
        return;
    const auto shown = std::find_if(_slots.rbegin(), _slots.rend(), [](const Slot& slot) {
        return slot.Visualizer->GetState() == VisualizerState::Show || slot.Visualizer->GetState() == VisualizerState::Wait;
    });
    if (shown != _slots.rend() && As<ProgressBarDeltaMsgIncome>(shown->Message)->TryMerge(start, end))
        UpdateVisualizer(*shown);
    else
        _queMsg.push_back(MakeRef<ProgressBarDeltaMsgIncome>(start, end));
}

void ProgressBarDeltaMessageWidget::UpdateVisualizer(const Slot& slot)
{
    AbstractVisualizerQueueWidget::UpdateVisualizer(slot);
    const ProgressBarDeltaMsgIncome& message = *As<ProgressBarDeltaMsgIncome>(slot.Message);
    As<ProgressBarDeltaVisualizerWidget>(slot.Visualizer)->SetRange(message.StartValue, message.EndValue);
}
}
