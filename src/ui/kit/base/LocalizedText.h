#pragma once

#include "economy/settings/texts/Localization.h"
#include "economy/settings/texts/TextParameters.h"
#include "platform/scene/Component.h"

namespace Autoryn
{
class Label;
}

namespace Autoryn::Ui
{
/// Shows a text with keys and placeholders on the label of its object, and renders it again when the language changes.
class LocalizedText : public Component, public Economy::ILocalizedComponent
{
public:
    AUTORYN_REFLECTED(LocalizedText);

    Label& TextComponent() const;
    const std::string& SourceString() const { return _sourceString; }
    void SetSourceString(const std::string& source);

    void AddParameter(const std::string& key, FormatValue value);
    /// Keeps the parameters that are not named.
    void AddParameters(const Economy::TextParameters& parameters);
    /// Like AddParameter, but leaves the rendering to a later call.
    void UpdateParameter(const std::string& key, FormatValue value);
    /// Answers whether it was there, and leaves the rendering to a later call.
    bool DeleteParameter(const std::string& key) { return _parameters.erase(key) > 0; }
    /// Renders again only when it was there.
    void RemoveParameter(const std::string& key);
    /// Renders again only when one of them was there.
    void RemoveParameters(std::initializer_list<const char*> keys);
    /// The text on the label stays until the next rendering.
    void RemoveAllParameters() { _parameters.clear(); }

    void Localize() override;

protected:
    std::string LocalizedString() const { return Economy::TextParameters::LocalizeString(_sourceString, _parameters); }

    void OnEnabled() override;
    void OnDisabled() override;

private:
    std::string _sourceString;
    Economy::TextParameters _parameters;
    mutable Handle<Label> _label;
};
}
