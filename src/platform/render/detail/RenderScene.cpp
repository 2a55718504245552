#include "platform/render/detail/RenderScene.h"

#include "platform/base/Global.h"
#include "platform/base/Log.h"
#include "platform/base/Residency.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Quality.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/render/detail/Device.h"
#include "platform/render/detail/ShaderProgram.h"
#include "platform/render/detail/ShadowMap.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/FrameTime.h"

#include <GLES2/gl2ext.h>
#include <numeric>

namespace Autoryn
{
namespace
{
constexpr float FarFogStart = 0.78f;      // As a share of the far plane's distance
constexpr double ShaderTimeWrap = 3600.0; // Seconds; keeps a float precise
constexpr std::size_t MaxLamps = 4;
constexpr float LowestCastingSun = 0.05f;  // The sine of the sun's height below which every caster in the map is drawn
constexpr std::size_t MaxChangedAreas = 8; // Of the overlay, drawn again each over the cameras' picture
constexpr int MaxStretchStep = 16;         // Window pixels, between those where a scaled frame's pixels line up
// Renderers that keep still this many frames are gathered into cells of this size along x and z.
constexpr std::uint64_t StillFrames = 30;
constexpr std::uint64_t SettleEvery = 8; // Frames
constexpr float CellSize = 32.0f;
constexpr float FarthestCell = 1e6f; // Metres from the origin; a renderer farther out stays with the moving ones
constexpr std::uint64_t Never = std::numeric_limits<std::uint64_t>::max();

std::optional<std::uint64_t> CellPlace(const Bounds& box)
{
    if (!IsFinite(box.Center) || !IsFinite(box.Extents) || std::abs(box.Center.x) > FarthestCell ||
        std::abs(box.Center.z) > FarthestCell)
        return std::nullopt;
    const auto x = static_cast<std::int32_t>(std::floor(box.Center.x / CellSize));
    const auto z = static_cast<std::int32_t>(std::floor(box.Center.z / CellSize));
    return std::uint64_t{static_cast<std::uint32_t>(x)} << 32 | static_cast<std::uint32_t>(z);
}

/// Whether the shadow of what fills the box can fall on something that the view holds, none of which lies below `floor`:
/// the box, swept along the sunlight down to that height, must reach into the view. A half-space that holds both ends of
/// the sweep holds all of it.
bool CanShade(const Frustum& view, const Bounds& box, const Vector3& sunlight, float floor)
{
    if (-sunlight.y < LowestCastingSun)
        return true;
    if (box.Max().y < floor)
        return false;
    const Vector3 sweep = sunlight * ((box.Max().y - floor) / -sunlight.y);
    for (const Plane& plane : view.Planes)
    {
        const float reach = Dot(glm::abs(plane.Normal), box.Extents);
        const float start = plane.SignedDistance(box.Center);
        if (std::max(start, start + Dot(plane.Normal, sweep)) < -reach)
            return false;
    }
    return true;
}

Global<RenderScene> instance;

void FitScaledScreen(Device& device)
{
    Ref<RenderTexture>& screen = device.ScaledScreen;
    const bool wasScaled = static_cast<bool>(screen);
    if (Screen::RenderScale() >= 1.0f)
        screen.Reset();
    else if (!screen || screen->Width() != Screen::Width() || screen->Height() != Screen::Height())
        screen = MakeRef<RenderTexture>(Screen::Width(), Screen::Height(), 24);
    if (wasScaled == static_cast<bool>(screen))
        return;
    // Nothing else copies a whole target as it is, and the interface now draws into a target of another format. The device
    // compiles a program anew for each format that it draws into, and keeps every one in memory while the program lives.
    device.Copy->GetShader()->ForgetVariants();
    device.Flat->GetShader()->ForgetVariants();
}

void ShowScaledScreen(Device& device)
{
    if (!device.ScaledScreen)
        return;
    const Ref<RenderTexture> screen = std::exchange(device.ScaledScreen, nullptr);
    Graphics::Blit(screen, nullptr);
    device.ScaledScreen = screen;
}
}

RenderScene::RenderScene()
    : _shadowMap(MakeRef<ShadowMap>()), _eachFrame(FrameLoop::Instance().Hook(FramePhase::Draw, [this] { DrawFrame(); }))
{
}

RenderScene::~RenderScene()
{
    for (Renderer* renderer : _renderers)
        renderer->_slot = renderer->_moving = renderer->_cell = renderer->_inCell = renderer->_tracked = -1;
}

RenderScene& RenderScene::Instance()
{
    return *instance;
}
RenderScene* RenderScene::IfCreated()
{
    return instance.IfCreated();
}

void RenderScene::Add(Renderer& renderer)
{
    renderer._slot = static_cast<int>(_renderers.size());
    _renderers.push_back(&renderer);
    StartMoving(renderer);
    // Seen in this frame before it was switched off.
    if (renderer._isSeen && renderer._tracked < 0)
    {
        renderer._tracked = static_cast<int>(_tracked.size());
        _tracked.push_back(&renderer);
    }
}

void RenderScene::Remove(Renderer& renderer)
{
    if (renderer._slot < 0)
        return;
    _renderers.back()->_slot = renderer._slot;
    _renderers[static_cast<std::size_t>(renderer._slot)] = _renderers.back();
    _renderers.pop_back();
    renderer._slot = -1;
    if (renderer._moving >= 0)
        StopMoving(renderer);
    if (renderer._cell >= 0)
        LeaveCell(renderer);
    Untrack(renderer);
}

void RenderScene::Moved(Renderer& renderer)
{
    if (renderer._cell >= 0)
    {
        LeaveCell(renderer);
        StartMoving(renderer);
    }
    else if (renderer._stillSince != Never)
        renderer._stillSince = _framesEnded;
}

void RenderScene::LayerChanged(Renderer& renderer)
{
    if (renderer._cell >= 0)
    {
        Cell& cell = _cells[static_cast<std::size_t>(renderer._cell)];
        cell.Layers = cell.Layers | LayerMask::Of(renderer._layer);
    }
}

void RenderScene::StartMoving(Renderer& renderer)
{
    renderer._moving = static_cast<int>(_moving.size());
    _moving.push_back(&renderer);
    renderer._stillSince = renderer.WatchesBoundsWhileStill() ? _framesEnded : Never;
}

void RenderScene::StopMoving(Renderer& renderer)
{
    Renderer* const last = _moving.back();
    last->_moving = renderer._moving;
    _moving[static_cast<std::size_t>(renderer._moving)] = last;
    _moving.pop_back();
    renderer._moving = -1;
}

void RenderScene::LeaveCell(Renderer& renderer)
{
    std::vector<Sighting>& members = _cells[static_cast<std::size_t>(renderer._cell)].Members;
    Sighting& place = members[static_cast<std::size_t>(renderer._inCell)];
    place = members.back();
    place.Seen->_inCell = renderer._inCell;
    members.pop_back();
    renderer._cell = renderer._inCell = -1;
    renderer.WatchBounds(false);
}

void RenderScene::Settle()
{
    ++_framesEnded;
    CheckCells();
    // Many renderers never keep still; looking at them now and then is enough.
    if (_framesEnded % SettleEvery != 0)
        return;
    for (std::size_t i = 0; i < _moving.size();)
    {
        Renderer& renderer = *_moving[i];
        if (renderer._stillSince == Never || _framesEnded - renderer._stillSince < StillFrames)
        {
            ++i;
            continue;
        }
        const Bounds box = renderer.WorldBounds();
        const std::optional<std::uint64_t> place = CellPlace(box);
        if (!place || !renderer.WatchesBoundsWhileStill())
        {
            renderer._stillSince = Never;
            ++i;
            continue;
        }
        StopMoving(renderer);
        const auto [found, added] = _cellsByPlace.try_emplace(*place, static_cast<int>(_cells.size()));
        if (added)
            _cells.emplace_back();
        Cell& cell = _cells[static_cast<std::size_t>(found->second)];
        // The box only grows while the cell has members, so it holds each of them. It is a little larger, so that rounding
        // never leaves out a member that a camera would see.
        Bounds padded = box;
        padded.Expand(0.01f + 1e-5f * (std::abs(box.Center.x) + std::abs(box.Center.y) + std::abs(box.Center.z)));
        if (cell.Members.empty())
        {
            cell.Box = padded;
            cell.Layers = {};
        }
        else
            cell.Box.Encapsulate(padded);
        cell.Layers = cell.Layers | LayerMask::Of(renderer._layer);
        renderer._cell = found->second;
        renderer._inCell = static_cast<int>(cell.Members.size());
        cell.Members.push_back({&renderer, box});
        renderer.WatchBounds(true);
    }
}

void RenderScene::CheckCells()
{
    if (Mesh::WatchedChanges() == _meshChanges)
        return;
    _meshChanges = Mesh::WatchedChanges();
    for (Cell& cell : _cells)
        for (std::size_t i = cell.Members.size(); i-- > 0;)
            if (Renderer& renderer = *cell.Members[i].Seen; renderer.WorldBounds() != cell.Members[i].Box)
            {
                LeaveCell(renderer);
                StartMoving(renderer);
            }
}

void RenderScene::Untrack(Renderer& renderer)
{
    if (renderer._tracked < 0)
        return;
    Renderer* const last = _tracked.back();
    last->_tracked = renderer._tracked;
    _tracked[static_cast<std::size_t>(renderer._tracked)] = last;
    _tracked.pop_back();
    renderer._tracked = -1;
}

void RenderScene::LoseSight(Renderer& renderer)
{
    if (std::exchange(renderer._isVisible, false) && renderer.BecameInvisible.HasListeners())
        _lostSight.emplace_back(&renderer);
}

void RenderScene::QueueMesh(const Ref<Mesh>& mesh, const Matrix4& matrix, const Ref<Material>& material, int layer,
                            const PropertyBlock* values)
{
    if (!mesh || !material || !IsDrawing())
        return;
    if (_queuedCount == _queued.size())
        _queued.emplace_back();
    QueuedMesh& queued = _queued[_queuedCount++];
    queued.Geometry = mesh;
    queued.Matrix = matrix;
    queued.Look = material;
    queued.Layer = layer;
    if (values)
        queued.Values = *values;
    else
        queued.Values.Clear();
}

bool RenderScene::IsDrawing() const
{
    return DrawingEnabled && Device::Current();
}

void RenderScene::DrawFrame()
{
    if (IsDrawing())
    {
        Device& device = *Device::Current();
        FitScaledScreen(device);
        if (SkipsStillFrames)
            DrawChanges(device);
        else
        {
            device.BindTarget(nullptr);
            device.Clear(Colors::Black, false);
            DrawCameras();
            DrawOverlay(device);
            LastFrameShown = true;
            LastFrame = std::exchange(device.Statistics, {});
            LastFrame.Pixels = Screen::Width() * Screen::Height();
            RenderTexture::TrimTemporaries();
            Residency::EndFrame();
        }
    }
    else
    {
        RenderCameras();
        LastFrame = {};
        LastFrameShown = true;
    }

    for (; _queuedCount > 0; --_queuedCount)
    {
        _queued[_queuedCount - 1].Geometry.Reset();
        _queued[_queuedCount - 1].Look.Reset();
    }
    UpdateVisibility();
    Settle();
}

void RenderScene::DrawCameras()
{
    // The screen's depth is cleared for the first camera that draws there. While the cameras draw into targets of
    // their own, nothing reads it, and the rasteriser takes no memory for the buffer that it never writes.
    _screenDepthCleared = false;
    if (Device* device = Device::Current(); device && device->Notes())
        device->Note(_drawnOutside);
    RenderCameras();
}

void RenderScene::DrawOverlay(Device& device)
{
    device.BindTarget(nullptr);
    Guarded([this] { Overlay.Raise(); });
    ShowScaledScreen(device);
}

std::uint64_t RenderScene::Fingerprint(Device& device, bool dry, FunctionRef<void()> draw)
{
    device.DryRun = dry;
    device.TakesFingerprint = true;
    device.Fingerprint = 0xcbf29ce484222325ull;
    const ScopeExit done([&] { device.DryRun = device.TakesFingerprint = false; });
    draw();
    return device.Fingerprint;
}

void RenderScene::DrawChanges(Device& device)
{
    const ScopeExit nextFrame([this] { _drawnOutside = 0; });
    // While a part of the picture stands still, what it would draw is first only noted, which costs the rasteriser
    // nothing; it is drawn again once that differs from what it drew last.
    const bool redraw = std::exchange(RedrawRequested, false);
    const bool sceneSame = !redraw && _sceneStill && Fingerprint(device, true, [this] { DrawCameras(); }) == _sceneFingerprint;
    LastFrameShown = true;
    if (!sceneSame)
    {
        _scenePicture.Reset();
        _frame.Reset();
        _shownFrame.Reset();
        device.BindTarget(nullptr);
        device.Clear(Colors::Black, false);
        const std::uint64_t fingerprint = Fingerprint(device, false, [this] { DrawCameras(); });
        _sceneStill = fingerprint == _sceneFingerprint;
        _sceneFingerprint = fingerprint;
        _overlayFingerprint = Fingerprint(device, false, [&] { DrawOverlay(device); });
        device.Statistics.Pixels = Screen::Width() * Screen::Height();
        Residency::EndFrame();
    }
    else
    {
        const std::uint64_t overlay = CaptureOverlay(device);
        LastFrameShown = overlay != _overlayFingerprint;
        const ScopeExit forget([this] {
            for (FlatCall& call : std::span(_overlayCalls.Calls).first(_overlayCalls.CallCount))
                call.Picture = nullptr;
        });
        if (!LastFrameShown)
            return;
        _overlayFingerprint = overlay;
        // The cameras' picture that stood still over two frames is kept, so that what moves over it alone is drawn again.
        if (!_scenePicture)
        {
            _scenePicture = MakeRef<RenderTexture>(Screen::Width(), Screen::Height(), 24);
            device.SceneCapture = _scenePicture;
            device.BindTarget(nullptr);
            device.Clear(Colors::Black, false);
            const std::uint64_t fingerprint = Fingerprint(device, false, [this] { DrawCameras(); });
            device.SceneCapture.Reset();
            _sceneStill = fingerprint == _sceneFingerprint;
            _sceneFingerprint = fingerprint;
            Residency::EndFrame();
        }
        if (_overlayCalls.DrewOtherwise)
        {
            // What the overlay drew in some other way is not kept, so all of it is drawn again.
            _frame.Reset();
            _shownFrame.Reset();
            device.BindTarget(nullptr);
            device.Clear(Colors::Black, false);
            Graphics::Blit(_scenePicture, nullptr);
            DrawOverlay(device);
            device.Statistics.Pixels = Screen::Width() * Screen::Height();
        }
        else
            DrawOverlayChanges(device);
    }
    LastFrame = std::exchange(device.Statistics, {});
    RenderTexture::TrimTemporaries();
}

std::uint64_t RenderScene::CaptureOverlay(Device& device)
{
    _overlayCalls.Clear();
    _overlayCalls.Width = Screen::Width();
    _overlayCalls.Height = Screen::Height();
    return Fingerprint(device, true, [&] {
        device.BindTarget(nullptr);
        device.Capturing = &_overlayCalls;
        const ScopeExit done([&] { device.Capturing = nullptr; });
        Guarded([this] { Overlay.Raise(); });
    });
}

void RenderScene::KeptFrame::Make(int width, int height, bool bgra)
{
    glBindTexture(GL_TEXTURE_2D, Picture.Create(GpuName::Kind::Texture));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, bgra ? GL_BGRA_EXT : GL_RGBA8, width, height, 0, bgra ? GL_BGRA_EXT : GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, Target.Create(GpuName::Kind::Framebuffer));
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, Picture.Get(), 0);
    if (bgra && glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        return Make(width, height, false);
    Width = width;
    Height = height;
}

