#include "control/events/GameFlowEvents.h"
#include "economy/core/commands/CommandResult.h"
#include "economy/core/commands/ICommand.h"
#include "economy/missions/campaign/BaseCampaignMission.h"
#include "economy/missions/kinds/ComplexMission.h"
#include "economy/missions/kinds/GarbageMission.h"
#include "economy/missions/kinds/PickupMission.h"
#include "economy/missions/kinds/TaxiMission.h"
#include "presentation/missions/FreerideMissionViews.h"
#include "presentation/shop/ShopScreen.h"

namespace Autoryn::Presentation
{
namespace
{
/// Counts its runs, and whether each came straight away.
struct CountedCommand final : ICommand
{
    Ref<CommandResult> CanExecute() override { return nullptr; }
    void Execute(bool instantExecute) override { Runs.push_back(instantExecute); }
    void Dispose() override {}

    std::vector<bool> Runs;
};

using FreerideMissions = ShopScreen;

// A job ends as soon as its model says that it may, even while its view is hidden; a ride only by parking, and a
// campaign mission only by its script. Any of them lets a timed-out mission be restarted.
TEST_F(FreerideMissions, RunAFinishOrAFailAsSoonAsItMayUnlessParkingOrAScriptEndsTheMission)
{
    struct Case
    {
        Ref<IMission> Mission;
        bool Finishes, Fails;
    };
    for (const Case& each : {Case{MakeRef<TaxiMission>(), false, true}, Case{MakeRef<GarbageMission>(), true, true},
                             Case{MakeRef<PickupMission>(), true, true}, Case{MakeRef<SequentialComplexMission>(), true, true},
                             Case{MakeRef<BaseCampaignMission>(), false, false}})
    {
        IMission& mission = *each.Mission;
        const std::string kind = ClassName(mission);
        mission.Register(EntityContainer::Instance());
        mission.Initialize();
        const Handle<AbstractView> view = GetOrCreateFreerideMissionView(each.Mission);
        ASSERT_TRUE(view) << kind;
        UiTools::AddChild(Canvas(), view);
        Run(0.1f);
        view->SetActive(false);

        const auto finish = MakeRef<CountedCommand>();
        const auto fail = MakeRef<CountedCommand>();
        mission.CanFinishChanged.Raise(MakeRef<CommandResult>(finish, CommandData::Ok()));
        mission.CanFailChanged.Raise(MakeRef<CommandResult>(fail, CommandData::Ok()));
        const std::size_t restarts = Posted<EnableRestartMissionControlEvent>().size();
        mission.MissionTimeout.Raise(each.Mission);
        Run(0.1f);

        EXPECT_EQ(finish->Runs, each.Finishes ? std::vector{false} : std::vector<bool>{}) << kind;
        EXPECT_EQ(fail->Runs, each.Fails ? std::vector{false} : std::vector<bool>{}) << kind;
        EXPECT_EQ(Posted<EnableRestartMissionControlEvent>().size(), restarts + 1) << kind;
        view->DestroyView(false);
    }
}
}
}
