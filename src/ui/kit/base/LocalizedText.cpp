/*
 * Renders a source string with its parameters onto the label. Most setters render at once, while
 * UpdateParameter and DeleteParameter only change the stored values, so that several changes can
 * share one Localize.
 */
#include "ui/kit/base/LocalizedText.h"

#include "platform/base/Describe.h"
#include "platform/canvas/graphics/Label.h"
#include "platform/scene/Resources.h"

namespace Autoryn::Ui
{
AUTORYN_DESCRIBE(LocalizedText, Component)
{
    type.Field("SourceString", &LocalizedText::_sourceString);
}

namespace
{
const TemplateShorthand KeyShorthand("key", "LocalizedText", "SourceString");
}

Label& LocalizedText::TextComponent() const
{
    if (!_label)
        _label = GetComponent<Label>();
    return *_label;
}

void LocalizedText::SetSourceString(const std::string& source)
{
    // The exchange yields the old text, so setting the same one again renders nothing.
    if (std::exchange(_sourceString, source) != source)
        Localize();
}

void LocalizedText::AddParameter(const std::string& key, FormatValue value)
{
    UpdateParameter(key, std::move(value));
    Localize();
}

void LocalizedText::AddParameters(const Economy::TextParameters& parameters)
{
    for (const auto& [key, value] : parameters)
        UpdateParameter(key, value);
    Localize();
}

void LocalizedText::UpdateParameter(const std::string& key, FormatValue value)
{
    _parameters[key] = std::move(value);
}

void LocalizedText::RemoveParameter(const std::string& key)
{
    if (DeleteParameter(key))
        Localize();
}

void LocalizedText::RemoveParameters(std::initializer_list<const char*> keys)
{
    bool isRemoved = false;
    // The deletion stands before the "or": the other way round, the first hit would keep the
    // remaining keys from being deleted.
    for (const char* key : keys)
        isRemoved = DeleteParameter(key) || isRemoved;
    if (isRemoved)
        Localize();
}

void LocalizedText::Localize()
{
    TextComponent().SetText(LocalizedString());
}

void LocalizedText::OnEnabled()
{
    // Rendered on every enable, as the component is unregistered while disabled and its text may
    // be out of date.
    Localize();
    Economy::Localization::Instance().RegisterComponent(this);
}

void LocalizedText::OnDisabled()
{
    Economy::Localization::UnregisterComponent(this);
}
}
