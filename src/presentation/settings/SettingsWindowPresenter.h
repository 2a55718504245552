#pragma once

#include "presentation/settings/SettingsWindowView.h"
#include "presentation/windows/WindowPresenter.h"

namespace Autoryn::Presentation
{
/// Binds the window's controls to the current settings, both ways, and acts on its buttons.
class SettingsWindowPresenter final : public AbstractWindowPresenter<SettingsWindowView>
{
public:
    using AbstractPresenter::AbstractPresenter;

private:
    void SubscribeEvents() override;
    void UnsubscribeEvents() override { _settingsConnections.Clear(); }
    void SetViewFields() override;
    void WatchSettings();
    void SetValues();
    void OnButtonClicked(SettingsButton button);
    void LoadSaveFromCloud(bool fromLink);

    Connections _settingsConnections;
};
}
