#pragma once

#include "economy/settings/texts/TextParameters.h"
#include "ui/kit/base/BaseWidget.h"

namespace Autoryn::Ui
{
class LocalizedText;

/// A speech bubble whose pointer stays on a target while the bubble is pushed back onto the screen. Positions are in world space.
class TooltipWidget : public BaseWidget
{
public:
    AUTORYN_REFLECTED(TooltipWidget);

    void UpdatePosition(const Vector3& target, const Rect& restriction);
    /// Moves only the pointer.
    void UpdatePosition(const Vector3& target);
    /// Stretches the side parts, if there are any, from the pointer to the bubble's edges.
    void UpdatePosition();

protected:
    void OnEnabled() override;

private:
    Handle<RectTransform> _leftPartTransform;
    Handle<RectTransform> _centerPartTransform; // The pointer
    Handle<RectTransform> _rightPartTransform;
};

class TextTooltipWidget final : public TooltipWidget
{
public:
    AUTORYN_REFLECTED(TextTooltipWidget);
    LocalizedText& TooltipText() const { return *_tooltipText; }

private:
    Handle<LocalizedText> _tooltipText;
};

/// A tooltip with a table of labels and values.
class GroupTextTooltipWidget final : public TooltipWidget
{
public:
    AUTORYN_REFLECTED(GroupTextTooltipWidget);

    struct ColumnData
    {
        std::string SourceString;
        Economy::TextParameters TextParams;
    };

    struct RowData
    {
        ColumnData LabelData;
        ColumnData ValueData;
    };

    void SetText(const std::vector<RowData>& rows);

private:
    static void FillColumn(Transform& root, const Handle<LocalizedText>& prefab, const std::vector<RowData>& rows,
                           ColumnData RowData::*column);

    Handle<SceneObject> _rowsRoot;
    Handle<Transform> _labelsRoot;
    Handle<Transform> _valuesRoot;
    Handle<LocalizedText> _labelPrefab;
    Handle<LocalizedText> _valuePrefab;
};

/// Keeps a tutorial arrow's text on the side that its attach point faces, and on the screen.
/// What a tutorial's bubble must leave in sight, such as the minimap or a panel of figures, while it is shown.
class TutorialKeepClear final : public Component
{
public:
    AUTORYN_REFLECTED(TutorialKeepClear);

    /// The enabled ones, oldest first.
    static const std::vector<Handle<TutorialKeepClear>>& All();

private:
    void OnEnabled() override;
    void OnDisabled() override;
};

/// Sets the bubble at the arrow's tail, inside the restriction, and then moves it aside of whatever is to be kept clear.
class FadeTutorialArrowWidget final : public BaseWidget
{
public:
    AUTORYN_REFLECTED(FadeTutorialArrowWidget);

private:
    void OnUpdate() override;
    void KeepClear(const Rect& restriction, Vector2 facing) const;

    Handle<RectTransform> _restrictionRectTransform; // The whole canvas unless set
    Handle<RectTransform> _textRectTransform;
    Handle<Transform> _arrowAttachPoint;
};
}