void RenderScene::KeptFrame::Reset()
{
    Target.Reset();
    Picture.Reset();
    Width = Height = 0;
}

void RenderScene::DrawOverlayChanges(Device& device)
{
    const int width = Screen::Width(), height = Screen::Height();
    const PixelArea whole{0, 0, width, height};
    std::vector<PixelArea> changed{whole};
    if (!_frame.Target.Get() || _frame.Width != width || _frame.Height != height)
        _frame.Make(width, height, device.RendersBgra);
    else
    {
        changed = ChangedAreas(_framePieces, _overlayCalls.Pieces, MaxChangedAreas);
        // What changed lies outside the calls, as the target that the overlay draws into.
        if (changed.empty())
            changed = {whole};
    }
    _framePieces = _overlayCalls.Pieces;
    for (const PixelArea& area : changed)
        device.Statistics.Pixels += static_cast<int>(area.Pixels());

    // Only the changed areas of the kept frame are drawn again, from the cameras' picture up.
    _scenePicture->BindAsTarget();
    GLint scene = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &scene);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(scene));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _frame.Target.Get());
    for (const PixelArea& area : changed)
        glBlitFramebuffer(area.Left, area.Bottom, area.Right, area.Top, area.Left, area.Bottom, area.Right, area.Top,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, _frame.Target.Get());
    glViewport(0, 0, width, height);
    glEnable(GL_SCISSOR_TEST);
    for (const FlatCall& call : _overlayCalls.Used())
        DrawFlatCall(call, changed);
    glDisable(GL_SCISSOR_TEST);

    glBindFramebuffer(GL_READ_FRAMEBUFFER, _frame.Target.Get());
    if (width != device.WindowWidth || height != device.WindowHeight)
        StretchChanges(device, changed);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, device.WindowWidth, device.WindowHeight, 0, 0, device.WindowWidth, device.WindowHeight,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    device.BindWindow();
}

