/*
 * Keeps the options and the index of the chosen one, and builds the list afresh each time it
 * opens. Show copies the template, fills one item for each option and connects it; a choice, a
 * click outside or disabling the control takes the list away again. The caption follows the index
 * through ShowCaption, and the open list's connections are held together so that they end with it.
 */
#include "platform/canvas/controls/Dropdown.h"

#include "platform/base/Describe.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/controls/Toggle.h"
#include "platform/canvas/graphics/Image.h"
#include "platform/canvas/graphics/Label.h"
#include "platform/canvas/layout/LayoutElement.h"

namespace Autoryn
{
namespace
{
constexpr int ListSortingOrder = 30000;
constexpr float BlockerSize = 20000.0f; // Covers any screen from anywhere on it

// Either target may be empty. An icon's object is switched off when the option has no sprite, so
// that no blank image is left standing.
void Present(const Dropdown::Option& option, const Handle<Label>& label, const Handle<Image>& icon)
{
    if (label)
        label->SetText(option.Text);
    if (icon)
    {
        icon->SetSprite(option.Icon);
        icon->GetObject().SetActive(bool(option.Icon));
    }
}
}

AUTORYN_DESCRIBE(Dropdown, Selectable)
{
    type.Field("Caption", &Dropdown::_caption)
        .Field("CaptionIcon", &Dropdown::_captionIcon)
        .Field("List", &Dropdown::_listTemplate);
}

void Dropdown::SetOptions(std::vector<Option> options)
{
    // The items of an open list hold indices into the old options, so the list has to go before
    // these are replaced.
    Hide();
    _options = std::move(options);
    // The index stays in range without raising ValueChanged: with 3 new options, 4 becomes 2. With
    // none it becomes 0, which ShowCaption does not use as an index.
    _value = Clamp(_value, 0, std::max(int(_options.size()) - 1, 0));
    ShowCaption();
}

void Dropdown::SetValue(int index)
{
    index = Clamp(index, 0, std::max(int(_options.size()) - 1, 0));
    if (std::exchange(_value, index) == index)
        return;
    ShowCaption();
    ValueChanged.Raise(index);
}

void Dropdown::Show()
{
    if (_list || _options.empty() || !CanInteract())
        return;
    _list = Instantiate(_listTemplate, {.Parent = this, .Active = true});
    _list->SetName("Dropdown List");
    const Handle<Canvas> canvas = _list->GetOrAddComponent<Canvas>();
    canvas->SetOverridesSorting(true);
    canvas->SetSortingOrder(ListSortingOrder);

    const Handle<Toggle> pattern = _list->GetComponentInChildren<Toggle>();
    for (int index = 0; index < int(_options.size()); ++index)
    {
        const Handle<Toggle> item = Instantiate(pattern, {.Parent = pattern->GetTransform().Parent()});
        const Handle<SceneObject> icon = item->GetObject().Find("Icon");
        item->GetObject().SetName(fmt::format("Item{}", index));
        Present(_options[std::size_t(index)], item->GetComponentInChildren<Label>(),
                icon ? icon->GetComponent<Image>() : nullptr);
        // Marks the chosen option before the connection is made, so that this change is not taken
        // for a choice.
        item->SetOn(index == _value);
        _listConnections += item->ValueChanged.Connect(this, [this, index] {
            Hide();
            SetValue(index);
        });
    }
    // The pattern is hidden only after the copying, since the copies are to be visible.
    pattern->GetObject().SetActive(false);
    AddBlocker();
    KeepListOnScreen();
}

void Dropdown::Hide()
{
    // The connections go first, so that nothing the list raises while it is destroyed comes back
    // here. The exchange empties _list beforehand, so a nested call finds nothing to destroy.
    _listConnections.Clear();
    if (const Handle<SceneObject> list = std::exchange(_list, {}))
        list->DestroyNow();
}

void Dropdown::OnPointerClick(PointerEvent& event)
{
    if (TakesClick(event))
        Show();
}

void Dropdown::OnDisabled()
{
    _listConnections.Clear();
    if (const Handle<SceneObject> list = std::exchange(_list, {}))
        list->Destroy();
    Selectable::OnDisabled();
}

void Dropdown::ShowCaption() const
{
    Present(_options.empty() ? Option() : _options[std::size_t(_value)], _caption, _captionIcon);
}

// Lays an undrawn button behind the items, which closes the list on a click elsewhere. As a child
// of the list it is destroyed along with it.
void Dropdown::AddBlocker()
{
    const Handle<SceneObject> blocker = SceneObject::Create("Blocker", _list);
    blocker->GetTransform().SetAsFirstSibling();
    // Otherwise a layout on the list would give the blocker a place among the items.
    blocker->AddComponent<LayoutElement>()->SetIgnoresLayout(true);
    RectTransform::Of(*blocker).SetSizeDelta(Vector2(BlockerSize));
    _listConnections += blocker->AddComponent<Button>()->Clicked.Connect(this, &Dropdown::Hide);
}

void Dropdown::KeepListOnScreen() const
{
    RectTransform& list = RectTransform::Of(*_list);
    // The new items have to be laid out before the list's bounds can be measured.
    Layout::RebuildNow(list);
    const Rect screen = RootCanvas()->GetRect().BoundsIn(GetTransform());
    const Rect area = list.BoundsIn(GetTransform());
    // Stays 0 while the list fits where it is. With a screen from -500 to 500 and a list from -620
    // to -20, the limits are 120 and 520, so the list moves up by 120.
    const float shift = Clamp(0.0f, screen.Y - area.Y, screen.YMax() - area.YMax());
    list.SetAnchoredPosition(list.AnchoredPosition() + Vector2(0.0f, shift));
}
}
