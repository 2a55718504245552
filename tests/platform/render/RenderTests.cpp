/*
 * Builds small scenes, runs them through the real frame loop and checks single pixels, draw
 * statistics, compiled shader variants and what meshes and textures still hold in memory. Stage
 * supplies a main camera at the origin and no window, which is enough for visibility and bounds;
 * Drawing adds a headless window of 100 by 100 pixels. Most pixel tests add renderers, call Shoot,
 * which runs one frame and then reads the screen, and compare points worked out from the camera's
 * view. The later tests switch on the skipping of still frames, a global setting, and restore it
 * as they leave.
 */
#include "platform/base/Global.h"
#include "platform/base/Residency.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/FlatDrawing.h"
#include "platform/render/Graphics.h"
#include "platform/render/Light.h"
#include "platform/render/Model.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Quality.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Shader.h"
#include "platform/render/Window.h"
#include "platform/render/detail/Device.h"
#include "platform/render/detail/FlatCalls.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Resources.h"
#include "support/ExpectedErrors.h"

#include <SDL.h>
#include <fstream>
#include <gmock/gmock.h>

namespace Autoryn
{
namespace
{
const Color32 Red(255, 0, 0);
const Color32 Green(0, 255, 0);
const Color32 Blue(0, 0, 255);
const Color32 Black(0, 0, 0);
// Made without arguments, a Color32 is the opaque white that the checks below expect from an
// untinted quad.
const Color32 White;

/// Red at the top left, green at the top right, blue below.
Ref<Texture> Corners()
{
    // The pixels run row by row from the top. Without smoothing, a point well inside a quarter of
    // the picture has exactly that quarter's colour, so the tests can compare for equality.
    return MakeRef<PixelTexture>(Bitmap{2, 2, {Red, Green, Blue, Blue}}, Sampling{.Smooth = false});
}

/// The triangle of the glTF test below, drawn as "Lit" with 16-bit indices and as "Leg" for collision, in one binary file.
void WriteBinaryTriangle(const std::filesystem::path& file)
{
    // Both meshes share the positions of accessor 0, three vectors of 12 bytes. Accessor 1 holds
    // three 2-byte indices right after them, at byte 36, and only "Lit" uses it. "Leg" has no
    // material, which is what makes the reader treat it as collision geometry.
    std::string json = R"({"asset":{"version":"2.0"},"nodes":[{"mesh":0}],
        "meshes":[{"name":"Lit","primitives":[{"attributes":{"POSITION":0},"indices":1,"material":0}]},
            {"name":"Leg","primitives":[{"attributes":{"POSITION":0}}]}],
        "materials":[{"name":"Lit"}],
        "accessors":[{"bufferView":0,"componentType":5126,"type":"VEC3","count":3},
            {"bufferView":1,"componentType":5123,"type":"SCALAR","count":3}],
        "bufferViews":[{"buffer":0,"byteLength":36},{"buffer":0,"byteOffset":36,"byteLength":6}],
        "buffers":[{"byteLength":44}]})";
    // A chunk in a binary glTF file has to be a multiple of 4 bytes long, and JSON is padded with
    // spaces: 701 bytes would become 704.
    json.resize((json.size() + 3) / 4 * 4, ' ');
    const std::array<float, 9> positions{0, 0, 0, 1, 0, 0, 0, 1, 0};
    // The fourth index is padding. With it the binary chunk is 36 + 8 = 44 bytes, the length
    // written below and in the JSON.
    const std::array<std::uint16_t, 4> indices{0, 1, 2, 0};
    const auto word = [](std::ofstream& out, std::uint32_t value) { out.write(reinterpret_cast<const char*>(&value), 4); };
    std::ofstream out(file, std::ios::binary);
    word(out, 0x46546C67u);
    word(out, 2);
    // The length of the whole file: 12 bytes of header, then for each of the two chunks 8 bytes of
    // its own header and its contents.
    word(out, static_cast<std::uint32_t>(12 + 8 + json.size() + 8 + 44));
    word(out, static_cast<std::uint32_t>(json.size()));
    word(out, 0x4E4F534Au);
    out << json;
    word(out, 44);
    word(out, 0x004E4942u);
    out.write(reinterpret_cast<const char*>(positions.data()), sizeof positions);
    out.write(reinterpret_cast<const char*>(indices.data()), sizeof indices);
}

/// A camera at the origin that sees 10 m by 10 m at a distance of 5 m.
struct Stage : testing::Test
{
    Stage()
    {
        // At 90 degrees half the view is as wide as the distance, since the tangent of 45 degrees
        // is 1. The aspect is fixed so that the same holds sideways without a window to take it
        // from.
        Eye->IsMain = true;
        Eye->FieldOfView = 90.0f;
        Eye->SetAspect(1.0f);
    }

    // The shape names both the new object and the mesh that it loads. The position is in the
    // world, while the size replaces the local scale evenly on all three axes.
    static Handle<MeshRenderer> Add(const char* shape, const Vector3& position, float size,
                                    const char* material = "materials/Unlit")
    {
        const auto renderer = SceneObject::Create(shape)->AddComponent<MeshRenderer>();
        renderer->SetMesh(Resources::Require<Mesh>(shape));
        renderer->SetMaterial(Resources::Require<Material>(material));
        renderer->GetTransform().SetPosition(position);
        renderer->GetTransform().SetLocalScale(Vector3(size));
        return renderer;
    }

    // The camera draws during the frame, so the screen is read after it. Tests on a bare Stage
    // call this for the frame alone and ignore the picture.
    static Bitmap Shoot()
    {
        FrameLoop::Instance().RunFrame(0.02f);
        return Graphics::ReadScreen();
    }

    Handle<Camera> Eye = SceneObject::Create("Eye")->AddComponent<Camera>();
};

struct Drawing : Stage
{
    // With the camera above, a metre at 5 m distance covers 10 pixels: the point (x, y, 5) lands
    // at column 50 + 10x and row 50 - 10y. The base class comes first, so the camera exists before
    // the window opens and outlives it.
    Window Surface{{.Width = 100, .Height = 100, .Headless = true}};
};

TEST_F(Drawing, EveryShaderCompiles)
{
    // Common.glsl is in the list but is not loaded as a shader, since the first half of the
    // condition already settles it.
    for (const std::string& file : Resources::ListFiles("shaders", ".glsl"))
        EXPECT_TRUE(file == "shaders/Common.glsl" || Resources::Require<Shader>(file)->CompileAll()) << file;
}

TEST_F(Drawing, ANewQualityLevelLetsGoOfTheVariantsThatNoMaterialCanChooseAnyMore)
{
    // LEVEL plays the part of a global keyword set by a quality level, OWN that of a material's
    // keyword. Together they allow four variants.
    const auto shader = MakeRef<Shader>("Switched", R"(
#pragma keywords LEVEL OWN
#ifdef VERTEX
void main() { gl_Position = vec4(inPosition, 1.0); }
#elif defined(LEVEL) || defined(OWN)
void main() { outColor = vec4(1.0); }
#else
void main() { outColor = vec4(0.5); }
#endif
)");
    KeywordSet plain;
    KeywordSet own;
    own.Set("OWN", true);
    // Asks for both of the material's choices under the global keywords of the moment and returns
    // how many variants the shader then holds, including those from earlier keywords.
    const auto variants = [&] {
        for (const KeywordSet* keywords : {&plain, &own})
            EXPECT_NE(shader->Variant(0, *keywords), nullptr);
        return shader->CompiledCount();
    };
    EXPECT_EQ(variants(), 2u);

    // The global keyword alone leaves the earlier variants be: a camera may set it for its own drawing only.
    GlobalShaderKeywords().Set("LEVEL", true);
    // Two more, both with LEVEL, join the two without it.
    EXPECT_EQ(variants(), 4u);
    // Setting the level that is already in force must not throw variants away.
    Quality::SetLevel(Quality::Level());
    EXPECT_EQ(variants(), 4u);

    // Under another level's keywords, those without it can no longer be chosen.
    Quality::SetLevel(Quality::Level() == 0 ? 1 : 0);
    // Letting go is put off until the shader is next asked for a variant, so the count is still 4
    // here and falls to 2 after the call below.
    EXPECT_EQ(shader->CompiledCount(), 4u);
    EXPECT_NE(shader->Variant(0, plain), nullptr);
    EXPECT_EQ(shader->CompiledCount(), 2u);
    // The two that stayed are the ones with LEVEL: asking for both choices again compiles nothing
    // new.
    EXPECT_EQ(variants(), 2u);
}