void RenderScene::StretchChanges(Device& device, std::span<const PixelArea> changed)
{
    // Scaled, the kept frame is stretched over the window as the scaled screen is, into a copy of the window's size, only
    // where it changed. The stretch matches the whole one only where the pixels of both line up, every `step` pixels of
    // the window; beyond a few, it is done whole.
    const int width = _frame.Width, height = _frame.Height;
    const int windowWidth = device.WindowWidth, windowHeight = device.WindowHeight;
    const int stepX = windowWidth / std::gcd(width, windowWidth), stepY = windowHeight / std::gcd(height, windowHeight);
    const bool whole = !_shownFrame.Target.Get() || _shownFrame.Width != windowWidth || _shownFrame.Height != windowHeight ||
                       (changed.size() == 1 && changed[0] == PixelArea{0, 0, width, height}) || stepX > MaxStretchStep ||
                       stepY > MaxStretchStep;
    if (!_shownFrame.Target.Get() || _shownFrame.Width != windowWidth || _shownFrame.Height != windowHeight)
        _shownFrame.Make(windowWidth, windowHeight, device.RendersBgra);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _frame.Target.Get());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _shownFrame.Target.Get());
    if (whole)
        glBlitFramebuffer(0, 0, width, height, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    else
    {
        // The window's pixels that sample the changed ones are drawn, by a stretch that reaches a step further, so that
        // those at its edges sample as in the whole one.
        glEnable(GL_SCISSOR_TEST);
        const auto spread = [](int from, int to, int size, int windowSize, int step, int& low, int& high, int& lowStep,
                               int& highStep) {
            low = std::max(0, (from - 1) * windowSize / size);
            high = std::min(windowSize, ((to + 1) * windowSize + size - 1) / size);
            lowStep = std::max(0, (low / step - 1) * step);
            highStep = std::min(windowSize, ((high + step - 1) / step + 1) * step);
        };
        for (const PixelArea& area : changed)
        {
            int left, right, leftStep, rightStep, bottom, top, bottomStep, topStep;
            spread(area.Left, area.Right, width, windowWidth, stepX, left, right, leftStep, rightStep);
            spread(area.Bottom, area.Top, height, windowHeight, stepY, bottom, top, bottomStep, topStep);
            glScissor(left, bottom, right - left, top - bottom);
            glBlitFramebuffer(leftStep * width / windowWidth, bottomStep * height / windowHeight, rightStep * width / windowWidth,
                              topStep * height / windowHeight, leftStep, bottomStep, rightStep, topStep, GL_COLOR_BUFFER_BIT,
                              GL_LINEAR);
        }
        glDisable(GL_SCISSOR_TEST);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _shownFrame.Target.Get());
}

