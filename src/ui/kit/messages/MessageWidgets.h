#pragma once

#include "economy/config/WorldRecords.h"
#include "economy/player/items/ItemType.h"
#include "ui/kit/messages/VisualizerQueue.h"
#include "ui/kit/views/DialogWindow.h"

namespace Autoryn
{
class Image;
}

namespace Autoryn::Ui
{
/// A queue of texts, shown by `MessageVisualizerWidget`s.
class MessageWidget : public AbstractVisualizerQueueWidget
{
public:
    /// A message of good news has the icon of one, whatever queue it is in.
    void AddMessage(std::string text, float duration, Economy::StatusMessageKind kind = Economy::StatusMessageKind::None,
                    bool isGoodNews = false);
    /// A remark about what has just happened, such as a green light crossed. It goes before the messages that wait, and
    /// takes the place of one on the screen, which comes back for the rest of its time once the remark has gone.
    void AddRemark(std::string text, float duration);
    /// Drops the remarks that have waited too long to start: said later, they would seem to be about something else.
    void DropLateRemarks();
    bool ShowsRemark() const;
    /// Takes a remark off the screen, for a line that must not wait for it.
    void EndRemark();
    /// Drops the waiting copies of the text.
    virtual void RemoveMessage(const std::string& text);

protected:
    void UpdateVisualizer(const Slot& slot) override;
};

/// Warnings show side by side, as far as the visualizers go, and hold nothing back. Knocks and mends of the vehicle, and the
/// drive's own hints, may have visualizers of their own, which belong to the driving screen and so lie under a dialog.
class WarningMessageWidget final : public MessageWidget
{
public:
    AUTORYN_REFLECTED(WarningMessageWidget);

    bool Init() override;
    bool HasActiveVisualizer() const override { return false; }
    /// Each kind of warning, oldest first, to a free visualizer of its kind.
    bool ShowNextMessage() override;
    /// Only a change of the car's health, which never waits behind other messages: its figure is read against the counter.
    bool ShowHealthChange();
    /// Also takes the text off the screen.
    void RemoveMessage(const std::string& text) override;
    /// A warning about the drive itself, such as how the car stands in its box.
    void AddDriveWarning(std::string text, float duration);
    /// A change of the car's health in points. One that comes while another of the same sign is on the screen, fading or
    /// waiting, takes its place with their sum, so that the figure is what the health has lost since the first knock. One
    /// the other way sends the other off the screen at once.
    void AddHealthChange(int points, bool isGain, float duration);

private:
    enum class SlotKind
    {
        Plain,
        Health,
        Drive
    };
    SlotKind KindOf(const Slot& slot) const;
    SlotKind KindOf(const Ref<AbstractMsgIncome>& message) const;
    bool ShowNext(SlotKind kind);
    void UpdateVisualizer(const Slot& slot) override;

    Handle<AbstractVisualizerWidget> _vehicleHealthVisualizerPrefab; // None: every warning has the same visualizers
    Handle<Transform> _vehicleHealthVisualizersRoot;
    Handle<Transform> _driveVisualizersRoot; // None: the drive's warnings share the others' visualizers
    std::vector<Handle<IVisualizer>> _vehicleHealthVisualizers;
    std::vector<Handle<IVisualizer>> _driveVisualizers;
};

/// A window with the portrait of whoever speaks.
class CharacterDialogWindow final : public AnimatorDialogWindow
{
public:
    AUTORYN_REFLECTED(CharacterDialogWindow);
    void SetCharacterName(std::string_view name);

private:
    Handle<Image> _characterImage;
};

/// What a character says, one line at a time: a line that starts takes the place of one still fading out. The window
/// stays up through a run of messages.
class CharacterMessageWidget final : public MessageWidget
{
public:
    AUTORYN_REFLECTED(CharacterMessageWidget);

    void AddMessage(std::string text, float duration, std::string characterName);
    /// Also ends the remark while it is shown.
    void RemoveMessage(const std::string& text) override;
    bool Init() override;
    void HideAll() override;
    void SetFlipControlEnabledChanged(bool flipped);

private:
    void OnAfterFrame() override;
    void OnVisualizerStateChanged(const Slot& slot);

    Handle<CharacterDialogWindow> _characterDialogWindow;
    bool _windowEmptied = false;                // The last line went with nothing after it; the window goes at the frame's end
    std::optional<double> _lastMessageShowTime; // When the sound last played, in unscaled seconds
    Connections _visualizerConnections;
};

/// A queue of items, shown by `AwardMessageVisualizerWidget`s.
class AwardMessageWidget final : public MessageWidget
{
public:
    void AddMessage(float duration, Economy::ItemType itemType, std::int64_t quantity);

private:
    void UpdateVisualizer(const Slot& slot) override;
};

/// Marks over a bar. Small changes that follow each other in one direction grow one mark.
class ProgressBarDeltaMessageWidget final : public AbstractVisualizerQueueWidget
{
public:
    /// The bar's old and new value.
    void AddMessage(float start, float end);
    bool HasActiveVisualizer() const override { return false; }

private:
    void UpdateVisualizer(const Slot& slot) override;
};
}
