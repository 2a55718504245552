#pragma once

#include "core/commands/CommandData.h"
#include "economy/core/CoreNames.h"
#include "economy/garage/VehicleParameters.h"

namespace Autoryn::Economy
{
/// A command's answer that names an upgrade and what it would add.
class VehicleUpgradeCommandData : public CommandData
{
public:
    VehicleUpgradeCommandData(CommandStatus status, std::string upgradeId, const VehicleParameters& upgradeParams)
        : CommandData(status), UpgradeId(std::move(upgradeId)), UpgradeParams(upgradeParams)
    {
    }

    /// The id is not compared.
    bool Equals(const ICommandData& other) const override
    {
        const auto* same = As<VehicleUpgradeCommandData>(&other);
        return same && CommandData::Equals(other) && same->UpgradeParams == UpgradeParams;
    }

    const std::string UpgradeId;
    const VehicleParameters UpgradeParams;
};
}
