/*
 * Turns glTF files and a few named shapes into resources: models, single meshes and templates of
 * scene objects. Meshes and templates both start from the model at the request's path. A template
 * is built in two passes, objects first and then renderers, which share a list of transforms
 * indexed like the model's nodes.
 */
#include "platform/render/Model.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Resources.h"

namespace Autoryn
{
namespace
{
// Goes down the tree with parents first, as a child is created under its parent's object. No node
// has two parents, so a slot of `made` is written at most once.
void CreateObjects(const Model& model, std::size_t index, SceneObject& parent, std::vector<Handle<Transform>>& made)
{
    const ModelNode& node = model.Nodes[index];
    const Handle<SceneObject> object = SceneObject::Create(node.Name, parent);
    made[index] = &object->GetTransform();
    made[index]->SetLocalPosition(node.Position);
    made[index]->SetLocalRotation(node.Rotation);
    made[index]->SetLocalScale(node.Scale);
    for (std::size_t child : node.Children)
        CreateObjects(model, child, *object, made);
}

Ref<Object> MakeTemplate(const ResourceRequest& request)
{
    const Ref<Model> model = Resources::Require<Model>(request.Path);
    const Handle<SceneObject> root = SceneObject::CreateTemplate(request.File.stem().string());
    std::vector<Handle<Transform>> made(model->Nodes.size());
    for (std::size_t node : model->Roots)
        CreateObjects(*model, node, *root, made);

    // Renderers wait until the objects exist, since a bone may be a node that the walk reaches
    // later. A node that no root leads to has no object and is skipped.
    for (std::size_t index = 0; index < made.size(); ++index)
    {
        const ModelNode& node = model->Nodes[index];
        if (!node.Geometry || !made[index])
            continue;
        if (node.Bones.empty())
        {
            made[index]->GetObject().AddComponent<MeshRenderer>()->SetMesh(node.Geometry);
            continue;
        }
        const auto renderer = made[index]->GetObject().AddComponent<SkinnedMeshRenderer>();
        renderer->SetMesh(node.Geometry);
        for (std::size_t bone : node.Bones)
            renderer->Bones.push_back(made[bone]);
        renderer->RootBone = renderer->Bones.front();
    }
    return root.Lock();
}

// Parsing touches nothing but the file, so scenes have their models parsed ahead on workers.
const ResourceLoader ModelLoader(typeid(Model), {".glb", ".gltf"},
                                 ResourceLoader::Reader([](const ResourceRequest& request) -> std::function<Ref<Object>()> {
                                     return Model::Parse(request.File);
                                 }));

const ResourceLoader MeshLoader(typeid(Mesh), {".glb", ".gltf"}, [](const ResourceRequest& request) -> Ref<Object> {
    return Resources::Require<Model>(request.Path)->FindMesh(request.Part);
});

// These have no file, so the list of extensions is empty and the path itself is the shape's name,
// matched exactly. Another name gives null.
const ResourceLoader ShapeLoader(typeid(Mesh), {}, [](const ResourceRequest& request) -> Ref<Object> {
    if (request.Path == "Quad")
        return Mesh::MakeQuad();
    if (request.Path == "Plane")
        return Mesh::MakePlane();
    return request.Path == "Cube" ? Mesh::MakeCube() : nullptr;
});

const ResourceLoader TemplateLoader(typeid(SceneObject), {".glb", ".gltf"}, MakeTemplate);
}
}