TEST_F(Drawing, KeywordsThatAPassNeverReachesShareItsVariant)
{
    // MARK also stands in two comments of this text, and EITHER in a branch that neither pass can
    // reach. Neither may count as reading the keyword, or Plain would get more variants than it
    // needs. A pass's number is its place in the list, so Plain is 0 and Marked is 1.
    const auto shader = MakeRef<Shader>("Passes", R"(
// Plain never reads MARK.
#pragma passes Plain Marked
#pragma keywords MARK OTHER EITHER
#ifdef VERTEX
void main() { gl_Position = vec4(inPosition, 1.0); } // Nor does this stage read MARK
#else
void main() {
    outColor = vec4(0.0);
#ifdef PASS_Marked
  #ifdef MARK
    outColor.r = 1.0;
  #endif
#elif !defined(PASS_Plain)
    outColor.r = float(EITHER);
#else
  #ifndef OTHER
    outColor.b = 1.0;
  #endif
#endif
#if defined(EITHER) && defined(PASS_Marked)
    outColor.a = 1.0;
#endif
}
#endif
)");
    ASSERT_TRUE(shader->CompileAll());
    // Plain is changed by OTHER alone, Marked by MARK and EITHER.
    EXPECT_EQ(shader->CompiledCount(), 2u + 4u);

    KeywordSet none;
    KeywordSet mark;
    mark.Set("MARK", true);
    KeywordSet other;
    other.Set("OTHER", true);
    // Equal pointers mean one shared variant. Each keyword is tried on both sides: MARK changes
    // Marked but not Plain, and OTHER the reverse.
    EXPECT_EQ(shader->Variant(0, mark), shader->Variant(0, none));
    EXPECT_NE(shader->Variant(0, other), shader->Variant(0, none));
    EXPECT_NE(shader->Variant(1, mark), shader->Variant(1, none));
    EXPECT_EQ(shader->Variant(1, other), shader->Variant(1, none));

    shader->ForgetVariants();
    EXPECT_EQ(shader->CompiledCount(), 0u);
    // After everything was forgotten, asking for a variant compiles it again.
    EXPECT_NE(shader->Variant(1, mark), nullptr);
}

TEST_F(Drawing, TheScreensDepthIsClearedForEachFrameEvenForACameraThatClearsNothing)
{
    // The camera itself clears neither colour nor depth. If the depth of the near quad at 2 m
    // stayed behind after it is switched off, it would hide the red quad at 8 m in the second
    // frame.
    Eye->Clear = CameraClear::Nothing;
    const auto nearer = Add("Quad", {0, 0, 2}, 4);
    EXPECT_EQ(Shoot().At(50, 50), White);
    nearer->GetObject().SetActive(false);
    Add("Quad", {0, 0, 8}, 20)->SetColor(Colors::Red);
    EXPECT_EQ(Shoot().At(50, 50), Red);
}

TEST_F(Drawing, TheSystemsCallToGiveBackMemoryIsPassedOn)
{
    int calls = 0;
    const Connection connection = Surface.LowMemory.Connect([&] { ++calls; });
    // The event goes through SDL's own queue, as one from the system would. SDL_PushEvent returns
    // 1 when the event was queued, and the handler runs within PollEvents.
    SDL_Event event{};
    event.type = SDL_APP_LOWMEMORY;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    Surface.PollEvents();
    EXPECT_EQ(calls, 1);
}

TEST_F(Drawing, PlusXIsOnTheRightAndPicturesAreNotMirrored)
{
    // The quad reaches from 0.5 to 4.5 m on both axes, which is columns 55 to 95 and rows 5 to 45.
    // The three points lie in different quarters of the picture, so a mirrored or upside-down one
    // would swap their colours.
    Add("Quad", {2.5f, 2.5f, 5}, 4)->Properties().SetTexture("_MainTex", Corners());
    const Bitmap shot = Shoot();
    EXPECT_EQ(shot.At(65, 15), Red);
    EXPECT_EQ(shot.At(85, 15), Green);
    EXPECT_EQ(shot.At(65, 35), Blue);
    EXPECT_EQ(shot.At(25, 25), Black);
    // Screen points count y upwards from the bottom, unlike the rows of a bitmap: 2.5 m above the
    // middle is y = 75 here but row 25 in the shot. The third number is the distance from the
    // camera.
    EXPECT_LT(Distance(Eye->WorldToScreenPoint({2.5f, 2.5f, 5}), {75, 75, 5}), 0.01f);
    EXPECT_LT(Distance(Eye->ScreenToWorldPoint({75, 75, 5}), {2.5f, 2.5f, 5}), 0.01f);
}

TEST_F(Drawing, AnOrthographicCameraShowsThingsAtTheirSizeAtAnyDistance)
{
    Eye->Orthographic = true;
    // Half the height of the view in metres, so 10 m fill the 100 pixels. That is the scale of the
    // perspective camera at 5 m, and the same pixels are checked although the quad is 20 m away.
    Eye->OrthographicSize = 5.0f;
    Eye->FarClip = 50.0f;
    Add("Quad", {2.5f, 2.5f, 20}, 4)->Properties().SetTexture("_MainTex", Corners());
    const Bitmap shot = Shoot();
    EXPECT_EQ(shot.At(65, 15), Red);
    EXPECT_EQ(shot.At(85, 15), Green);
    EXPECT_EQ(shot.At(65, 35), Blue);
    EXPECT_EQ(shot.At(25, 75), Black);

    EXPECT_LT(Distance(Eye->WorldToScreenPoint({2.5f, 2.5f, 20}), {75, 75, 20}), 0.01f);
    EXPECT_LT(Distance(Eye->ScreenToWorldPoint({75, 75, 40}), {2.5f, 2.5f, 40}), 0.01f);
    // In an orthographic view the rays are parallel, so the position on the screen moves the ray's
    // origin, which lies on the near plane, and leaves its direction along z.
    const Ray ray = Eye->ViewportPointToRay({0.75f, 0.75f});
    EXPECT_LT(Distance(ray.Origin, {2.5f, 2.5f, Eye->NearClip}), 0.01f);
    EXPECT_GT(ray.Direction.z, 0.999f);
    EXPECT_TRUE(Eye->GetFrustum().Contains({4.9f, -4.9f, 49}));
    EXPECT_FALSE(Eye->GetFrustum().Contains({5.1f, 0, 20}));
    EXPECT_FALSE(Eye->GetFrustum().Contains({0, 0, 51}));
}

