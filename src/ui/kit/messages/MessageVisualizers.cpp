#include "ui/kit/messages/MessageVisualizers.h"

#include "economy/city/GameSounds.h"
#include "economy/player/items/ItemType.h"
#include "platform/base/Describe.h"
#include "platform/canvas/graphics/Image.h"
#include "platform/canvas/graphics/Label.h"
#include "ui/kit/base/AnimatorStateSaver.h"
#include "ui/kit/base/SpriteManager.h"
#include "ui/kit/tweens/EffectTweens.h"

namespace Autoryn::Ui
{
using namespace Economy;

AUTORYN_DESCRIBE(MessageVisualizerWidget, AnimatorVisualizerWidget)
{
    type.Field("TextLabel", &MessageVisualizerWidget::_textLabel).Field("MsgImage", &MessageVisualizerWidget::_msgImage);
}

AUTORYN_DESCRIBE(AwardMessageVisualizerWidget, MessageVisualizerWidget)
{
    using Self = AwardMessageVisualizerWidget;
    type.Field("IconImage", &Self::_iconImage).Field("ShowTextTween", &Self::_showTextTween);
}

AUTORYN_DESCRIBE(BonusAwardMessageVisualizerWidget, AwardMessageVisualizerWidget)
{
    using Self = BonusAwardMessageVisualizerWidget;
    type.Field("BonusInPercentLabel", &Self::_bonusInPercentLabel).Field("ShowBonusTextTween", &Self::_showBonusTextTween);
}

AUTORYN_REGISTER(ProgressBarDeltaVisualizerWidget, AnimatorVisualizerWidget);

std::string MessageVisualizerWidget::GetText() const
{
    return _textLabel->Text();
}

void MessageVisualizerWidget::SetText(const std::string& text)
{
    _textLabel->SetText(text);
}

void MessageVisualizerWidget::SetDuration(float duration)
{
    Saver().SetFloat("WaitTime", 1.0f / std::max(duration, 0.01f));
}

void MessageVisualizerWidget::SetImageSource(const Ref<Sprite>& sprite)
{
    if (!_msgImage)
        return;
    if (!_defaultSprite)
        _defaultSprite = _msgImage->GetSprite();
    _msgImage->SetSprite(sprite ? sprite : *_defaultSprite);
}

void AwardMessageVisualizerWidget::SetItemType(ItemType type)
{
    _itemType = type;
    if (_iconImage)
        _iconImage->SetSprite(SpriteManager::GetItemIconSprite(type));
}

void AwardMessageVisualizerWidget::CountUp(const Handle<ShowTextTween>& counter, std::int64_t quantity)
{
    if (!counter)
        return;
    // The count eases in, so that it lingers on the figure it starts from: from 0 the few points of a green light or a
    // parking read "0" for the whole of the slide in, as though nothing had been given. A figure that a burst of one
    // particle a point can show stands whole from the start, and a larger one counts up from its first point.
    const std::int64_t start = quantity <= WholeUpTo ? quantity : std::min<std::int64_t>(quantity, 1);
    counter->SetStartValue(start);
    counter->SetEndValue(quantity);
}

void AwardMessageVisualizerWidget::ListenTo(const Handle<ShowTextTween>& counter)
{
    if (!counter)
        return;
    _whileEnabled += counter->ValueUpdated.Connect([this] {
        // Back in Idle the animator puts the count back to its start, off the screen and silently.
        if (GetState() == VisualizerState::Idle)
            return;
        if (_itemType == ItemType::Experience)
            GameSounds::PlayBuffered("GainExperience");
        else if (_itemType == ItemType::Crystal)
            GameSounds::PlayBuffered("GainCrystall");
        else if (_itemType == ItemType::Money)
            GameSounds::PlayBuffered("GainCoin");
    });
}

void AwardMessageVisualizerWidget::OnEnabled()
{
    MessageVisualizerWidget::OnEnabled();
    ListenTo(_showTextTween);
}

void BonusAwardMessageVisualizerWidget::SetBonusInPercent(std::int64_t percent)
{
    _bonusInPercentLabel->SetText(fmt::format("+{}%", percent));
}

void BonusAwardMessageVisualizerWidget::OnEnabled()
{
    AwardMessageVisualizerWidget::OnEnabled();
    ListenTo(_showBonusTextTween);
}

void ProgressBarDeltaVisualizerWidget::SetRange(float startValue, float endValue)
{
    RectTransform& rect = GetRect();
    rect.SetAnchorMin({std::min(startValue, endValue), rect.AnchorMin().y});
    rect.SetAnchorMax({std::max(startValue, endValue), rect.AnchorMax().y});
    if (GetState() == VisualizerState::Wait)
        Saver().GetAnimator().CrossFade("Wait", 0.2f * Saver().GetAnimatorStateInfo(0).Length, 0, 0.0f);
}

void ProgressBarDeltaVisualizerWidget::DoStateChanged()
{
    if (GetState() != VisualizerState::Idle)
        GetObject().SetActive(true);
    AnimatorVisualizerWidget::DoStateChanged();
    if (GetState() == VisualizerState::Idle)
        GetObject().SetActive(false);
}
}
