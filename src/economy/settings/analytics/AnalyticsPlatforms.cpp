/*
 * Turns analytics events into the forms that the reporting services take and hands them over.
 * SendEvent guards a platform's SendEventInner, which builds a name, a dictionary or a text line
 * through shared helpers. Those helpers cut names, keys and values to the platform's limits, and a
 * platform changes the result by supplying its own ProcessName, ProcessKey or ProcessValue. The
 * helpers work on copies, but AmazonAnalyticsPlatform adds parameters to the event itself, which
 * platforms later in the sequence then see.
 */
#include "economy/settings/analytics/AnalyticsPlatforms.h"

#include "core/KestrovLogger.h"
#include "economy/config/Config.h"
#include "economy/config/ConfigHelper.h"
#include "economy/core/Ports.h"
#include "economy/core/entities/EntityContainer.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/player/Player.h"
#include "platform/base/Format.h"
#include "platform/base/Strings.h"
#include "platform/io/DeviceInfo.h"
#include "platform/services/Reporting.h"
#include "platform/services/Services.h"
#include "platform/services/SignIn.h"

namespace Autoryn::Economy
{
namespace
{
std::string TextOf(const AnalyticParameter& parameter)
{
    return std::visit([](const auto& value) { return ToText(value); }, parameter.Value);
}

Json JsonOf(const AnalyticParameter& parameter)
{
    return std::visit([](const auto& value) { return Json(value); }, parameter.Value);
}

std::string OrEmptyWord(std::string text)
{
    return text.empty() ? "Empty" : text;
}

void AddInstallParameters(AnalyticEvent& event)
{
    const Services& services = Services::Instance();
    event.AddParameter("DeviceId", DeviceInfo::Current().UniqueId)
        .AddParameter("DeviceName", DeviceInfo::Current().Name)
        .AddParameter("AFMediaSource", services.Attribution->MediaSource());
    // Without a sign-in both keys are left out instead of being sent with empty values.
    if (services.SignIn->IsAuthenticated())
        event.AddParameter("SocialId", Ports::Instance().AuthenticatedSocialLocalUserId)
            .AddParameter("SocialUserName", Ports::Instance().AuthenticatedSocialLocalUserName);
    event.AddParameter("AppsflyerId", services.Attribution->InstallId());
    if (const Ref<Config> config = ConfigHelper::LastSuccessConfig())
        event.AddParameter("ConfigName", config->GetConfigInfo().ConfigName());
}

void AddPlayerParameters(AnalyticEvent& event, const Player& player)
{
    // The totals are what was spent plus what is in hand: 300 money spent and 200 left give a
    // TotalMoney of 500, next to a PlayerMoney of 200.
    const int64_t money = player.Inventory()->CountOf(ItemType::Money);
    const int64_t crystals = player.Inventory()->CountOf(ItemType::Crystal);
    event.AddParameter("UserUniqueId", player.UserId())
        .AddParameter("SaveVersion", player.SaveVersion())
        .AddParameter("GameTime", player.TotalGameTime())
        .AddParameter("TotalCrystals", player.TotalCrystalsSpent() + crystals)
        .AddParameter("TotalMoney", player.TotalMoneySpent() + money)
        .AddParameter("RealMoneySpent", player.RealMoneySpent().ToDouble())
        .AddParameter("Cards", player.CardsGranted())
        .AddParameter("SessionNumber", player.SessionNumber())
        .AddParameter("SessionTime", player.SessionTime())
        .AddParameter("PlayerMoney", money)
        .AddParameter("PlayerCrystal", crystals);
}
}

void AbstractAnalyticsPlatform::SendEvent(AnalyticEvent& event)
{
    try
    {
        // An exception caught below is logged and goes no further, so the platforms after this one
        // still get the event. Parameters added before the failure stay on it.
        if (CanProcess(event))
            SendEventInner(event);
    }
    catch (const std::exception& error)
    {
        KestrovLogger::WarnFormat("{0}: Exception when sending event {1}\n{2}", ClassName(*this), event.EventName, error.what());
    }
}

std::string AbstractAnalyticsPlatform::ProcessName(const std::string& name) const
{
    return Cut(name, Limits.EventNameCharactersLimit, "Event name");
}

std::string AbstractAnalyticsPlatform::ProcessKey(const std::string& key) const
{
    return Cut(key, Limits.KeyCharactersLimit, "Attribute key");
}

std::string AbstractAnalyticsPlatform::ProcessValue(const std::string& value) const
{
    return Cut(value, Limits.ValueCharactersLimit, "Attribute value");
}

std::string AbstractAnalyticsPlatform::Cut(const std::string& text, int limit, std::string_view what) const
{
    // The limit counts characters as Utf8::Length does, and a text of exactly that length passes
    // uncut.
    if (Utf8::Length(text) <= limit)
        return text;
    KestrovLogger::WarnFormat("{}: {} {} is longer than {} characters", ClassName(*this), what, text, limit);
    return Utf8::Truncate(text, limit);
}

std::vector<AnalyticParameter> AbstractAnalyticsPlatform::GetAnalyticParameters(const AnalyticEvent& event) const
{
    std::vector<AnalyticParameter> kept;
    for (const AnalyticParameter& parameter : event.Parameters)
    {
        // Later parameters are dropped without a log entry once the limit is reached. With a limit
        // of 10 and 12 parameters, the last two are lost.
        if (kept.size() == Limits.AttributesLimit)
            break;
        // The value is already an AnalyticValue, so a number keeps its type; only text goes
        // through ProcessValue below. Working on a copy leaves the event whole for the next
        // platform.
        kept.emplace_back(ProcessKey(parameter.Key), parameter.Value);
        if (auto* text = std::get_if<std::string>(&kept.back().Value))
            *text = ProcessValue(*text);
    }
    return kept;
}

Json AbstractAnalyticsPlatform::ToDictionary(const AnalyticEvent& event, bool valuesAsText) const
{
    Json dictionary = Json::MakeObject();
    // The first of several equal keys wins. Keys are compared after ProcessKey, so two long ones
    // that are cut to the same text also collide.
    for (const AnalyticParameter& parameter : GetAnalyticParameters(event))
        if (!dictionary.Has(parameter.Key))
            dictionary.Set(parameter.Key, valuesAsText ? Json(TextOf(parameter)) : JsonOf(parameter));
    return dictionary;
}

std::string AbstractAnalyticsPlatform::ToLine(const AnalyticEvent& event) const
{
    // An event Start with Level 5 and Mode Easy becomes Start{ Level:5, Mode:Easy }. Unlike in
    // ToDictionary, repeated keys are kept.
    const std::string name = ProcessName(event.EventName);
    std::vector<std::string> pairs;
    for (const AnalyticParameter& parameter : GetAnalyticParameters(event))
        pairs.push_back(Format("{0}:{1}", parameter.Key, TextOf(parameter)));
    return name + "{ " + Join(pairs, ", ") + " }";
}

void EngineAnalyticsPlatform::SendEventInner(AnalyticEvent& event)
{
    // Null for anything but a payment. A payment is recorded by its four purchase fields alone,
    // without name or parameters.
    const auto* payment = As<PaymentEvent>(&event);
    Services::Instance().Analytics->Record(
        "engine", payment ? Json::MakeObject({{"productId", payment->ProductId},
                                              {"amount", payment->Money.ToDouble()},
                                              {"currency", payment->Currency},
                                              {"receipt", payment->Receipt}})
                          : Json::MakeObject({{"name", ProcessName(event.EventName)}, {"values", ToDictionary(event, false)}}));
}

void HelpshiftBreadcrumbAnalyticsPlatform::SendEventInner(AnalyticEvent& event)
{
    const std::string line = ToLine(event);
    // The handler is optional; when it is not set, the line is dropped.
    if (const auto& leaveBreadCrumb = Ports::Instance().LeaveBreadCrumb)
        leaveBreadCrumb(line);
}

void AppsFlyerAnalyticsPlatform::SendEventInner(AnalyticEvent& event)
{
    // Values go out as text, numbers included.
    Services::Instance().Attribution->TrackEvent(ProcessName(event.EventName), ToDictionary(event, true));
}

std::string AppsFlyerAnalyticsPlatform::ProcessName(const std::string&) const
{
    // The event's own name is ignored: whatever this platform sends is called af_purchase.
    return AbstractAnalyticsPlatform::ProcessName("af_purchase");
}

std::string AppsFlyerAnalyticsPlatform::ProcessKey(const std::string& key) const
{
    // Renames the keys that PaymentEvent adds. The length limit comes last, so it applies to the
    // renamed key.
    std::string renamed = Replace(key, "Currency", "af_currency");
    renamed = Replace(renamed, "Price", "af_revenue");
    renamed = Replace(renamed, "ProductId", "af_content_id");
    return AbstractAnalyticsPlatform::ProcessKey(renamed);
}

std::string AppsFlyerAnalyticsPlatform::ProcessValue(const std::string& value) const
{
    // The word is put in after the cut, so an empty text arrives as Empty whatever the value limit
    // is.
    return OrEmptyWord(AbstractAnalyticsPlatform::ProcessValue(value));
}

void AmazonAnalyticsPlatform::SendEventInner(AnalyticEvent& event)
{
    // Must come before GetAnalyticParameters, which reads the event's list. Standing at the end of
    // that list, the added parameters are the first to go when the attribute limit is reached.
    AddInstallParameters(event);
    // When there is no player object, the event is sent without the player's figures.
    if (const auto player = EntityContainer::Instance().GetModelById<Player>(PlayerManager::PlayerID))
        AddPlayerParameters(event, *player);

    Json attributes = Json::MakeObject();
    Json metrics = Json::MakeObject();
    for (const AnalyticParameter& parameter : GetAnalyticParameters(event))
    {
        // Numbers become metrics as doubles, so a PlayerMoney of 250 is the metric 250.0, while a
        // text such as ConfigName becomes an attribute.
        if (const Json value = JsonOf(parameter); value.IsNumber())
            metrics.Set(parameter.Key, value.AsDouble());
        else
            attributes.Set(parameter.Key, TextOf(parameter));
    }

    const auto* payment = As<PaymentEvent>(&event);
    // A payment loses its own name here and gets the type monetization; its purchase block comes
    // on top of the attributes and metrics.
    Json cloudEvent = Json::MakeObject(
        {{"type", payment ? "monetization" : ProcessName(event.EventName)}, {"attributes", attributes}, {"metrics", metrics}});
    if (payment)
        cloudEvent.Set("purchase", Json::MakeObject({{"quantity", 1.0},
                                                     {"itemPrice", payment->Money.ToDouble()},
                                                     {"productId", payment->ProductId},
                                                     {"formattedItemPrice", payment->LocalizedPriceString},
                                                     {"store", payment->Store},
                                                     {"transactionId", payment->TransactionId},
                                                     {"currency", payment->Currency}}));
    // The recorder is optional, but the event keeps the parameters added above even when none is
    // set.
    if (const auto& record = Ports::Instance().RecordCloudEvent)
        record(cloudEvent);
}

std::string AmazonAnalyticsPlatform::ProcessValue(const std::string& value) const
{
    return OrEmptyWord(AbstractAnalyticsPlatform::ProcessValue(value));
}

void FaceBookAnalyticsPlatform::SendEventInner(AnalyticEvent& event)
{
    // A payment gets no special form here; its price and currency travel as ordinary parameters.
    Services::Instance().Analytics->Record(
        "social", Json::MakeObject({{"name", ProcessName(event.EventName)}, {"values", ToDictionary(event, false)}}));
}

void LogAnalyticsPlatform::SendEventInner(AnalyticEvent& event)
{
    // Uses the same one-line form as the breadcrumbs.
    KestrovLogger::Log("<color=blue>Analytics: </color>" + ToLine(event));
}
}