TEST_F(Drawing, AModelKeepsItsLookInLeftHandedSpace)
{
    // One triangle that faces +z, with its right angle at the origin and a leg along the file's +x.
    const std::filesystem::path file = testing::TempDir() + "triangle.gltf";
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // when the model is read. The count can claim more vertices than the 36 bytes of data hold.
    const auto write = [&](int count) {
        std::ofstream(file) << R"({"asset":{"version":"2.0"},"nodes":[{"mesh":0,"translation":[2,0,0]}],
            "meshes":[{"name":"Leg","primitives":[{"attributes":{"POSITION":0}}]},
                {"name":"Lit","primitives":[{"attributes":{"POSITION":0},"material":0},{"attributes":{"POSITION":0}}]}],
            "materials":[{"name":"Lit"}],
            "accessors":[{"bufferView":0,"componentType":5126,"type":"VEC3","count":)"
                            << count << R"(}],
            "bufferViews":[{"buffer":0,"byteLength":36}],
            "buffers":[{"byteLength":36,"uri":"data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAA"}]})";
    };
    write(3);
    const Ref<Model> model = Model::Read(file);
    // The file's space is right-handed and the engine's left-handed, so x changes its sign while z
    // keeps it.
    EXPECT_EQ(model->Nodes.at(0).Position, Vector3(-2, 0, 0));
    // A mesh with no material is read for collision and needs no normals; a drawn one gets them when its file has none.
    const Ref<Mesh> lit = model->FindMesh("Lit");
    EXPECT_TRUE(model->FindMesh("Leg")->Normals.empty());
    // Two parts of three vertices each. The second part has no material, but the first one's makes
    // the whole mesh a drawn one, so all six get normals.
    EXPECT_EQ(lit->Normals, std::vector<Vector3>(6, {0, 0, 1}));
    EXPECT_EQ(lit->Positions.capacity(), 6u) << "Sized once for both parts";
    EXPECT_EQ(lit->Indices.capacity(), 6u);
    // With x mirrored and a scale of 4, the corners are at (0, 0), (-4, 0) and (0, 4), and (40,
    // 40) lies inside them. The triangle faces +z, away from the camera, so nothing shows until
    // the half turn, which also moves it to the right of the middle.
    const auto renderer = Add("Quad", {0, 0, 5}, 4);
    renderer->SetMesh(model->FindMesh("Leg"));
    EXPECT_EQ(Shoot().At(40, 40), Black) << "Seen from behind";
    renderer->GetTransform().SetEulerAngles({0, 180, 0});
    EXPECT_EQ(Shoot().At(60, 40), White);
    EXPECT_TRUE(model->FindMesh("Leg")->IsReleased()) << "Drawn, and read by nothing else";
    EXPECT_TRUE(lit->Releasable && !lit->IsReleased()) << "Not drawn yet";

    // 300 vertices would need 3600 bytes of the 36 there are. The error has to name the file, as
    // has the one for reading a glTF file as a picture.
    write(300);
    EXPECT_THAT([&] { Model::Read(file); }, testing::ThrowsMessage<std::exception>(testing::HasSubstr("triangle.gltf")));
    EXPECT_THAT([&] { Bitmap::Load(file); }, testing::ThrowsMessage<std::exception>(testing::HasSubstr("triangle.gltf")));
    std::filesystem::remove(file);
}

TEST_F(Drawing, AReleasedMeshDrawsOnAndRefusesWhatNeedsItsLists)
{
    const auto draw = [&](const Ref<Mesh>& mesh) {
        const auto renderer = Add("Quad", {0, 0, 5}, 4);
        renderer->SetMesh(mesh);
        return renderer;
    };
    const Ref<Mesh> released = Mesh::MakeQuad();
    // Has to be set before the first draw, because the lists are given up once the device has its
    // copy.
    released->Releasable = true;
    const Bounds bounds = released->GetBounds();
    const auto renderer = draw(released);
    EXPECT_EQ(Shoot().At(50, 50), White);
    ASSERT_TRUE(released->IsReleased());
    // The capacity shows that the memory was really given back; a list that was merely cleared
    // would have size 0 and still hold it.
    EXPECT_EQ(released->Positions.capacity() + released->Indices.capacity() + released->Uv.capacity(), 0u);
    EXPECT_EQ(released->VertexCount(), 4u);
    EXPECT_EQ(released->IndexCount(), 6u);
    EXPECT_EQ(released->GetBounds().Center, bounds.Center);
    EXPECT_EQ(released->GetBounds().Extents, bounds.Extents);
    EXPECT_EQ(Shoot().At(50, 50), White) << "Drawn again from the device's copy";

    // Whatever would read or change the lists must fail by an exception that names the mesh,
    // rather than work on empty lists.
    const auto refused = testing::ThrowsMessage<std::exception>(testing::HasSubstr("'Quad' gave its vertices"));
    EXPECT_THAT([&] { released->Clone(); }, refused);
    EXPECT_THAT([&] { released->RequireData("collision"); }, refused);
    EXPECT_THAT([&] { released->Commit(); }, refused);
    EXPECT_THAT([&] { Mesh().Append(*released, Matrix4(1.0f)); }, refused);
    // Without its copy on the device the mesh would have to be uploaded again, but one made in
    // code has no file to read from. The frame reports this as an error and does not throw.
    released->DeviceData.reset();
    {
        const Testing::ExpectedErrors errors;
        Shoot();
        EXPECT_TRUE(errors.Contains("'Quad' gave its vertices to the device once")) << "Nothing to send a second time";
    }
    // The renderer goes now, or the next frame would again try to draw a mesh that cannot be
    // uploaded.
    renderer->GetObject().DestroyNow();

    // A reader that took the lists before the first draw keeps them; a mesh made in code is never released.
    const Ref<Mesh> collided = Mesh::MakeQuad();
    collided->Releasable = true;
    collided->RequireData("collision");
    const Ref<Mesh> made = Mesh::MakeCube();
    draw(collided);
    // Farther back than the quad but still in view, so that the cube is uploaded as well. Its 24
    // vertices are four for each of six faces.
    draw(made)->GetTransform().SetPosition({0, 0, 8});
    Shoot();
    EXPECT_EQ(collided->Positions.size(), 4u);
    EXPECT_EQ(made->Positions.size(), 24u);
    EXPECT_FALSE(collided->IsReleased() || made->IsReleased());
}

TEST_F(Drawing, AMeshFromABinaryFileHoldsNoListsUntilItIsNeeded)
{
    const std::filesystem::path file = testing::TempDir() + "triangle.glb";
    WriteBinaryTriangle(file);
    const Ref<Model> model = Model::Read(file);
    const Ref<Mesh> lit = model->FindMesh("Lit");
    const Ref<Mesh> leg = model->FindMesh("Leg");
    // Unlike the mesh of the text file above, this one is released from the start, because its
    // lists can be fetched from the binary file when the device wants them.
    ASSERT_TRUE(lit->IsReleased()) << "Only the device reads it, and it has not been drawn";
    EXPECT_EQ(lit->Positions.capacity() + lit->Normals.capacity() + lit->Indices.capacity(), 0u);
    EXPECT_EQ(lit->VertexCount(), 3u);
    EXPECT_EQ(lit->IndexCount(), 3u);
    EXPECT_EQ(lit->GetBounds().Center, leg->GetBounds().Center);
    EXPECT_EQ(leg->Positions.size(), 3u) << "Collision reads it at once";

    const auto renderer = Add("Quad", {0, 0, 5}, 4);
    renderer->SetMesh(lit);
    renderer->GetTransform().SetEulerAngles({0, 180, 0});
    EXPECT_EQ(Shoot().At(60, 40), White);
    EXPECT_TRUE(lit->IsReleased()) << "Given up again once the device has it";
    // Dropping the device's copy forces another upload, for which the lists are read from the file
    // once more.
    lit->DeviceData.reset();
    EXPECT_EQ(Shoot().At(60, 40), White) << "Read again for another upload";

    // A reader that needs the lists gets those of the file, and keeps them.
    lit->RequireData("collision");
    EXPECT_EQ(lit->Positions, leg->Positions);
    // Mirroring x turns the triangle's winding round, so the file's 0, 1, 2 is read as 0, 2, 1.
    EXPECT_EQ(lit->Indices, std::vector<std::uint32_t>({0, 2, 1}));
    EXPECT_EQ(lit->Normals, std::vector<Vector3>(3, {0, 0, 1}));
    Shoot();
    EXPECT_FALSE(lit->IsReleased());

    // A file that can no longer give the lists is reported when they are needed, and the mesh stays as it was.
    const Ref<Mesh> cut = Model::Read(file)->FindMesh("Lit");
    // The 40 bytes that stay hold the two headers and 20 bytes of JSON, and none of the vertices.
    // The mesh was read while the file was whole and goes back to it only when its lists are asked
    // for.
    std::filesystem::resize_file(file, 40);
    EXPECT_THAT([&] { cut->RequireData("collision"); },
                testing::ThrowsMessage<std::exception>(testing::HasSubstr("triangle.glb")));
    EXPECT_TRUE(cut->IsReleased());
    EXPECT_EQ(cut->VertexCount(), 3u);
    // The same failure while drawing is reported as an error and leaves the frame running, where
    // RequireData throws to its caller.
    renderer->SetMesh(cut);
    {
        const Testing::ExpectedErrors errors;
        Shoot();
        EXPECT_TRUE(errors.Contains("'Lit' cannot read its vertices again"));
    }
    std::filesystem::remove(file);
}

