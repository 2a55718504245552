#pragma once

#include "platform/base/Color.h"
#include "platform/scene/Component.h"

namespace Autoryn
{
class Image;
class RectTransform;
}

namespace Autoryn::Ui
{
/// Shows a value from 0 to 1 by the fill of an image.
class ProgressBar : public Component
{
public:
    AUTORYN_REFLECTED(ProgressBar);

    float Value() const { return _value; }
    /// Stored as it is; what is not a finite number is drawn as 0.
    void SetValue(float value);
    Color ForegroundColor() const;
    void SetForegroundColor(const Color& color);

protected:
    virtual void UpdateForeground(float share);
    void OnCreated() override { SetValue(_value); }

private:
    Handle<Image> _foreground;
    float _value = 0.0f;
};

/// Shows its value by the anchors of a rectangle: a mask, or a sliced image that keeps its round ends.
class MaskProgressBar final : public ProgressBar
{
public:
    AUTORYN_REFLECTED(MaskProgressBar);

private:
    void UpdateForeground(float share) override;

    Handle<RectTransform> _maskRectTransform;
    int _axis = 0;
    bool _inverse = false; // Covers the part beyond the value
};
}