void RenderScene::RenderCameras()
{
    // Hooks may switch cameras on and off, so work from a copy.
    _cameraOrder.clear();
    const auto rank = [](const Handle<Camera>& camera) { return std::pair(!camera->Target, camera->Order); };
    for (Handle<Camera> camera : Cameras)
        _cameraOrder.insert(std::ranges::upper_bound(_cameraOrder, rank(camera), {}, rank), camera);
    for (const Handle<Camera>& camera : _cameraOrder)
        if (camera && camera->IsActiveAndEnabled())
            Guarded([&] {
                // What they would draw could not be seen; what they see still counts.
                if (ScreenHidden && !camera->Target)
                    Cull(*camera, camera->GetFrustum(), false, _sightings);
                else
                    Render(*camera, {});
            });
}

void RenderScene::Render(Camera& camera, std::string_view tag)
{
    if (!IsDrawing())
    {
        Cull(camera, camera.GetFrustum(), false, _sightings);
        return;
    }
    if (Device& device = *Device::Current(); SkipsStillFrames && !device.Notes())
    {
        // Drawn outside the frame's drawing, as into a texture that the frame shows: what it drew is a part of the
        // frame's picture.
        device.TakesFingerprint = true;
        std::swap(device.Fingerprint, _drawnOutside);
        const ScopeExit done([&] {
            std::swap(device.Fingerprint, _drawnOutside);
            device.TakesFingerprint = false;
        });
        return Render(camera, tag);
    }
    camera.BeforeRender.Raise();
    const Frustum view = camera.GetFrustum();
    Cull(camera, view, false, _sightings);
    RenderShadows(camera, view);
    DrawScene(camera, view, tag);
    GlobalShaderKeywords().Set("SHADOWS", false);
    camera.AfterRender.Raise();
}

