#include "economy/core/persistence/SaveProcessors.h"

#include "economy/city/City.h"
#include "economy/city/CityState.h"
#include "economy/core/Ports.h"
#include "economy/core/persistence/EntitySaver.h"
#include "economy/core/persistence/MigrationManager.h"
#include "economy/missions/IMission.h"
#include "economy/missions/IMissionPack.h"
#include "economy/missions/campaign/Campaign.h"
#include "economy/missions/generation/AbstractMissionSlot.h"
#include "economy/player/Player.h"
#include "economy/player/awards/EmptyAward.h"
#include "economy/player/awards/Suitcase.h"
#include "economy/player/items/ItemManager.h"
#include "economy/player/items/ItemQuantity.h"
#include "economy/player/items/ItemQuantityWorldObject.h"
#include "economy/settings/GameSettings.h"
#include "platform/base/Error.h"
#include "platform/base/Log.h"

#include <typeinfo>
#include <unordered_map>

namespace Autoryn::Economy
{
namespace
{
/// An item is written by its type, and read as the one shared item of that type.
class ItemConverter final : public SerialConverter
{
public:
    const std::type_info& Class() const override { return typeid(Item); }
    std::string_view FullName() const override { return "Autoryn.Economy.Items.Item"; }

    Json Write(const Object& object) const override
    {
        return Json::MakeObject({{"Id", EnumName(dynamic_cast<const Item&>(object).GetItemType())}});
    }

    Ref<Object> Read(const Json& json) const override
    {
        if (!json.IsObject())
            Fail("Item deserialization requires a dictionary, not {}", json.KindName());
        const Json* id = json.Find("Id");
        if (!id)
            Fail("Entity deserialization: missed entity id");
        if (!id->IsString())
            Fail("Entity deserialization: id must be string");
        const std::optional<ItemType> type = ParseEnum<ItemType>(id->AsString(), true);
        if (!type)
            Fail("Unable to parse {} into a Item", json.Dump());
        return ItemManager::GetItem(*type);
    }
};

class EmptyAwardConverter final : public SerialConverter
{
public:
    const std::type_info& Class() const override { return typeid(EmptyAward); }
    std::string_view FullName() const override { return "Autoryn.Economy.Award.EmptyAward"; }
    bool IsTracked() const override { return false; }
    Json Write(const Object&) const override { return Json::MakeObject({{"Id", "empty_award"}}); }
    Ref<Object> Read(const Json&) const override { return EmptyAward::Instance(); }
};

/// Whether an object is a T, which its class alone decides. The game is recorded twice a second to find what changed, and
/// a cast for every object by every processor, most failing through each base class, took about half of that time: each
/// thread keeps the answer for each class it meets.
template <class T>
bool IsOne(const Object& object)
{
    thread_local std::unordered_map<const std::type_info*, bool> known;
    const auto [at, isNew] = known.try_emplace(&typeid(object), false);
    if (isNew)
        at->second = Is<T>(&object);
    return at->second;
}

/// A processor of the objects that are a T.
template <class T>
class ProcessorOf : public SerialProcessor
{
public:
    bool BeforeWrite(Object& object) const final { return !IsOne<T>(object) || OnWrite(*As<T>(&object)); }
    bool AfterRead(Object& object) const final { return !IsOne<T>(object) || OnRead(*As<T>(&object)); }

private:
    virtual bool OnWrite(T&) const { return true; }
    virtual bool OnRead(T&) const { return true; }
};

template <class T>
class WrittenAsNull : public ProcessorOf<T>
{
    bool OnWrite(T&) const override { return false; }
};

/// Also dropped from old saves, which still hold it.
template <class T>
class AlwaysNull final : public WrittenAsNull<T>
{
    bool OnRead(T&) const override { return false; }
};

using ItemQuantityWorldObjectProcessor = WrittenAsNull<ItemQuantityWorldObject>;

/// A held suitcase is kept with its cards and picks, so that one bought or won and not yet opened is opened at the next
/// start; older saves hold each as null.
class SuitcaseProcessor final : public ProcessorOf<Suitcase>
{
    bool OnWrite(Suitcase& suitcase) const override { return suitcase.IsSaved(); }

