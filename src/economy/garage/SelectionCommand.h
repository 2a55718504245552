/*
 * Looks up the selected model anew for each answer and each run, so it never acts on a model that
 * was selected earlier. One connection watches the selection, and another, replaced at each
 * change, watches the current model's answer; both lead to a new check.
 */
#pragma once

#include "economy/core/commands/AbstractCommand.h"

namespace Autoryn::Economy
{
/// Stands for one command of whichever model is selected: it gives that command's answer and runs it.
template <class Model>
class SelectionCommand final : public AbstractCommand
{
public:
    struct Source
    {
        std::function<Ref<Model>()> Selected;
        // Held by reference, so the event must outlive the command.
        const Event<Ref<Model>, Ref<Model>>& SelectionChanged;
        Ref<CommandResult> (Model::*Ask)() const;
        Event<Ref<CommandResult>> Model::*AnswerChanged;
        CommandStatus WithoutSelection;
    };

    /// The owner of the selection disposes the command before it goes.
    explicit SelectionCommand(Source source) : AbstractCommand([this] { Run(); }), _source(std::move(source)) {}

protected:
    void SubscribeEvents() override
    {
        // Needed at once, since the event below only tells of later changes.
        FollowSelected();
        _connections += _source.SelectionChanged.Connect(this, [this] {
            FollowSelected();
            CheckCanExecute();
        });
    }

    // Kept apart from the other connections because it is replaced with each selection, so it is
    // cut separately.
    void UnsubscribeEvents() override { _selectedAnswer.Disconnect(); }

    Ref<ICommandData> InternalCanExecute() override
    {
        const Ref<Model> model = _source.Selected();
        return model ? DataOf(std::invoke(_source.Ask, *model)) : CommandData::GetData(_source.WithoutSelection);
    }

private:
    void FollowSelected()
    {
        const Ref<Model> model = _source.Selected();
        _selectedAnswer =
            model ? std::invoke(_source.AnswerChanged, *model).Connect(this, &AbstractCommand::CheckCanExecute) : Connection();
    }

    void Run()
    {
        if (const Ref<Model> model = _source.Selected())
            std::invoke(_source.Ask, *model)->Execute(true);
    }

    Source _source;
    Connection _selectedAnswer;
};
}