// Walking every renderer for every camera in every frame cost more than anything else in the game's own share of a drawn
// ride's frame, `tools/figures drive`: those that keep still are found through their cells.
void RenderScene::Cull(const Camera& camera, const Frustum& frustum, bool castersOnly, std::vector<Sighting>& sightings)
{
    const Vector3 eye = camera.GetTransform().Position();
    const float detail = Quality::Current().DetailRange;
    sightings.clear();
    CheckCells();
    const auto consider = [&](Renderer* renderer, const Bounds& bounds) {
        if (!camera.CullingMask.Contains(renderer->_layer) || (castersOnly && !renderer->CastShadows) ||
            !frustum.Intersects(bounds))
            return;
        if (renderer->MinDistance > 0.0f || renderer->MaxDistance > 0.0f)
        {
            const float distance = std::sqrt(bounds.SqrDistance(eye)) / detail;
            if (distance < renderer->MinDistance || (renderer->MaxDistance > 0.0f && distance >= renderer->MaxDistance))
                return;
        }
        if (!castersOnly && !std::exchange(renderer->_isSeen, true) && renderer->_tracked < 0)
        {
            renderer->_tracked = static_cast<int>(_tracked.size());
            _tracked.push_back(renderer);
        }
        sightings.push_back({renderer, bounds});
    };
    for (const Cell& cell : _cells)
        if (!cell.Members.empty() && (camera.CullingMask & cell.Layers).Bits != 0 && frustum.Intersects(cell.Box))
            for (const Sighting& member : cell.Members)
                consider(member.Seen, member.Box);
    for (Renderer* renderer : _moving)
        if (camera.CullingMask.Contains(renderer->_layer) && (!castersOnly || renderer->CastShadows))
            consider(renderer, renderer->WorldBounds());
    // In the order of the scene's list, as when they were all walked: draws that tie keep their order.
    std::ranges::sort(sightings, {}, [](const Sighting& sighting) { return sighting.Seen->_slot; });
}

