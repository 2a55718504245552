// The offer to pay with crystals what a purchase lacks in coins.

#include "../map/MapGame.h"
#include "platform/canvas/graphics/Label.h"
#include "platform/scene/Transform.h"
#include "presentation/items/ConversionRuleView.h"
#include "ui/root/core/UiRoot.h"

namespace Autoryn::Economy
{
namespace
{
using ConvertOffer = Testing::MapGame;

// Joins the label texts found under root, each closed by "|", so a lone label reading x5 gives
// "x5|" and a second label, even an empty one, would break an exact comparison.
std::string TextsUnder(const Transform& root)
{
    std::string texts;
    for (const Handle<Label>& label : root.GetObject().GetComponentsInChildren<Label>())
        texts += label->Text() + "|";
    return texts;
}

// The offer shows what goes and what comes, and the conversion takes exactly that.
TEST_F(ConvertOffer, ShowsTheCrystalsThatGoForTheCoinsThatAreShort)
{
    Reload();
    // Both balances are read before the purchase, since the shortfall and the crystals spent are
    // worked out from them.
    const std::int64_t coins = Money();
    const std::int64_t crystals = ThePlayer().Inventory()->CountOf(ItemType::Crystal);
    const std::int64_t price = ThePlayer().GetGarage()->GetVehicleById("chevy")->GetCarInfo()->Cost();
    Play("click CarsButton\nclick chevy/SelectButton\nuntil dialog ConfirmVehiclePurchase\nclick ConfirmButton\nuntil dialog "
         "ConvertCrystals\nwait 1");

    const std::vector<Handle<Presentation::ConversionRuleView>> shown =
        Ui::UiRoot::Instance().GetObject().GetComponentsInChildren<Presentation::ConversionRuleView>();
    ASSERT_EQ(shown.size(), 1u);
    const Transform& rule = shown[0]->GetTransform();
    // Kept as text now, because the right figure is known only once the crystals are gone, and by
    // then the view is too.
    const std::string given = TextsUnder(*rule.Find("Given"));
    EXPECT_EQ(TextsUnder(*rule.Find("Received")), fmt::format("x{}|", price - coins));

    Play("click ConfirmButton\nuntil vehicle.id == chevy\nwait 1");
    // With 50 crystals before and 43 after, the offer must have read "x7|"; no conversion rate is
    // needed here.
    EXPECT_EQ(given, fmt::format("x{}|", crystals - ThePlayer().Inventory()->CountOf(ItemType::Crystal)));
    EXPECT_TRUE(Ui::UiRoot::Instance().GetObject().GetComponentsInChildren<Presentation::ConversionRuleView>().empty());
}
}
}
