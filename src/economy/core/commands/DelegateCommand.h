#pragma once

#include "economy/core/commands/AbstractCommand.h"

namespace Autoryn::Economy
{
/// A command made of three functions of its owner, who disposes it:
///
///     _buy = MakeRef<DelegateCommand>([this] { Buy(); }, [this] { return CheckBuy(); },
///                                     [this](AbstractCommand& command) { command.RecheckOn(Unlocked, Purchased); });
class DelegateCommand : public AbstractCommand
{
public:
    using Check = std::function<Ref<ICommandData>()>;
    using Subscribe = std::function<void(AbstractCommand&)>;

    DelegateCommand(Action action, Check check, Subscribe subscribe = nullptr)
        : AbstractCommand(std::move(action)), _check(std::move(check)), _subscribe(std::move(subscribe))
    {
    }

protected:
    Ref<ICommandData> InternalCanExecute() override { return _check(); }

    void SubscribeEvents() override
    {
        if (_subscribe)
            _subscribe(*this);
    }

private:
    Check _check;
    Subscribe _subscribe;
};
}