void RenderScene::UpdateVisibility()
{
    // In the order of the scene's list, as when they were all walked.
    std::ranges::sort(_tracked, {}, [](const Renderer* renderer) { return renderer->_slot; });
    std::size_t kept = 0;
    for (Renderer* renderer : _tracked)
    {
        if (std::exchange(renderer->_isSeen, false))
            renderer->_isVisible = true;
        else if (renderer->_isVisible)
            LoseSight(*renderer);
        if (renderer->_isVisible)
        {
            renderer->_tracked = static_cast<int>(kept);
            _tracked[kept++] = renderer;
        }
        else
            renderer->_tracked = -1;
    }
    _tracked.resize(kept);
    // Listeners may switch off more renderers, which lengthens the list.
    for (std::size_t i = 0; i < _lostSight.size(); ++i)
    {
        const Handle<Renderer> renderer = _lostSight[i];
        if (renderer && !renderer->_isVisible)
            Guarded([&] { renderer->BecameInvisible.Raise(); });
    }
    _lostSight.clear();
}

const Light* RenderScene::FindSun() const
{
    if (const Light* chosen = Lighting::Instance().Sun.Get())
        return chosen->IsActiveAndEnabled() ? chosen : nullptr;
    const auto first = std::ranges::find(Lights, LightKind::Directional, &Light::Kind);
    return first == Lights.end() ? nullptr : *first;
}