    bool OnRead(Suitcase& suitcase) const override
    {
        std::erase(suitcase.Cards(), nullptr);
        return true;
    }
};
using CityStateProcessor = AlwaysNull<CityState>;
using MissionPackProcessor = AlwaysNull<IMissionPack>;
using AbstractMissionSlotProcessor = AlwaysNull<AbstractMissionSlot>;

class ControlVehicleSettingsProcessor final : public ProcessorOf<ControlVehicleSettings>
{
    bool OnRead(ControlVehicleSettings& settings) const override
    {
        settings.ConvertAccelerometerSwitch();
        return true;
    }
};

class PlayerProcessor final : public ProcessorOf<Player>
{
    bool OnWrite(Player& player) const override
    {
        player.SetLastSaveTime(DateTime::UtcNow());
        player.SetSocialLocalUserName(Ports::Instance().AuthenticatedSocialLocalUserName);
        player.SetSaveVersion(MigrationManager::CurrentSaveVersion);
        return true;
    }

    bool OnRead(Player& player) const override
    {
        // A suitcase with nothing in it has nothing to open.
        std::erase_if(player.Suitcases(), [](const Ref<Suitcase>& suitcase) { return !suitcase || suitcase->CardCount() == 0; });
        return true;
    }
};

/// A mission is saved only once the player has tried it or paid to speed it up, and never with its award or cargo.
class MissionProcessor final : public ProcessorOf<IMission>
{
    bool OnWrite(IMission& mission) const override
    {
        return mission.AttemptCount() != 0 || mission.TimeSinceOffset() != 0.0f || mission.TimeSinceParentOffset() != 0.0f;
    }

    bool WritesMember(const Object& object, const FieldInfo& member) const override
    {
        return (member.Name != "MissionAward" && member.Name != "Items") || !IsOne<IMission>(object);
    }
};

/// A count below zero is no count anything can hold: in the inventory, a storage, an award or a card, it reads as none, the
/// nearest that can be, like the other values of a save that cannot be.
class ItemQuantityProcessor final : public ProcessorOf<ItemQuantity>
{
    bool OnRead(ItemQuantity& quantity) const override
    {
        if (quantity.Quantity() < 0)
        {
            Log::Warning("The save holds {} of {}, which reads as none", quantity.Quantity(), EnumName(quantity.GetItemType()));
            quantity.SetQuantity(0);
        }
        return true;
    }
};

class CampaignProcessor final : public ProcessorOf<Campaign>
{
    bool OnRead(Campaign& campaign) const override
    {
        std::erase(campaign.Missions(), nullptr);
        return true;
    }
};

class CityProcessor final : public ProcessorOf<City>
{
    bool OnRead(City& city) const override
    {
        city.ResetStates();
        return true;
    }
};

template <class... Processors>
void AddProcessors(Serializer& serializer)
{
    (serializer.AddProcessor(std::make_unique<Processors>()), ...);
}
}

Serializer CreateSerializer()
{
    Serializer serializer;
    serializer.AddConverter(std::make_unique<ItemConverter>());
    serializer.AddConverter(std::make_unique<EmptyAwardConverter>());
    AddProcessors<ControlVehicleSettingsProcessor, PlayerProcessor, MissionProcessor, ItemQuantityProcessor, CampaignProcessor,
                  ItemQuantityWorldObjectProcessor, SuitcaseProcessor, CityStateProcessor, MissionPackProcessor,
                  AbstractMissionSlotProcessor, CityProcessor>(serializer);
    return serializer;
}

bool BaseProcessor::BeforeWrite(Object& object) const
{
    if (IsOne<IFullSerializableObject>(object))
        As<IFullSerializableObject>(&object)->OnBeforeSerialize();
    return true;
}

bool BaseProcessor::AfterRead(Object& object) const
{
    if (IsOne<IFullSerializableObject>(object))
        As<IFullSerializableObject>(&object)->OnAfterDeserialize();
    return true;
}

bool EntityProcessor::BeforeWrite(Object& object) const
{
    if (IsOne<IEntity>(object))
        _saver.AddEntity(As<IEntity>(&object));
    return true;
}
}
