#pragma once

#include "platform/base/Event.h"
#include <functional>
#include <string>
#include <vector>

namespace Autoryn::World
{
/// One row of the developer panel: a button, or a value that is only shown.
struct DeveloperOption
{
    std::string Name; // Of the member, without blanks, so that a script can press it
    std::string DisplayName;
    std::string Category; // May be empty
    std::function<void()> Action;
    std::function<std::string()> Value;
};

/// The game's page of the developer panel.
class DeveloperOptions final : public virtual Object
{
public:
    static DeveloperOptions& Current();

    /// Whether the panel and the developer keys are on. They are off unless start-up says otherwise.
    static bool IsEnabled() { return Current()._isEnabled; }
    static void SetEnabled(bool isEnabled) { Current()._isEnabled = isEnabled; }

    std::vector<DeveloperOption> Options();

    void ClearAllUpdateFiles() const;
    void CollectAndUnloadUnusedAssets() const;
    void SwitchLanguage() const;
    void TestHttpResponce();
    std::string SavePath() const;
    /// Downloads a configuration and applies it.
    void LoadConfig(const std::string& link);

    void OnPropertyChanged(const std::string& name) const { PropertyChanged.Raise(name); }

    /// With the name of a value that the panel should read again.
    Event<std::string> PropertyChanged;

private:
    bool _isEnabled = false;
    Connection _request;
    Ref<Object> _download;
};
}