float RenderScene::LowestSeen(const Camera& camera, const Frustum& view) const
{
    float lowest = Infinity;
    for (const Sighting& sighting : _sightings)
        lowest = std::min(lowest, sighting.Box.Min().y);
    for (const QueuedMesh& queued : std::span(_queued).first(_queuedCount))
        if (camera.CullingMask.Contains(queued.Layer))
        {
            const Bounds bounds = queued.Geometry->GetBounds().Transformed(queued.Matrix);
            if (view.Intersects(bounds))
                lowest = std::min(lowest, bounds.Min().y);
        }
    for (const Handle<Renderer>& renderer : camera.Commands.DrawLast)
        if (renderer)
            lowest = std::min(lowest, renderer->WorldBounds().Min().y);
    return lowest;
}

void RenderScene::RenderShadows(const Camera& camera, const Frustum& view)
{
    if (!Quality::Current().Shadows)
    {
        _shadowMap->Release();
        return;
    }
    const Light* sun = FindSun();
    if (!camera.IsMain || !sun || !sun->CastsShadows || sun->ShadowStrength <= 0.0f)
        return;
    const Matrix4 toClip = _shadowMap->Aim(camera, sun->GetTransform().Rotation());
    Cull(camera, Frustum::FromMatrix(toClip), true, _casters);
    // The map reaches beyond the view, around it and towards the sun. A caster whose shadow can fall on nothing in view
    // would only cost the rasteriser memory and time: the frame time and peak memory of the highest level's ride,
    // `tools/figures drive`.
    // Its texels are read in fours, so a caster two texels out may still darken the rim of the view.
    const float floor = LowestSeen(camera, view);
    const Vector3 sunlight = sun->GetTransform().Forward();
    std::erase_if(_casters, [&](const Sighting& caster) {
        Bounds box = caster.Box;
        box.Expand(4.0f * _shadowMap->Texel());
        return !CanShade(view, box, sunlight, floor);
    });
    if (_casters.empty())
        return;

    _list.Begin(camera, {}, Device::Current()->Depth.Get());
    for (const Sighting& caster : _casters)
        _list.Add(*caster.Seen, caster.Box);
    _list.End();
    PropertyBlock& globals = GlobalShaderValues();
    globals.SetMatrix("_ViewProjection", toClip);
    _shadowMap->BindAsTarget();
    _list.DrawOpaque();

    const float inside = 0.5f - 1.0f / static_cast<float>(_shadowMap->Width());
    globals.SetMatrix("_ShadowMatrix", Compose(Vector3(0.5f), {}, {inside, inside, 0.5f}) * toClip);
    globals.SetTexture("_ShadowMap", _shadowMap);
    GlobalShaderKeywords().Set("SHADOWS", true);
}

void RenderScene::PublishView(const Camera& camera) const
{
    PropertyBlock& globals = GlobalShaderValues();
    globals.SetMatrix("_ViewProjection", camera.ViewProjection());
    globals.SetVector("_CameraPosition", Vector4(camera.GetTransform().Position(), 1.0f));
    globals.SetFloat("_Time", static_cast<float>(std::fmod(FrameTime::Now(), ShaderTimeWrap)));

    const Light* sun = FindSun();
    globals.SetVector("_SunDirection", Vector4(sun ? -sun->GetTransform().Forward() : Axis::Up, 0.0f));
    globals.SetColor("_SunColor", sun ? sun->Tint * sun->Intensity : Colors::Black);
    globals.SetFloat("_ShadowStrength", sun ? sun->ShadowStrength : 0.0f);

    const Lighting& lighting = Lighting::Instance();
    const bool foggy = lighting.FogEnabled && camera.UsesFog && !camera.Orthographic;
    globals.SetColor("_Ambient", lighting.Ambient);
    globals.SetColor("_FogColor", lighting.FogColor);
    globals.SetVector("_Fog", foggy ? Vector4(lighting.FogDensity, camera.FarClip * FarFogStart,
                                              1.0f / (camera.FarClip * (1.0f - FarFogStart)), 0.0f)
                                    : Vector4());
}