TEST_F(Drawing, AMeshFromABinaryFileLeavesTheDeviceWhenIdleAndComesBackFromTheFile)
{
    const std::filesystem::path file = testing::TempDir() + "idle.glb";
    WriteBinaryTriangle(file);
    // Reads the model anew for each renderer, so the two meshes are separate and one can leave the
    // device while the other stays.
    const auto draw = [&](float x) {
        const auto renderer = Add("Quad", {x, 0, 5}, 4);
        renderer->SetMesh(Model::Read(file)->FindMesh("Lit"));
        renderer->GetTransform().SetEulerAngles({0, 180, 0});
        return renderer;
    };
    draw(-5);
    const auto idle = draw(0);
    // Some seconds out of sight, behind the camera.
    const auto away = [&] {
        // 700 frames of 0.02 s are 14 s. The other triangle is drawn all the while, so its mesh
        // does not count as idle.
        idle->GetTransform().SetPosition({0, 0, -5});
        for (int frame = 0; frame < 700; ++frame)
            FrameLoop::Instance().RunFrame(0.02f);
    };
    EXPECT_EQ(Shoot().At(60, 40), White);
    away();
    idle->GetTransform().SetPosition({0, 0, 5});
    const Bitmap back = Shoot();
    EXPECT_EQ(back.At(60, 40), White) << "Read again from its file";
    EXPECT_EQ(back.At(10, 40), White);

    // Had it stayed on the device, as the one drawn all along did, it would not need the file.
    away();
    // Now the file cannot give the vertices again. The triangle that was drawn throughout still
    // shows from the device's copy, while the one that was away must ask the file and fails, which
    // proves that it had left.
    std::filesystem::resize_file(file, 40);
    EXPECT_EQ(Shoot().At(10, 40), White);
    idle->GetTransform().SetPosition({0, 0, 5});
    {
        const Testing::ExpectedErrors errors;
        Shoot();
        EXPECT_TRUE(errors.Contains("'Lit' cannot read its vertices again"));
    }
    std::filesystem::remove(file);
}

TEST_F(Drawing, EqualThingsShareADrawAndTheRestIsCulled)
{
    // Three quads are in view and share one draw of 3 * 2 = 6 triangles. The one at x = 50 is
    // outside the view, the next is more than 5 m away with a limit of 4, and the last is on a
    // layer that the camera leaves out.
    for (float x : {-3.0f, 0.0f, 3.0f, 50.0f})
        Add("Quad", {x, 0, 5}, 1);
    Add("Quad", {0, 3, 5}, 1)->MaxDistance = 4.0f;
    Add("Quad", {0, -3, 5}, 1)->GetObject().SetLayer(3);
    Eye->CullingMask = LayerMask::Of(0);
    const Bitmap shot = Shoot();
    EXPECT_EQ(Graphics::Statistics().Draws, 1);
    EXPECT_EQ(Graphics::Statistics().Triangles, 6);
    EXPECT_EQ(shot.At(20, 50), White);
    EXPECT_EQ(shot.At(80, 50), White);
}

TEST_F(Drawing, TransparentThingsBlendFromFarToNearAndAQueuedMeshLastsOneFrame)
{
    // The near quad is half transparent red, the far one opaque blue. Drawn from far to near, blue
    // first covers the black and red then takes half: 128 of each. The other way round the blue
    // would cover the red.
    Add("Quad", {0, 0, 4}, 4, "materials/UnlitTransparent")->SetColor({1, 0, 0, 0.5f});
    PropertyBlock blue;
    blue.SetColor("_Color", Colors::Blue);
    Graphics::DrawMesh(Mesh::MakeQuad(), Compose({0, 0, 6}, {}), Resources::Require<Material>("materials/UnlitTransparent"), 0,
                       &blue);
    const Color32 both = Shoot().At(50, 50);
    EXPECT_NEAR(both.R, 128, 2);
    EXPECT_NEAR(both.B, 128, 2);
    // DrawMesh queued the blue quad for one frame, so in the next one the red quad blends over
    // black alone.
    EXPECT_EQ(Shoot().At(50, 50).B, 0);
}

TEST_F(Drawing, TheSunCastsShadowsAndFogHidesTheFarPlane)
{
    const auto sun = SceneObject::Create("Sun")->AddComponent<Light>();
    sun->Kind = LightKind::Directional;
    sun->CastsShadows = true;
    // The light falls at 45 degrees towards +x, so a point's shadow lies as far to the right as
    // the point is high. The camera hangs 5 m above the ground and looks straight down, with x
    // still to the right.
    sun->GetTransform().SetEulerAngles({45, 90, 0});
    Lighting::Instance().Ambient = Colors::Black;
    Eye->GetTransform().SetPose({0, 5, 0}, FromEuler(90, 0, 0));
    Eye->FarClip = 10.0f;
    Add("Plane", {}, 20, "materials/Ground");
    // The cube spans heights 1.5 to 2.5, so its shadow runs from x = 1 to x = 3, columns 60 to 80.
    // Column 72 is inside it; column 28 is the mirrored spot, which stays in the light.
    Add("Cube", {0, 2, 0}, 1, "materials/Lit")->CastShadows = true;
    const Bitmap shot = Shoot();
    EXPECT_LT(shot.At(72, 50).R, 10);
    EXPECT_GT(shot.At(28, 50).R, 150);
    // A level without shadows gives the map's memory back, and the next one with them makes it again.
    Quality::Current().Shadows = false;
    EXPECT_GT(Shoot().At(72, 50).R, 150);
    Quality::Current().Shadows = true;
    EXPECT_LT(Shoot().At(72, 50).R, 10);

    Lighting::Instance().FogEnabled = true;
    Lighting::Instance().FogColor = Colors::Blue;
    // This brings the far plane to just behind the ground, 5 m away. Fog is full at the far plane,
    // so the lit spot turns blue and loses its red.
    Eye->FarClip = 5.001f;
    EXPECT_LT(Shoot().At(28, 50).R, 5);
}

TEST_F(Drawing, OnlyCastersWhoseShadowsCanFallInTheViewGoIntoTheShadowMap)
{
    const auto sun = SceneObject::Create("Sun")->AddComponent<Light>();
    sun->Kind = LightKind::Directional;
    sun->CastsShadows = true;
    sun->GetTransform().SetEulerAngles({45, 90, 0});
    Lighting::Instance().Ambient = Colors::Black;
    Eye->GetTransform().SetPose({0, 5, 0}, FromEuler(90, 0, 0));
    Eye->FarClip = 10.0f;
    Add("Plane", {}, 20, "materials/Ground");
    // Both stand beside the view on the side of the sun, inside the map; only the high one's shadow reaches the view.
    Add("Cube", {-8, 0.5f, 0}, 1, "materials/Lit")->CastShadows = true;
    EXPECT_GT(Shoot().At(35, 50).R, 150);
    // The two triangles of the ground. The statistics count the shadow map's triangles too, so the
    // high cube adds 12 for its shadow and makes 14, though the camera does not see the cube
    // itself.
    EXPECT_EQ(Graphics::Statistics().Triangles, 2);
    Add("Cube", {-6, 4, 0}, 1, "materials/Lit")->CastShadows = true;
    const Bitmap shot = Shoot();
    EXPECT_EQ(Graphics::Statistics().Triangles, 14);
    EXPECT_LT(shot.At(35, 50).R, 10);
    EXPECT_GT(shot.At(70, 50).R, 150);
}

