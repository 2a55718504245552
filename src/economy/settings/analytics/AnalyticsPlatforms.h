#pragma once

#include "economy/settings/analytics/Analytics.h"

namespace Autoryn
{
class Json;
}

namespace Autoryn::Economy
{
/// What a service accepts. Lengths count UTF-16 units.
struct AnalyticsLimits
{
    size_t AttributesLimit;
    int KeyCharactersLimit;
    int EventNameCharactersLimit;
    int ValueCharactersLimit;
};

/// Cuts events to the limits of one service, with a warning for each cut text, and keeps its failures from the game.
class AbstractAnalyticsPlatform : public IAnalyticsPlatform
{
public:
    void SendEvent(AnalyticEvent& event) final;

    const AnalyticsLimits Limits;

protected:
    explicit AbstractAnalyticsPlatform(AnalyticsLimits limits = {40, 50, 50, 200}) : Limits(limits) {}

    virtual bool CanProcess(const AnalyticEvent&) const { return true; }
    virtual void SendEventInner(AnalyticEvent& event) = 0;

    virtual std::string ProcessName(const std::string& name) const;
    virtual std::string ProcessKey(const std::string& key) const;
    virtual std::string ProcessValue(const std::string& value) const;

    /// The parameters that fit, with their keys and texts processed.
    std::vector<AnalyticParameter> GetAnalyticParameters(const AnalyticEvent& event) const;
    /// Those as a JSON object. Of a repeated key, the first is kept.
    Json ToDictionary(const AnalyticEvent& event, bool valuesAsText) const;
    /// "Name{ Key:Value, Key:Value }".
    std::string ToLine(const AnalyticEvent& event) const;

private:
    std::string Cut(const std::string& text, int limit, std::string_view what) const;
};

class EngineAnalyticsPlatform final : public AbstractAnalyticsPlatform
{
public:
    EngineAnalyticsPlatform() : AbstractAnalyticsPlatform({10, 50, 50, 200}) {}

private:
    void SendEventInner(AnalyticEvent& event) override;
};

/// The support desk's breadcrumbs.
class HelpshiftBreadcrumbAnalyticsPlatform final : public AbstractAnalyticsPlatform
{
    void SendEventInner(AnalyticEvent& event) override;
};

/// Install attribution, which hears of payments only.
class AppsFlyerAnalyticsPlatform final : public AbstractAnalyticsPlatform
{
    bool CanProcess(const AnalyticEvent& event) const override { return Is<PaymentEvent>(&event); }
    void SendEventInner(AnalyticEvent& event) override;
    std::string ProcessName(const std::string& name) const override;
    std::string ProcessKey(const std::string& key) const override;
    std::string ProcessValue(const std::string& value) const override;
};

/// The cloud's analytics. It adds device, installation, configuration and player data to the event itself.
class AmazonAnalyticsPlatform final : public AbstractAnalyticsPlatform
{
    void SendEventInner(AnalyticEvent& event) override;
    std::string ProcessValue(const std::string& value) const override;
};

/// The social network's application events.
class FaceBookAnalyticsPlatform final : public AbstractAnalyticsPlatform
{
public:
    FaceBookAnalyticsPlatform() : AbstractAnalyticsPlatform({25, 40, 40, 100}) {}

private:
    void SendEventInner(AnalyticEvent& event) override;
};

/// Writes events to the log. A developer may add it to Analytics::Platforms.
class LogAnalyticsPlatform final : public AbstractAnalyticsPlatform
{
    void SendEventInner(AnalyticEvent& event) override;
};
}