void RenderScene::PublishLamps(const Camera& camera)
{
    // The lamps nearest to the middle of the view.
    const Frustum frustum = camera.GetFrustum();
    const Transform& eye = camera.GetTransform();
    _lamps.clear();
    for (const Light* light : Lights)
    {
        const Vector3 position = light->GetTransform().Position();
        if (light->Kind == LightKind::Point && light->Intensity > 0.0f &&
            frustum.Intersects(Bounds(position, Vector3(light->Range * 2.0f))))
            _lamps.emplace_back(SqrMagnitude(ProjectOnPlane(position - eye.Position(), eye.Forward())), light);
    }
    std::ranges::sort(_lamps);

    Matrix4 places(0.0f);
    Matrix4 colors(0.0f);
    for (std::size_t i = 0; i < std::min(_lamps.size(), MaxLamps); ++i)
    {
        const Light& lamp = *_lamps[i].second;
        places[static_cast<int>(i)] = Vector4(lamp.GetTransform().Position(), 1.0f / std::max(lamp.Range, 0.01f));
        colors[static_cast<int>(i)] = Vector4(lamp.Tint.R, lamp.Tint.G, lamp.Tint.B, 0.0f) * lamp.Intensity;
    }
    GlobalShaderValues().SetMatrix("_LampPlaces", places);
    GlobalShaderValues().SetMatrix("_LampColors", colors);
}

void RenderScene::DrawScene(Camera& camera, const Frustum& frustum, std::string_view tag)
{
    _list.Begin(camera, tag);
    for (const Sighting& sighting : _sightings)
        _list.Add(*sighting.Seen, sighting.Box);
    for (const QueuedMesh& queued : std::span(_queued).first(_queuedCount))
    {
        const Bounds bounds = queued.Geometry->GetBounds().Transformed(queued.Matrix);
        if (camera.CullingMask.Contains(queued.Layer) && frustum.Intersects(bounds))
            _list.Add(*queued.Geometry, queued.Matrix, {&queued.Look, 1}, queued.Values, bounds, 0);
    }
    _list.End();
    PublishView(camera);
    PublishLamps(camera);

    Device& device = *Device::Current();
    device.BindTarget(camera.Target.Get(), camera.DepthTarget.Get());
    const bool onScreen = !camera.Target;
    if (camera.Clear != CameraClear::Nothing)
        device.Clear(camera.Clear == CameraClear::DepthOnly ? std::nullopt : std::optional(camera.Background), true);
    else if (onScreen && !_screenDepthCleared)
        device.Clear(std::nullopt, true);
    _screenDepthCleared |= onScreen;
    if (camera.Commands.ClearColor)
        device.Clear(camera.Commands.ClearColor, false);

    _list.DrawOpaque();
    if (camera.Clear == CameraClear::Sky)
        DrawSky(camera);
    _list.DrawTransparent();
    if (tag.empty())
        AfterTransparent.Raise(camera);
    DrawLast(camera);
}

void RenderScene::DrawSky(const Camera& camera) const
{
    const Material* sky = Lighting::Instance().Sky.Get();
    if (!sky)
        return;
    // From a point of the screen to the direction in which it lies.
    const Matrix4 projection = camera.ProjectionMatrix();
    GlobalShaderValues().SetMatrix("_ClipToDirection", Compose({}, camera.GetTransform().Rotation(),
                                                               {1.0f / projection[0][0], 1.0f / projection[1][1], 1.0f}));
    if (!ShaderProgram::Use(*sky, 0, nullptr))
        return;
    Device::Current()->Apply({.Cull = CullMode::None, .DepthWrite = false});
    Device::Current()->DrawFullScreen();
}

void RenderScene::DrawLast(const Camera& camera)
{
    if (camera.Commands.DrawLast.empty())
        return;
    _list.Begin(camera);
    for (const Handle<Renderer>& renderer : camera.Commands.DrawLast)
        if (renderer)
            _list.Add(*renderer, renderer->WorldBounds());
    _list.End();
    _list.DrawOpaque();
    _list.DrawTransparent();
}
}