TEST_F(Drawing, ARenderTextureHasATransparentGroundAndShowsUprightAtAnyRenderScale)
{
    Add("Quad", {0, 2.5f, 5}, 4)->Properties().SetTexture("_MainTex", Corners());
    const auto picture = MakeRef<RenderTexture>(50, 50, 24);
    // Switched off, the camera draws only when Render is called, and the frames below show nothing
    // but the overlay.
    Eye->SetEnabled(false);
    Eye->Target = picture;
    Eye->Background = Colors::Clear;
    Eye->Render();
    // Here a metre at 5 m is 5 pixels, so the quad fills columns 15 to 35 and rows 2.5 to 22.5.
    // The first point lies in its red quarter and the second below it, on the ground.
    EXPECT_EQ(picture->ReadPixels().At(20, 8), Red);
    EXPECT_EQ(picture->ReadPixels().At(20, 40).A, 0);

    const Connection overlay = Graphics::Overlay().Connect([&] {
        // With the unit matrix the corners are given from -1 to 1 across the window, y upwards,
        // and the picture's (0, 0) goes to the top left. Window pixel (40, 15) therefore shows
        // about (20, 7.5) of the picture, its red quarter, at either scale.
        const FlatVertex corners[] = {{{-1, 1, 0}, {0, 0}}, {{1, 1, 0}, {1, 0}}, {{1, -1, 0}, {1, 1}}, {{-1, -1, 0}, {0, 1}}};
        const std::uint32_t indices[] = {0, 1, 2, 0, 2, 3};
        DrawFlat(corners, indices, picture.Get(), FlatShading::Image, Matrix4(1.0f));
    });
    for (float scale : {1.0f, 0.5f})
    {
        Screen::SetRenderScale(scale);
        EXPECT_EQ(Shoot().At(40, 15), Red) << scale;
    }

    // The copy of the scaled screen to the window is compiled only while the screen is scaled.
    const Shader& copy = *Device::Current()->Copy->GetShader();
    EXPECT_EQ(copy.CompiledCount(), 1u);
    Screen::SetRenderScale(1.0f);
    EXPECT_EQ(Shoot().At(40, 15), Red);
    EXPECT_EQ(copy.CompiledCount(), 0u);
}

TEST_F(Drawing, APooledTargetLeavesTheDeviceOnceNobodyHasBorrowedItForASecondOrAsMemoryRunsLow)
{
    // Binding the target makes it on the device. The returned reference is the loan: while it is
    // held the target is borrowed, and once it is dropped the pool may lend it again.
    const auto borrow = [](int side) {
        const Ref<RenderTexture> target = RenderTexture::Temporary(side, side);
        target->BindAsTarget();
        return target;
    };
    const Ref<RenderTexture> kept = borrow(8);
    // The reference from borrow ends with this line, so only the pool keeps the target now. A weak
    // reference can watch it without counting as a borrower.
    WeakRef<RenderTexture> idle = borrow(16);
    {
        const Ref<RenderTexture> again = RenderTexture::Temporary(16, 16);
        // Asking for the same size finds the free target, which also starts its waiting time anew.
        EXPECT_EQ(again, idle.Lock()) << "a free target is lent again";
    }
    for (int frame = 0; frame < 60; ++frame)
        FrameLoop::Instance().RunFrame(0.02f);
    EXPECT_TRUE(idle.Lock()) << "it goes before its time";
    // It leaves the device once 61 more frames have ended without borrowing it, and the pool in the frame after.
    for (int frame = 0; frame < 3; ++frame)
        FrameLoop::Instance().RunFrame(0.02f);
    EXPECT_FALSE(idle.Lock());
    // This one went unused for just as long, but its reference was held throughout.
    EXPECT_TRUE(kept->IsCreated()) << "a borrowed target is let go";

    idle = borrow(16);
    FrameLoop::Instance().RunFrame(0.02f);
    // After low memory one frame is enough, where the wait above took more than 60.
    Residency::LowMemory();
    FrameLoop::Instance().RunFrame(0.02f);
    EXPECT_FALSE(idle.Lock()) << "low memory leaves it on the device";
}

TEST_F(Drawing, TheInterfaceLetsGoOfItsVariantsForTheScreenThatItNoLongerDrawsInto)
{
    const Ref<Texture> texture = Corners();
    // The overlay reads this list in each frame, so changing it between frames changes what is
    // drawn. It holds plain pointers; the reference above keeps the texture alive.
    std::vector<const Texture*> drawn;
    const Connection overlay = Graphics::Overlay().Connect([&] {
        const FlatVertex corner[] = {{{-1, 1, 0}, {0, 0}}, {{1, 1, 0}, {1, 0}}, {{1, -1, 0}, {1, 1}}};
        const std::uint32_t indices[] = {0, 1, 2};
        for (const Texture* each : drawn)
            DrawFlat(corner, indices, each, FlatShading::Image, Matrix4(1.0f));
    });
    const Shader& flat = *Device::Current()->Flat->GetShader();
    const auto variantsAfterFrame = [&](float scale, std::vector<const Texture*> textures) {
        Screen::SetRenderScale(scale);
        drawn = std::move(textures);
        Shoot();
        return flat.CompiledCount();
    };
    // Variants differ by whether there is a texture and by whether the screen is scaled: two here,
    // into the window itself.
    EXPECT_EQ(variantsAfterFrame(1.0f, {nullptr, texture.Get()}), 2u);
    // The change to a scaled screen drops both variants for the window and makes one for the
    // scaled screen.
    EXPECT_EQ(variantsAfterFrame(0.5f, {texture.Get()}), 1u);
    // From one scaled size to another the textured variant is kept although this frame does not
    // use it.
    EXPECT_EQ(variantsAfterFrame(0.75f, {nullptr}), 2u) << "Still into a scaled screen";
    EXPECT_EQ(variantsAfterFrame(1.0f, {nullptr}), 1u);
    Screen::SetRenderScale(1.0f);
}

TEST_F(Drawing, ATaggedPassTakesOnlyItsMaterialsAndDrawLastAddsHiddenThings)
{
    Add("Quad", {-2.5f, 0, 5}, 4, "materials/Lamp");
    Add("Quad", {2.5f, 0, 5}, 4);
    // Out of the pass for two reasons, its layer and its inactive object. It stands nearer than
    // the white quad and covers columns 69 to 93, so the point at 75 shows which of them was
    // drawn.
    const auto hidden = Add("Quad", {2.5f, 0, 4}, 2);
    hidden->SetColor(Colors::Red);
    hidden->GetObject().SetLayer(3);
    hidden->GetObject().SetActive(false);
    Eye->CullingMask = LayerMask::Of(0);
    const auto picture = MakeRef<RenderTexture>(100, 100, 24);
    Eye->SetEnabled(false);
    Eye->Target = picture;

    Eye->Commands.ClearColor = Colors::Blue;
    Eye->RenderTagged("Emission");
    const Bitmap glow = picture->ReadPixels();
    EXPECT_NEAR(glow.At(25, 50).R, 204, 2) << "Through its own pass";
    // The white quad's material has no Emission pass, so the clear colour shows in its place.
    EXPECT_EQ(glow.At(75, 50), Blue);

    Eye->Commands.ClearColor.reset();
    Eye->Render();
    EXPECT_EQ(picture->ReadPixels().At(75, 50), White);
    // DrawLast names the renderer itself, so neither the culling mask nor its switched-off object
    // keeps it out.
    Eye->Commands.DrawLast = {hidden};
    Eye->Render();
    EXPECT_EQ(picture->ReadPixels().At(75, 50), Red);
    EXPECT_EQ(picture->ReadPixels().At(25, 50), White);
}

TEST_F(Drawing, BonesMoveASkinnedMesh)
{
    const Ref<Mesh> mesh = Mesh::MakeQuad();
    mesh->Joints.resize(1);
    // Each of the four vertices hangs on joint 0 with its full weight. The renderer stays at the
    // origin and the bone moves to x = 3, so white at column 80 shows that the bone places the
    // mesh.
    mesh->Skin.assign(4, {{}, {1, 0, 0, 0}});
    const auto renderer = SceneObject::Create("Skin")->AddComponent<SkinnedMeshRenderer>();
    renderer->SetMesh(mesh);
    renderer->SetMaterial(Resources::Require<Material>("materials/Unlit"));
    renderer->RootBone = &SceneObject::Create("Bone")->GetTransform();
    renderer->Bones = {renderer->RootBone};
    renderer->RootBone->SetPosition({3, 0, 5});
    EXPECT_EQ(Shoot().At(80, 50), White);
}

