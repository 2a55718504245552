/*
 * Sets up a player, a canvas and a record of the posted events, so that tests can show a view,
 * press its buttons and see what it asks for. Show makes the view, puts it on the canvas and lets
 * time run; Click raises the button's event; Posted then picks the requests of one type out of the
 * record. The record begins after the setup and is never cleared, so a test that wants only new
 * events compares counts.
 */
#pragma once

#include "control/events/DialogEvents.h"
#include "economy/core/entities/EntityContainer.h"
#include "economy/core/events/GameEventSystem.h"
#include "economy/core/events/MessageEvents.h"
#include "economy/core/persistence/PersistanceStorage.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "platform/canvas/graphics/Label.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Resources.h"
#include "presentation/runtime/LayerNames.h"
#include "ui/kit/base/UiTools.h"
#include "ui/kit/base/WidgetRoles.h"
#include "ui/kit/views/AbstractDialogView.h"
#include "ui/kit/views/ViewFactory.h"
#include <gtest/gtest.h>

namespace Autoryn::Presentation
{
/// A new player under the built-in configuration, and a canvas with the message queues. No machine takes the requests.
class ShopScreen : public testing::Test
{
protected:
    ShopScreen()
    {
        // The storage in memory is in place before the settings are loaded and the player is first
        // asked for.
        EntityContainer::Instance().SetPersistanceStorage(MakeRef<MemoryPersistanceStorage>());
        PlayerManager::LoadSettings();
        CurrentPlayer();
        _canvas = Instantiate(Resources::RequireTemplate("ui/theme/Canvas"));
        Instantiate(Resources::RequireTemplate("ui/kit/Messages"), {.Parent = _canvas});
        _posts = GameEventSystem::Instance().EventQueue().GameEventAdded.Connect(
            [this](const Ref<IGameEvent>& event) { _events.push_back(event); });
    }

    const Handle<SceneObject>& Canvas() const { return _canvas; }
    static void Run(float seconds) { FrameLoop::Instance().RunFor(seconds); }
    static std::int64_t Owned(ItemType type) { return CurrentPlayer().Inventory()->CountOf(type); }

    template <class View>
    Handle<View> Show(const Ref<IEntity>& model)
    {
        const Handle<View> view = ViewFactory::GetOrCreateView<View>(model);
        UiTools::InsertChild(_canvas, view, 0);
        if (const Handle<AbstractDialogView> dialog = As<AbstractDialogView>(view))
            dialog->ShowDialog();
        // Every Show lets a second and a half go by, also for what was already on the canvas.
        Run(1.5f);
        return view;
    }

    /// Presses the visible button of that name.
    static void Click(const Handle<Component>& root, std::string_view name)
    {
        // The search leaves out inactive buttons, and the first match ends it.
        for (const Handle<IButton>& button : root->GetComponentsInChildren<IButton>())
            if (As<Component>(button)->GetObject().Name() == name)
                return button->ButtonClicked.Raise();
        ADD_FAILURE() << "No button " << name;
    }

    /// The visible texts, each followed by a bar.
    static std::string Texts(const Handle<Component>& root)
    {
        std::string texts;
        for (const Handle<Label>& label : root->GetComponentsInChildren<Label>())
            texts += label->Text() + "|";
        return texts;
    }

    template <class T>
    std::vector<Ref<T>> Posted() const
    {
        std::vector<Ref<T>> found;
        // Events of a derived type match too, and they come back in the order in which they were
        // posted.
        for (const Ref<IGameEvent>& event : _events)
            if (Is<T>(event))
                found.push_back(As<T>(event));
        return found;
    }

private:
    Handle<SceneObject> _canvas;
    std::vector<Ref<IGameEvent>> _events;
    Connection _posts;
};
}
