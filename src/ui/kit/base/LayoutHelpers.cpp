/*
 * Places and sizes objects by what an image, a label or a hand of cards holds. An attached point
 * is set at once and followed after every frame, while the other classes answer calls from the
 * layout.
 */
#include "ui/kit/base/LayoutHelpers.h"

#include "platform/base/Describe.h"
#include "platform/canvas/graphics/Image.h"
#include "platform/canvas/graphics/Label.h"

namespace Autoryn::Ui
{
AUTORYN_REGISTER(AttachPoint, BaseWidget);
AUTORYN_REGISTER(ImageSpritePivotSetter, CanvasComponent);
AUTORYN_REGISTER(CardsLayoutGroup, LayoutGroup);

AUTORYN_DESCRIBE(RichTextLayoutElementSize, CanvasComponent)
{
    type.Field("CellSize", &RichTextLayoutElementSize::_cellSize);
}

bool AttachPoint::Attach(const Handle<Image>& image, std::string_view pointName, SceneObject& attached)
{
    const Ref<Sprite> sprite = image ? image->GetSprite() : nullptr;
    if (!sprite || !sprite->AttachPoints.contains(pointName))
        return false;
    AttachPoint& point = *attached.GetOrAddComponent<AttachPoint>();
    point._image = image;
    // The point is copied here, so UpdatePosition needs no further lookup by name.
    point._attachPointPosition = sprite->AttachPoints.find(pointName)->second;
    point.UpdatePosition();
    return true;
}

void AttachPoint::UpdatePosition()
{
    if (!_image || !_image->GetSprite() || !_image->IsActiveAndEnabled())
        return;
    const Rect area = _image->GetRect().LocalRect();
    Vector2 scale = area.Size() / _image->GetSprite()->Size;
    // A contained sprite without a border keeps its proportions, so the smaller scale counts on
    // both axes. A 100 by 50 sprite in a 200 by 200 area gives 2 and 4, hence 2, and a point at
    // (10, 5) lands (20, 10) from the centre.
    if (_image->Fit() == ImageFit::Contain && !_image->GetSprite()->HasBorder())
        scale = Vector2(std::min(scale.x, scale.y));
    const Vector3 position = _image->GetTransform().TransformPoint({area.Center() + _attachPointPosition * scale, 0.0f});
    if (!Approximately(position, GetTransform().Position()))
        GetTransform().SetPosition(position);
}

void ImageSpritePivotSetter::ApplyLayout(int)
{
    // Without a sprite the pivot stays as it was.
    if (const Ref<Sprite>& sprite = GetComponent<Image>()->GetSprite())
        GetRect().SetPivot(sprite->Pivot);
}

LayoutSize RichTextLayoutElementSize::GetLayoutSize(int axis) const
{
    // Measured as the label's preferred sizes are, not as it is set in a rectangle that this may be about to change.
    const Label& label = *GetComponent<Label>();
    // The height depends on the width the label has now, so the width must be settled first.
    const TextLayout text = label.MeasureIn(axis == 0 ? TextSettings::Unbounded : label.GetRect().Size().x);
    int cells = axis == 0 ? 0 : static_cast<int>(text.Lines.size());
    if (axis == 0)
        for (const auto& line : text.Lines)
            cells = std::max(cells, line.CharacterCount);
    const LayoutSize own = label.GetLayoutSize(axis);
    // With cells 20 wide and a longest line of 5 characters this is 100, unless the label itself
    // prefers more.
    const float size = std::max(static_cast<float>(cells) * _cellSize[axis], own.Preferred);
    return {size, size, own.Flexible};
}

// Four cards get -30, 30, -10 and 10, two get -10 and 10, and a third of three stands upright, as
// does any card from index 4 on.
float CardsLayoutGroup::GetCardAngleZ(int index, int totalCount)
{
    constexpr float wideFan[] = {-30.0f, 30.0f, -10.0f, 10.0f};
    if (totalCount == 1 || index < 0)
        return 0.0f;
    // Two or three cards take only the inner pair of angles.
    const int place = totalCount == 2 || totalCount == 3 ? index + 2 : index;
    return place < 4 ? wideFan[place] : 0.0f;
}

LayoutSize CardsLayoutGroup::Measure(int axis)
{
    Bounds fan;
    const int count = static_cast<int>(_children.size());
    for (int i = 0; i < count; ++i)
    {
        const Vector2 size(Layout::SizeOf(*_children[i], 0).Preferred, Layout::SizeOf(*_children[i], 1).Preferred);
        const Quaternion turn = FromEuler(0.0f, 0.0f, GetCardAngleZ(i, count));
        // The corners are taken from the middle of the card's lower edge, the point about which
        // ApplyLayout turns it. The height counts only what rises above that point.
        for (const float x : {-0.5f, 0.5f})
            for (const float y : {0.0f, 1.0f})
                fan.Encapsulate(turn * Vector3(size * Vector2(x, y), 0.0f));
    }
    const float padding = axis == 0 ? Padding().Left + Padding().Right : Padding().Top + Padding().Bottom;
    return {0.0f, std::max(0.0f, padding + (axis == 0 ? fan.Size().x : fan.Max().y)), 0.0f};
}

void CardsLayoutGroup::ApplyLayout(int)
{
    const Vector2 foot(0.5f, 0.0f);
    const int count = static_cast<int>(_children.size());
    for (int i = 0; i < count; ++i)
    {
        RectTransform& card = *_children[i];
        // Pivot and anchors share one point, so all the cards turn about the middle of the group's
        // lower edge.
        card.SetPivot(foot);
        card.SetAnchorMin(foot);
        card.SetAnchorMax(foot);
        card.SetAnchoredPosition({0.0f, i < 4 ? 0.0f : 25.0f});
        card.GetTransform().SetEulerAngles({0.0f, 0.0f, GetCardAngleZ(i, count)});
    }
}
}