TEST_F(Drawing, AMeshLooksTheSameWhateverTheWidthOfItsIndicesAndNormals)
{
    // Normals in whole 127ths go to the device as bytes and finer ones as floats; beyond 65,536 vertices the indices
    // need 32 bits. Each triangle of the quad is a part of its own, so the second starts partway into the indices.
    const auto sun = SceneObject::Create("Sun")->AddComponent<Light>();
    sun->Kind = LightKind::Directional;
    sun->GetTransform().SetEulerAngles({20, 30, 0});
    Lighting::Instance().Ambient = Colors::Black;
    const auto shade = [&](const Vector3& normal, std::size_t spare) {
        const Ref<Mesh> mesh = Mesh::MakeQuad();
        // The spare vertices are used by no triangle and only raise the count: 4 + 70000 passes
        // 65,536. The other lists have to grow with the positions, one entry for each vertex.
        mesh->Positions.insert(mesh->Positions.end(), spare, Vector3());
        mesh->Colors.resize(mesh->Positions.size());
        mesh->Uv.resize(mesh->Positions.size());
        mesh->Normals.assign(mesh->Positions.size(), normal);
        mesh->Parts = {{0, 3, "materials/Lit"}, {3, 3, "materials/Lit"}};
        mesh->Commit();
        const auto renderer = Add("Quad", {0, 0, 5}, 8, "materials/Lit");
        renderer->SetMesh(mesh);
        renderer->SetMaterials({Resources::Require<Material>("materials/Lit"), Resources::Require<Material>("materials/Lit")});
        // The points (1, 2) and (-1, -2) in metres lie on opposite sides of either diagonal of the
        // quad, so each reads a different triangle and hence a different part.
        const Bitmap shot = Shoot();
        // Taken away at once, so that the next mesh is drawn alone.
        renderer->GetObject().DestroyNow();
        return std::pair(shot.At(60, 30), shot.At(40, 70));
    };
    // Normalized, the vector times 127 is about (45.4, 34.1, -113.6); rounded to (45, 34, -114) it
    // fits bytes without loss.
    const Vector3 steps = glm::round(Normalized(Vector3(0.4f, 0.3f, -1.0f)) * 127.0f) / 127.0f;
    const auto reference = shade(steps, 0);
    EXPECT_GT(reference.first.R, 20);
    EXPECT_EQ(reference.first, reference.second);
    const auto straight = shade({0, 0, -1}, 0);
    EXPECT_NE(straight.first, reference.first) << "The normal is read";
    // -2 is also a whole number of 127ths, but at -254 it is beyond a signed byte.
    EXPECT_EQ(shade({0, 0, -2}, 0), straight) << "Whatever its length";
    // The added 0.001 is about an eighth of a step of 1/127, so these normals are not whole steps
    // and take the way of floats. The shade may then differ by 1.
    for (const auto& [normal, spare] :
         {std::pair(steps, 70000), std::pair(steps + Vector3(1e-3f), 0), std::pair(steps + Vector3(1e-3f), 70000)})
    {
        const auto [first, second] = shade(normal, static_cast<std::size_t>(spare));
        EXPECT_LE(std::abs(first.R - reference.first.R), 1) << spare;
        EXPECT_LE(std::abs(second.R - reference.second.R), 1) << spare;
    }
}

TEST_F(Stage, VisibilityIsKeptWithoutAWindow)
{
    const auto cube = Add("Cube", {0, 0, 5}, 1);
    int notices = 0;
    const Connection watch = cube->BecameInvisible.Connect([&] { ++notices; });
    Shoot();
    EXPECT_TRUE(cube->IsVisible());

    cube->GetTransform().SetPosition({0, 0, -5});
    // Several frames pass out of sight, yet leaving the view gives a single notice.
    FrameLoop::Instance().RunFor(0.1f);
    EXPECT_FALSE(cube->IsVisible());
    EXPECT_EQ(notices, 1);

    cube->GetTransform().SetPosition({0, 0, 5});
    Shoot();
    // Switching a visible renderer off also counts as becoming invisible.
    cube->GetObject().SetActive(false);
    Shoot();
    EXPECT_EQ(notices, 2);
}

// The bounds are kept between frames, so every way of moving a renderer must reach them.
TEST_F(Stage, BoundsFollowEveryMoveOfTheRendererItsParentsAndItsMesh)
{
    const auto cube = Add("Cube", {0, 0, 5}, 1);
    const auto holder = SceneObject::Create("Holder");
    const auto middle = SceneObject::Create("Middle", holder);
    const auto other = SceneObject::Create("Other");
    other->GetTransform().SetPosition({0, 20, 0});
    const auto offBy = [&](const Vector3& expected) { return Magnitude(cube->WorldBounds().Center - expected); };
    EXPECT_LT(offBy(Vector3(0, 0, 5)), 1e-4f);

    // With false the local position is kept. The parents still stand at the origin, so the bounds
    // do not move either.
    cube->GetTransform().SetParent(middle, false);
    EXPECT_LT(offBy(Vector3(0, 0, 5)), 1e-4f);
    holder->GetTransform().SetPosition({1, 0, 0});
    EXPECT_LT(offBy(Vector3(1, 0, 5)), 1e-4f);
    // The middle was brought up to date by the reading above; a move at the top must still come through it.
    holder->GetTransform().SetPosition({2, 0, 0});
    middle->GetTransform().SetLocalPosition({0, 3, 0});
    EXPECT_LT(offBy(Vector3(2, 3, 5)), 1e-4f);
    // With true the place in the world is kept, which makes the local position (2, -17, 5) under a
    // parent at height 20. Lowering that parent to 10 then gives -7.
    cube->GetTransform().SetParent(other, true);
    EXPECT_LT(offBy(Vector3(2, 3, 5)), 1e-4f);
    other->GetTransform().SetPosition({0, 10, 0});
    EXPECT_LT(offBy(Vector3(2, -7, 5)), 1e-4f);

    // A copy, because the loaded cube is a shared resource. The edit to its positions reaches the
    // bounds through Commit.
    const Ref<Mesh> mesh = cube->GetMesh()->Clone();
    cube->SetMesh(mesh);
    for (Vector3& position : mesh->Positions)
        position += Vector3(0, 0, 1);
    mesh->Commit();
    EXPECT_LT(offBy(Vector3(2, -7, 6)), 1e-4f);
}

// Renderers that keep still are found through the box of their cell, so each way of changing their bounds must take them
// out of it. Each case has a renderer settle out of sight and then brings it into view in one step.
TEST_F(Stage, WhatKeptStillIsSeenInTheFrameAfterItMovesOrChanges)
{
    const auto holder = SceneObject::Create("Holder");
    const auto cube = Add("Cube", {0, 0, -5}, 1);
    cube->GetTransform().SetParent(holder, true);
    const Ref<Mesh> mesh = cube->GetMesh()->Clone();
    cube->SetMesh(mesh);
    // The same cube shifted 10 m along z within the mesh, so that it is in view while its renderer
    // stands at -5.
    const Ref<Mesh> ahead = mesh->Clone();
    for (Vector3& position : ahead->Positions)
        position.z += 10.0f;
    ahead->Commit();
    const int hidden = 5;
    Eye->CullingMask = ~LayerMask::Of(hidden);
    // In front of the camera, but on the layer that the mask leaves out, so it comes into view
    // without moving.
    const auto far = Add("Cube", {0, 0, 10}, 1);
    far->GetObject().SetLayer(hidden);

    // Two seconds let the renderer settle, then the change gets a single frame to show, so a late
    // update fails. The last step puts things back for the next case.
    const auto settleThen = [&](const char* change, const Handle<MeshRenderer>& renderer, const auto& bringIntoView,
                                const auto& putBack) {
        FrameLoop::Instance().RunFor(2.0f);
        EXPECT_FALSE(renderer->IsVisible()) << change;
        bringIntoView();
        FrameLoop::Instance().RunFrame(0.02f);
        EXPECT_TRUE(renderer->IsVisible()) << change;
        putBack();
    };
    settleThen(
        "its own move", cube,
        [&] {
            cube->GetTransform().SetPosition({0, 0, 5});
        },
        [&] {
            cube->GetTransform().SetPosition({0, 0, -5});
        });
    settleThen(
        "its parent's move", cube,
        [&] {
            holder->GetTransform().SetPosition({0, 0, 10});
        },
        [&] { holder->GetTransform().SetPosition({}); });
    const auto shiftMesh = [&](float z) {
        for (Vector3& position : mesh->Positions)
            position.z += z;
        mesh->Commit();
    };
    settleThen(
        "its mesh", cube, [&] { shiftMesh(10.0f); }, [&] { shiftMesh(-10.0f); });
    settleThen(
        "another mesh", cube, [&] { cube->SetMesh(ahead); }, [&] { cube->SetMesh(mesh); });
    // The mesh is exchanged after the renderer has settled, so the commit that follows comes from
    // a mesh it did not have when it came to rest.
    FrameLoop::Instance().RunFor(2.0f);
    const Ref<Mesh> other = mesh->Clone();
    cube->SetMesh(other);
    settleThen(
        "a commit of the mesh that it was given while it kept still", cube,
        [&] {
            for (Vector3& position : other->Positions)
                position.z += 10.0f;
            other->Commit();
        },
        [&] { cube->SetMesh(mesh); });
    settleThen(
        "its layer", far, [&] { far->GetObject().SetLayer(0); }, [&] { far->GetObject().SetLayer(hidden); });
    settleThen(
        "being switched on again", far,
        [&] {
            // The layer changes while the object is off, so it is switching on that must bring the
            // new layer into account.
            far->GetObject().SetActive(false);
            far->GetObject().SetLayer(0);
            far->GetObject().SetActive(true);
        },
        [] {});
}

