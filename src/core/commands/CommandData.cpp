/*
 * Keeps a table of ready-made answers, one per status, and merges and compares answers. Both
 * GetData methods read their table through SharedInstance, which marks its entries as shared so
 * that SetCommandStatus fails on them.
 */
#include "core/commands/CommandData.h"

#include "platform/base/Error.h"

#include <cmath>

namespace Autoryn::Core
{
std::string ICommandData::ToString() const
{
    return fmt::format("{}:{}", ClassName(*this), GetCommandStatus());
}

template <class Kind>
Ref<ICommandData> CommandData::SharedInstance(CommandStatus status)
{
    // Built once, on the first call; each Kind has its own table.
    static const auto instances = [] {
        std::vector<Ref<ICommandData>> all;
        for (const CommandStatus each : EnumValues<CommandStatus>())
        {
            const Ref<CommandData> data = MakeRef<Kind>(each);
            data->_isShared = true;
            all.push_back(data);
        }
        return all;
    }();
    // The status serves as the index, so EnumValues must list the statuses from 0 up without gaps.
    return instances.at(static_cast<std::size_t>(status));
}

Ref<ICommandData> CommandData::GetData(CommandStatus status)
{
    return SharedInstance<CommandData>(status);
}

Ref<ICommandData> CommandData::Merge(const Ref<ICommandData>& first, const Ref<ICommandData>& second)
{
    // IsOk is virtual, so a FailCommandData with status Ok counts as a refusal here.
    return first->IsOk() ? second : first;
}

void CommandData::SetCommandStatus(CommandStatus status)
{
    if (_isShared)
        Fail("The shared {} cannot be changed", ToString());
    _status = status;
}

bool CommandData::Equals(const ICommandData& other) const
{
    return Is<CommandData>(&other) && other.GetCommandStatus() == _status;
}

Ref<ICommandData> FailCommandData::GetData(CommandStatus status)
{
    return SharedInstance<FailCommandData>(status);
}

bool NotAvailableForSecondsCommandData::Equals(const ICommandData& other) const
{
    const auto* same = As<NotAvailableForSecondsCommandData>(&other);
    // NaN never equals itself, so two NaN times are matched explicitly.
    return same && CommandData::Equals(other) &&
           (same->RemainTime == RemainTime || (std::isnan(same->RemainTime) && std::isnan(RemainTime)));
}
}
