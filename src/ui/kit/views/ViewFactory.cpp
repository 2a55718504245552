/*
 * Finds the views that a model already has, and makes new ones out of templates. A view class is
 * turned into its registered name, the name into a resource path by an index of the JSON files
 * under Views, and the template into an inactive copy whose view is then bound to the entity's id.
 * Existing views are looked up through the entity container by the same id.
 */
#include "ui/kit/views/ViewFactory.h"

#include "economy/core/entities/EntityContainer.h"
#include "platform/base/Global.h"
#include "platform/base/Log.h"
#include "platform/scene/Resources.h"
#include "platform/serial/Json.h"

namespace Autoryn::Ui
{
using namespace Economy;

namespace
{
/// The resource path of every template under content/Views, by its name.
struct TemplateIndex
{
    TemplateIndex()
    {
        for (const std::string& file : Resources::ListFiles("Views", ".json"))
        {
            const Json document = Json::ParseContent(Resources::ReadFile(file).value(), file);
            // A file "A/B.json" with the template "C" gives the path "A/B/C". `emplace` keeps the
            // first path when two files offer the same name.
            for (const JsonMember& member : document["templates"].Members())
                Paths.emplace(member.Key, file.substr(0, file.rfind('.')) + "/" + member.Key);
        }
    }

    std::map<std::string, std::string> Paths;
    std::set<std::string> ReportedMissing;
};

Global<TemplateIndex> templateIndex;
Global<Handle<SceneObject>> cityRoot;

// Only logs: the callers go on with the entity all the same.
void CheckInitialized(const IEntity& entity)
{
    if (!entity.IsInitialized())
        Log::Error("entity must be initialized: {} {}", ClassName(entity), entity.Id());
}
}

void ViewFactory::SetCityRoot(Handle<SceneObject> root)
{
    *cityRoot = std::move(root);
}

std::vector<Handle<AbstractView>> ViewFactory::ViewsOf(const Ref<IEntity>& entity)
{
    // An empty entity, or one whose id the container does not know, yields an empty list, so
    // `GetOrCreateView` falls through to `CreateView`.
    const Ref<EntityEntry> entry = entity ? EntityContainer::Instance().GetEntityById(entity->Id()) : nullptr;
    return entry ? entry->GetViews<AbstractView>() : std::vector<Handle<AbstractView>>();
}

Handle<AbstractView> ViewFactory::GetOrCreateView(const std::type_info& viewClass, const Ref<IEntity>& entity)
{
    for (const Handle<AbstractView>& view : ViewsOf(entity))
    {
        // Compares the object's real class, so a view of a subclass does not count here, though
        // `GetView` would accept it.
        if (typeid(*view) != viewClass)
            continue;
        CheckInitialized(*entity);
        return view;
    }
    return CreateView(viewClass, entity);
}

Handle<AbstractView> ViewFactory::CreateView(const std::type_info& viewClass, const Ref<IEntity>& entity)
{
    if (!entity)
        return nullptr;
    CheckInitialized(*entity);

    // An alias of a class template goes by the name under which it was registered.
    const TypeInfo* type = TypeInfo::Find(viewClass);
    const std::string name = type ? type->Name : ClassName(viewClass);
    const Handle<SceneObject> prefab = GetPrefab(name);
    if (!prefab || !prefab->GetComponent<AbstractView>())
    {
        // `insert` reports true just the first time, so a missing template is logged once for each
        // name, however often it is asked for.
        if (templateIndex->ReportedMissing.insert(name).second)
            Log::Error("No template under Views offers {}", name);
        return nullptr;
    }

    const bool isOnCanvas = RectTransform::Find(*prefab) != nullptr;
    // The copy is made inactive so that its name and id are set before it is first enabled.
    const Handle<SceneObject> copy = Instantiate(prefab, {.Parent = isOnCanvas ? nullptr : cityRoot->Get(), .Active = false});
    copy->SetName(name);
    const Handle<AbstractView> view = copy->GetComponent<AbstractView>();
    view->SetId(entity->Id(), true);
    return view;
}

Handle<SceneObject> ViewFactory::GetPrefab(const std::string& viewClassName)
{
    const auto found = templateIndex->Paths.find(viewClassName);
    return found == templateIndex->Paths.end() ? nullptr : Resources::LoadTemplate(found->second);
}
}