TEST_F(Stage, ParticlesAreEmittedAtTheirRateAndRunOut)
{
    const auto particles = SceneObject::Create("Smoke")->AddComponent<ParticleSystem>();
    // Without variation the particles live equally long, so the count holds steady once as many
    // run out as are emitted, and all are gone 1.1 s after emission stops.
    particles->Variation = 0.0f;
    FrameLoop::Instance().RunFor(3.0f);
    EXPECT_NEAR(particles->ParticleCount(), 10, 1);
    particles->EmissionEnabled = false;
    FrameLoop::Instance().RunFor(1.1f);
    EXPECT_EQ(particles->ParticleCount(), 0);
}

TEST_F(Drawing, AFrameThatWouldDrawWhatIsShownIsLeftUndrawnAndAnyChangeIsDrawnAtOnce)
{
    Graphics::SetSkipsStillFrames(true);
    // Skipping is global, so it is switched off again however the test ends.
    const ScopeExit restore([] { Graphics::SetSkipsStillFrames(false); });
    Eye->Background = Colors::Black;
    const auto quad = Add("Quad", {0, 0, 5}, 4);
    // A square of the interface over the top left corner, in the colour of its vertices times its picture.
    Color32 tint = White;
    const auto picture = MakeRef<PixelTexture>(Bitmap{1, 1, {White}});
    Ref<Texture> overlaid = picture;
    const auto paint = [&](const Color32& color) {
        // The pixel's four bytes are handed over straight from the colour in memory.
        picture->Update(0, 0, 1, 1, std::span(reinterpret_cast<const std::uint8_t*>(&color), sizeof color));
    };
    const Connection overlay = Graphics::Overlay().Connect([&] {
        // The square covers 0.4 of the 2 units across the window, 20 pixels, and so holds the
        // point (5, 5) checked below.
        const FlatVertex corner[] = {{{-1, 1, 0}, {0, 0}, tint},
                                     {{-0.6f, 1, 0}, {1, 0}, tint},
                                     {{-0.6f, 0.6f, 0}, {1, 1}, tint},
                                     {{-1, 0.6f, 0}, {0, 1}, tint}};
        const std::uint32_t indices[] = {0, 1, 2, 0, 2, 3};
        DrawFlat(corner, indices, overlaid.Get(), FlatShading::Image, Matrix4(1.0f));
    });
    const auto frame = [] {
        FrameLoop::Instance().RunFrame(0.02f);
        return Graphics::WasFrameShown();
    };
    // The picture on the screen stays as the last frame shown left it.
    const auto settles = [&](Color32 middle, Color32 corner, Color32 ground = Black) {
        int shown = 0;
        for (int i = 0; i < 4; ++i)
            shown += frame();
        EXPECT_FALSE(frame()) << "It goes quiet after " << shown << " more frames";
        const Bitmap screen = Graphics::ReadScreen();
        EXPECT_EQ(screen.At(50, 50), middle);
        EXPECT_EQ(screen.At(5, 5), corner);
        EXPECT_EQ(screen.At(90, 90), ground);
    };
    settles(White, White);

    const std::pair<const char*, std::function<void()>> changes[] = {
        {"a renderer's colour", [&] { quad->SetColor(Colors::Red); }},
        {"a move",
         [&] {
             quad->GetTransform().SetPosition({0, 0, 4.0f});
         }},
        {"a camera's field", [&] { Eye->Background = Colors::Blue; }},
        {"a vertex of the interface", [&] { tint = Green; }},
        {"a picture's pixels", [&] { paint(Red); }},
        {"a camera switched off", [&] { Eye->SetEnabled(false); }},
    };
    // The changes build on one another, without settling in between, and each must show in the
    // very next frame.
    for (const auto& [change, make] : changes)
    {
        make();
        EXPECT_TRUE(frame()) << change;
    }
    const Bitmap changed = Graphics::ReadScreen();
    // Vertex colour and picture are multiplied: green times red leaves nothing in any channel.
    EXPECT_EQ(changed.At(5, 5), Black) << "The green interface over a red picture";
    settles(Black, Black);

    // With the cameras' picture still, what moves over it is drawn over the picture that they drew last.
    Eye->SetEnabled(true);
    settles(Red, Black, Blue);
    for (const Color32 each : {Green, Blue, White})
    {
        paint(each);
        EXPECT_TRUE(frame());
        const Bitmap screen = Graphics::ReadScreen();
        // The green tint lets through the picture's green channel alone, so green and white give
        // green, and blue gives black.
        EXPECT_EQ(screen.At(5, 5), Color32(0, each.G, 0)) << "The green interface times its picture";
        EXPECT_EQ(screen.At(50, 50), Red);
        EXPECT_EQ(screen.At(90, 90), Blue);
    }

    // What a camera draws into a texture outside the frame's drawing, as a dialog's picture of a box, counts as drawn.
    const auto box = MakeRef<RenderTexture>(10, 10, 24);
    const auto filming = SceneObject::Create("Filming")->AddComponent<Camera>();
    filming->SetEnabled(false);
    filming->Target = box;
    filming->Background = Colors::Green;
    filming->GetTransform().SetRotation(AngleAxis(180.0f, Axis::Up)); // Away from the quad
    // The camera films into the box in each frame, before the overlay shows it. The frames must
    // still go quiet while its picture stays the same.
    const Connection film = FrameLoop::Instance().Hook(FramePhase::Animate, [&] { filming->Render(); });
    overlaid = box;
    EXPECT_TRUE(frame());
    settles(Red, Green, Blue);
    filming->Background = Colors::Black;
    EXPECT_TRUE(frame());
    EXPECT_EQ(Graphics::ReadScreen().At(5, 5), Black);
    settles(Red, Black, Blue);
    // Both are put back, and the last colour painted into the picture was white, so the corner
    // turns green.
    filming->Background = Colors::Green;
    overlaid = picture;

    // A scaled screen, and a window that lost its picture, draw again.
    Screen::SetRenderScale(0.5f);
    EXPECT_TRUE(frame());
    settles(Red, Green, Blue);
    Screen::SetRenderScale(1.0f);
    EXPECT_TRUE(frame());
    Graphics::Redraw();
    EXPECT_TRUE(frame());
    settles(Red, Green, Blue);
}
}
TEST_F(Drawing, OverAStillSceneOnlyWhereTheInterfaceChangedIsDrawnAgainAndTheRestKeepsItsPixels)
{
    Graphics::SetSkipsStillFrames(true);
    const ScopeExit restore([] { Graphics::SetSkipsStillFrames(false); });
    Eye->Background = Colors::Blue;
    Add("Quad", {0, 0, 5}, 4);
    // Over the scene, a veil over everything; a row of three squares at the top drawn in one call, as a batch of the
    // interface draws many pictures; and a square of its own in another.
    Color32 veil(0, 0, 0, 128);
    std::array<Color32, 3> row{Red, Green, Red};
    // And a row in the middle after a lone triangle, which puts its squares out of step with the pairs of triangles.
    std::array<Color32, 3> stepped{Red, Green, Red};
    std::optional<Vector2> lone = Vector2(0.6f, -1.0f);
    // Adds four corners starting at the lower left one, in units where the window runs from -1 to
    // 1. A size of 0.4 is a fifth of the window.
    const auto square = [](std::vector<FlatVertex>& vertices, Vector2 from, float size, Color32 tint) {
        for (const Vector2& corner : {Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)})
            vertices.push_back({Vector3(from + corner * size, 0.0f), {}, tint});
    };
    const auto draw = [](const std::vector<FlatVertex>& vertices) {
        std::vector<std::uint32_t> indices;
        // Every four vertices make one square of two triangles, so the list must hold nothing but
        // squares.
        for (std::uint32_t first = 0; first < vertices.size(); first += 4)
            indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
        DrawFlat(vertices, indices, nullptr, FlatShading::Image, Matrix4(1.0f));
    };
    const Connection overlay = Graphics::Overlay().Connect([&] {
        std::vector<FlatVertex> vertices;
        square(vertices, {-1, -1}, 2, veil);
        draw(vertices);
        vertices.clear();
        for (int i = 0; i < 3; ++i)
            square(vertices, {-1.0f + 0.6f * static_cast<float>(i), 0.6f}, 0.4f, row[static_cast<std::size_t>(i)]);
        draw(vertices);
        vertices.clear();
        for (int i = 0; i < 3; ++i)
            square(vertices, {-1.0f + 0.6f * static_cast<float>(i), -0.2f}, 0.4f, stepped[static_cast<std::size_t>(i)]);
        // The triangle's vertices come after the twelve of the squares, but its indices come
        // first. The squares' triangles are therefore numbers 1 and 2, 3 and 4, 5 and 6, rather
        // than starting at an even number.
        std::vector<std::uint32_t> indices{12, 13, 14};
        vertices.push_back({Vector3(-1.0f, 0.2f, 0.0f), {}, Red});
        vertices.push_back({Vector3(-0.9f, 0.2f, 0.0f), {}, Red});
        vertices.push_back({Vector3(-1.0f, 0.3f, 0.0f), {}, Red});
        for (std::uint32_t first = 0; first < 12; first += 4)
            indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
        DrawFlat(vertices, indices, nullptr, FlatShading::Image, Matrix4(1.0f));
        vertices.clear();
        if (lone)
            square(vertices, *lone, 0.4f, Blue);
        draw(vertices);
    });
    const auto frame = [] {
        FrameLoop::Instance().RunFrame(0.02f);
        return Graphics::WasFrameShown();
    };
    // What a frame drawn whole shows.
    const auto whole = [] {
        Graphics::SetSkipsStillFrames(false);
        FrameLoop::Instance().RunFrame(0.02f);
        Graphics::SetSkipsStillFrames(true);
        return Graphics::ReadScreen();
    };
    // A square is 20 pixels wide, 10 on a screen scaled to half; what changed is drawn again with a pixel or two to spare
    // around it. Scaled, the frame is stretched over the window where it changed.
    for (const float scale : {1.0f, 0.5f})
    {
        Screen::SetRenderScale(scale);
        // The changes below alter all of these, so each scale starts from the same picture.
        veil = Color32(0, 0, 0, 128), row = stepped = {Red, Green, Red}, lone = Vector2(0.6f, -1.0f);
        Eye->Background = Colors::Blue;
        for (int i = 0; i < 5; ++i)
            frame();
        EXPECT_FALSE(frame());

        const int side = static_cast<int>(100 * scale);
        // Two spare pixels on each side: (20 + 4) squared is 576 at full size and (10 + 4) squared
        // is 196 at half.
        const int square = (side / 5 + 4) * (side / 5 + 4);
        const int all = side * side;
        // The number is the most pixels that the frame may draw. A moved square counts twice,
        // where it was and where it is. The two squares far apart count three times, as one
        // changes colour and the other moves. The order matters, since the square must be taken
        // away before it can be added.
        const std::tuple<const char*, std::function<void()>, int> changes[] = {
            {"a colour in the middle of a call", [&] { row[1] = Blue; }, square},
            {"a colour in the middle of a call out of step with its pairs", [&] { stepped[1] = Blue; }, square},
            {"a square moved", [&] { lone = Vector2(-0.2f, -0.2f); }, 2 * square},
            {"a square taken away", [&] { lone.reset(); }, square},
            {"a square added", [&] { lone = Vector2(0.6f, -1.0f); }, square},
            {"two squares far apart", [&] { row[0] = Blue, lone = Vector2(0.6f, -0.6f); }, 3 * square},
            {"the veil, which covers everything", [&] { veil.A = 64; }, all},
            {"the scene", [&] { Eye->Background = Colors::Green; }, all},
        };
        for (const auto& [change, make, pixels] : changes)
        {
            make();
            EXPECT_TRUE(frame()) << change << " at " << scale;
            const int drawn = Graphics::Statistics().Pixels;
            EXPECT_LE(drawn, pixels) << change << " at " << scale;
            // At least the square's own area, 20 * 20 = 400 pixels at full size. For the last two
            // changes both limits are the whole screen, so the count must match it exactly.
            EXPECT_GE(drawn, pixels == all ? all : side * side / 25) << change << " at " << scale;
            for (int i = 0; i < 3; ++i)
                frame();
            EXPECT_FALSE(frame()) << change << " at " << scale;
            // Read before whole() is called, which draws over the screen.
            const Bitmap kept = Graphics::ReadScreen();
            EXPECT_EQ(kept.Pixels, whole().Pixels) << change << " at " << scale;
        }
    }
    Screen::SetRenderScale(1.0f);
}

