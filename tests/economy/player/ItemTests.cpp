/*
 * Pins down the arithmetic and the events of item counts, of the storages that hold them and of
 * the rules that exchange them. A change that cannot be made in full is refused and leaves the
 * counts as they were. A storage creates an entry on the first addition, passes on its changes and
 * drops it at zero, unless its set of types is fixed. Conversion rules build on this by checking
 * the whole price before anything is taken.
 */
#include "economy/player/items/ConversionRule.h"
#include "economy/player/items/ItemManager.h"
#include "economy/player/items/ItemStorage.h"

#include <gtest/gtest.h>

namespace Autoryn::Economy
{
namespace
{
using enum ItemType;

Ref<ItemQuantity> Of(ItemType type, int64_t count)
{
    return MakeRef<ItemQuantity>(type, count);
}

class ItemTest : public testing::Test
{
protected:
    ItemTest()
    {
        // Each call passes a single type and the tests use all three, so a later call must not
        // drop the types set before.
        for (const ItemType type : {Money, Crystal, Pizza})
            ItemManager::SetItems({{type, MakeRef<Item>(type, ItemKind::Currency, 0)}});
    }

    Ref<ItemStorage<ItemQuantity>> _storage = MakeRef<ItemStorage<ItemQuantity>>();
};

TEST_F(ItemTest, CountsOutsideTheRangeAreRefusedSilently)
{
    const auto money = Of(Money, 5);
    std::vector<std::string> changes;
    const Connection watch = money->Changed.Connect([&](const ItemQuantityEventArgs& args) {
        changes.push_back(fmt::format("{}>{}", args.Before->Quantity(), args.After->Quantity()));
    });
    // Adding zero succeeds but raises no event, which is why the list below holds one change.
    EXPECT_TRUE(money->Add(0));
    EXPECT_FALSE(money->Remove(6));
    // 5 + INT64_MAX does not fit in 64 bits, and neither does INT64_MIN negated; both must be
    // refused without computing the overflowing value.
    EXPECT_FALSE(money->Add(INT64_MAX));
    EXPECT_FALSE(money->Remove(INT64_MIN));
    EXPECT_TRUE(money->Remove(5));
    EXPECT_EQ(changes, std::vector<std::string>{"5>0"});

    const auto limited = MakeRef<ItemLimitedQuantity>(Pizza, 8, 10);
    EXPECT_TRUE(limited->Add(2));
    EXPECT_FALSE(limited->Add(1));
    // The new limit of 4 is below the 10 held, so the count is cut down to it.
    limited->Expand(ItemLimitedQuantity(Pizza, 0, 4));
    EXPECT_EQ(limited->Quantity(), 4);
}

TEST_F(ItemTest, ProductionCarriesItsRemainderAndStopsWhenFull)
{
    // Two an hour means 1800 seconds each: 3700 seconds make 2 and leave 100, so 1700 remain for
    // the third.
    const auto oven = MakeRef<ProductionItem>(Pizza, 0, 3, 2.0f);
    oven->UpdateTime(3700);
    EXPECT_EQ(oven->Quantity(), 2);
    EXPECT_FLOAT_EQ(oven->TimeToProduce(), 1700);

    oven->UpdateTime(100'000);
    EXPECT_EQ(oven->Quantity(), 3);
    // Time that passed while full is not saved up; the next unit needs its whole 1800 seconds.
    oven->Remove(1);
    EXPECT_FLOAT_EQ(oven->TimeToProduce(), 1800);
}

TEST_F(ItemTest, StorageAnnouncesAnEntryFromCreationToRemoval)
{
    std::string log;
    Connections watch;
    watch +=
        _storage->ItemAdded.Connect([&](const Ref<ItemQuantity>& entry) { log += fmt::format("added {};", entry->Quantity()); });
    watch += _storage->Changed.Connect(
        [&](const ItemQuantityEventArgs& args) { log += fmt::format("now {};", args.After->Quantity()); });
    watch += _storage->ItemRemoved.Connect([&] { log += "removed;"; });
    watch += _storage->RegisterChangeAction(Crystal, [&](const auto&) { log += "crystal;"; });

    _storage->Add(Crystal, 5);
    _storage->Initialize(); // Must not follow the entry a second time
    // The amount passed is the stored entry itself, which changes while it is being removed.
    EXPECT_TRUE(_storage->Remove(*_storage->GetItemQuantity(Crystal)));
    _storage->Add(Money, 1);
    // An entry is announced empty and filled afterwards. The action for one type runs before the
    // general event, and the removal comes after the change to zero.
    EXPECT_EQ(log, "added 0;crystal;now 5;crystal;now 0;removed;added 0;now 1;");
    EXPECT_FALSE(_storage->GetItemQuantity(Crystal));
    EXPECT_ANY_THROW(_storage->Add(Statue, 1));
}

TEST_F(ItemTest, AnEntryRefilledByAListenerIsKept)
{
    _storage->Add(Money, 5);
    // Runs in the middle of the removal: 5 - 5 empties the entry, the listener puts in 7, and the
    // storage must not throw those away.
    const Connection refill = _storage->ItemRemoved.Connect([&] { _storage->Add(Money, 7); });
    _storage->Remove(Money, 5);
    EXPECT_EQ(_storage->CountOf(Money), 7);
}

TEST_F(ItemTest, PaymentIsAllOrNothingAlsoWithinOneType)
{
    _storage->Add(Money, 35);
    // The first price lacks the Crystal. The second asks for 20 twice, each covered by 35 but not
    // the sum of 40.
    for (const ItemQuantities& price :
         {ItemQuantities{Of(Money, 3), Of(Crystal, 1)}, ItemQuantities{Of(Money, 20), Of(Money, 20)}})
    {
        EXPECT_FALSE(_storage->RemoveAll(price));
        EXPECT_FALSE(ConversionRule(price, {Of(Pizza, 1)}).Apply(*_storage));
    }
    const ConversionRule exchange({Of(Money, 10), Of(Pizza, 0)}, {Of(Crystal, 1)});
    // The rule gives Crystal, so a Pizza entry cannot receive the result. The throw comes before
    // payment, as 35 Money still allow three exchanges.
    EXPECT_ANY_THROW(exchange.Apply(*_storage, *Of(Pizza, 0)));
    // 35 / 10 gives 3; the zero Pizza in the price must not be divided by.
    EXPECT_EQ(exchange.AvailableCount(*_storage), 3);

    EXPECT_TRUE(exchange.Apply(*_storage));
    EXPECT_EQ(_storage->CountOf(Money), 25);
    EXPECT_EQ(_storage->CountOf(Crystal), 1);
    EXPECT_EQ(_storage->CountOf(Pizza), 0);
}

TEST_F(ItemTest, ANegativeCountInARuleIsNeitherTakenNorGiven)
{
    // As a level's cost formula may give below its first level.
    _storage->Add(Money, 50);
    _storage->Add(Crystal, 5);
    const ConversionRule rule({Of(Money, -100), Of(Crystal, 2)}, {Of(Pizza, 1), Of(Money, -20)});
    EXPECT_TRUE(rule.Apply(*_storage));
    EXPECT_EQ(_storage->CountOf(Money), 50);
    EXPECT_EQ(_storage->CountOf(Crystal), 3);
    EXPECT_EQ(_storage->CountOf(Pizza), 1);

    const auto pizza = Of(Pizza, 4);
    // The result goes into the entry passed in: -3 is skipped and 2 is added to 4, giving 6.
    EXPECT_TRUE(ConversionRule({Of(Money, -100)}, {Of(Pizza, -3), Of(Pizza, 2)}).Apply(*_storage, *pizza));
    EXPECT_EQ(pizza->Quantity(), 6);
    EXPECT_EQ(_storage->CountOf(Money), 50);
}

TEST_F(ItemTest, LimitedStorageKeepsItsSetOfTypes)
{
    const auto order = MakeRef<LimitedItemStorage<ItemLimitedQuantity>>(std::vector{MakeRef<ItemLimitedQuantity>(Pizza, 0, 2)});
    EXPECT_FALSE(order->Add(Money, 1));
    // Three do not fit under the limit of 2, and the addition is refused whole rather than cut to
    // fit.
    EXPECT_FALSE(order->Add(Pizza, 3));
    EXPECT_TRUE(order->Add(Pizza, 2));
    EXPECT_TRUE(order->IsFull());
    EXPECT_TRUE(order->Remove(Pizza, 2));
    // The emptied entry stays, because here the entries define which types are accepted.
    EXPECT_EQ(order->Items().Keys(), std::vector{Pizza});
}
}
}
