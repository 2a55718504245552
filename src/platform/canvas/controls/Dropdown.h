#pragma once

#include "platform/canvas/controls/Selectable.h"

namespace Autoryn
{
class Image;
class Label;
class Sprite;

/// Shows the chosen option, and on a click a list of all. The list is a copy, named "Dropdown List", of an inactive child that
/// holds one toggle to copy for each option; that toggle's label and its image named "Icon" show the option.
class Dropdown : public Selectable, public IPointerClickHandler
{
public:
    AUTORYN_REFLECTED(Dropdown);

    struct Option
    {
        std::string Text;
        Ref<Sprite> Icon;
    };

    const std::vector<Option>& Options() const { return _options; }
    void SetOptions(std::vector<Option> options);
    int Value() const { return _value; }
    /// Clamps the index, and raises ValueChanged when it differs, as a choice does.
    void SetValue(int index);

    bool IsExpanded() const { return bool(_list); }
    void Show();
    /// Destroys the list at once.
    void Hide();

    void OnPointerClick(PointerEvent& event) override;

    Event<int> ValueChanged;

protected:
    void OnDisabled() override;

private:
    void ShowCaption() const;
    void AddBlocker();
    void KeepListOnScreen() const;

    Handle<Label> _caption;
    Handle<Image> _captionIcon;
    Handle<SceneObject> _listTemplate;
    std::vector<Option> _options;
    int _value = 0;
    Handle<SceneObject> _list;
    Connections _listConnections;
};
}