TEST(ChangedAreas, AreFoundWhereThePiecesDifferInOrderAndJoinedWhereTheyOverlapOrAreTooMany)
{
    const auto at = [](int x, int y) { return PixelArea{x, y, x + 10, y + 10}; };
    const std::vector<FlatPiece> pieces{{1, at(0, 0)}, {2, at(50, 0)}, {3, at(100, 0)}, {4, at(150, 0)}};
    // Returns a copy of the pieces with one put in before the index or set in its place; the list
    // they are compared with stays as it was.
    const auto with = [&](std::size_t index, FlatPiece piece, bool inserted) {
        std::vector<FlatPiece> changed = pieces;
        if (inserted)
            changed.insert(changed.begin() + static_cast<std::ptrdiff_t>(index), piece);
        else
            changed[index] = piece;
        return changed;
    };
    EXPECT_THAT(ChangedAreas(pieces, pieces, 8), testing::IsEmpty());
    // A piece that comes in between shifts those after it, which still match.
    EXPECT_THAT(ChangedAreas(pieces, with(2, {9, at(70, 50)}, true), 8), testing::ElementsAre(at(70, 50)));
    // The same difference the other way round: a piece that is gone changes the area it covered.
    EXPECT_THAT(ChangedAreas(with(2, {9, at(70, 50)}, true), pieces, 8), testing::ElementsAre(at(70, 50)));
    // A piece that moves clears where it was.
    EXPECT_THAT(ChangedAreas(pieces, with(1, {2, at(50, 80)}, false), 8), testing::UnorderedElementsAre(at(50, 0), at(50, 80)));
    // Overlapping areas, which would be drawn twice, are joined.
    EXPECT_THAT(ChangedAreas(pieces, with(1, {2, at(55, 5)}, false), 8), testing::ElementsAre(PixelArea{50, 0, 65, 15}));

    // Beyond the limit, the nearest are joined, and what is drawn again still holds every change.
    std::vector<FlatPiece> before, now;
    // Every third piece gets another number in the same place, which makes ten changed areas
    // against a limit of four.
    for (int i = 0; i < 30; ++i)
    {
        before.push_back({1, at(i * 37 % 300, i * 53 % 300)});
        now.push_back({i % 3 == 0 ? 2u : 1u, before.back().Area});
    }
    const std::vector<PixelArea> areas = ChangedAreas(before, now, 4);
    EXPECT_LE(areas.size(), 4u);
    for (std::size_t i = 0; i < areas.size(); ++i)
        for (std::size_t j = i + 1; j < areas.size(); ++j)
            EXPECT_FALSE(areas[i].Overlaps(areas[j]));
    // A union that equals the area means that the changed piece lies wholly within it.
    for (std::size_t i = 0; i < now.size(); i += 3)
        EXPECT_TRUE(std::ranges::any_of(areas, [&](const PixelArea& area) { return area.Union(now[i].Area) == area; }));
}

}
