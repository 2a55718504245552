#pragma once

#include "ui/kit/views/AbstractView.h"

namespace Autoryn::Ui
{
/// Finds and makes the views of models. The template of a view class is the one of the class's name in any file under
/// content/Views. A new canvas view has no parent until its caller places it. An empty model has no view.
class ViewFactory
{
public:
    /// Where views without a rectangle, the things in the world, are put.
    static void SetCityRoot(Handle<SceneObject> root);

    /// The model's view of exactly this class, made when it has none.
    template <class View>
    static Handle<View> GetOrCreateView(const Ref<Economy::IEntity>& entity)
    {
        static_assert(!std::is_abstract_v<View>, "Templates are of whole view classes: choose the class of the model's view");
        return As<View>(GetOrCreateView(typeid(View), entity));
    }

    template <class View>
    static Handle<View> CreateView(const Ref<Economy::IEntity>& entity)
    {
        static_assert(!std::is_abstract_v<View>, "Templates are of whole view classes: choose the class of the model's view");
        return As<View>(CreateView(typeid(View), entity));
    }

    /// The model's first view of this class or interface, subclasses included. Never makes one.
    template <class View>
    static Handle<View> GetView(const Ref<Economy::IEntity>& entity)
    {
        for (const Handle<AbstractView>& view : ViewsOf(entity))
            if (Handle<View> match = As<View>(view))
                return match;
        return nullptr;
    }

    template <class View, class Entities>
    static std::vector<Handle<View>> GetOrCreateViews(const Entities& entities)
    {
        std::vector<Handle<View>> views;
        for (const auto& entity : entities)
            views.push_back(GetOrCreateView<View>(entity));
        return views;
    }

    static Handle<AbstractView> GetOrCreateView(const std::type_info& viewClass, const Ref<Economy::IEntity>& entity);
    static Handle<AbstractView> CreateView(const std::type_info& viewClass, const Ref<Economy::IEntity>& entity);
    /// Empty when the class has no template.
    static Handle<SceneObject> GetPrefab(const std::string& viewClassName);

private:
    static std::vector<Handle<AbstractView>> ViewsOf(const Ref<Economy::IEntity>& entity);
};
}
