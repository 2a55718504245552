/*
 * Manages the GPU memory of textures that can be drawn into, and a pool that lends them out for
 * short use. Nothing is allocated until a target is first bound, sampled or read, and Release
 * returns it to that state. With anti-aliasing, drawing goes to a multisampled framebuffer, which
 * is resolved into the plain texture when somebody next samples or reads it. The pool tells a
 * borrowed target from a free one by its reference count, and the residency unit decides when an
 * idle one loses its memory.
 */
#include "platform/render/RenderTexture.h"

#include "platform/base/Global.h"
#include "platform/base/Residency.h"
#include "platform/render/detail/Device.h"

namespace Autoryn
{
namespace
{
/// Drawn frames that a pooled target stays after it was last borrowed, some 1 s: the effects borrow theirs every frame.
constexpr int IdleFramesKept = 60;

struct Pooled
{
    Ref<RenderTexture> Target;
    Residency::Handle Resident;

    // The pool holds one Ref itself, so a count of 1 means that no borrower is left.
    bool IsFree() const { return Target.Shared().use_count() == 1; }
};
Global<std::vector<Pooled>> pool;

/// Making a target must not redirect the drawing that is under way.
auto KeepBinding()
{
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    return ScopeExit([bound] { glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound)); });
}
}

RenderTexture::RenderTexture(int width, int height, int depthBits, int antiAliasing)
    : Texture(width, height), _hasDepth(depthBits > 0), _antiAliasing(std::max(antiAliasing, 1))
{
}

Ref<RenderTexture> RenderTexture::Temporary(int width, int height, int antiAliasing)
{
    for (Pooled& entry : *pool)
    {
        const RenderTexture& target = *entry.Target;
        // The request gets the same floor of 1 as Resize uses, so asking for 0 by 0 can match a
        // target of 1 by 1.
        if (entry.IsFree() && target._width == std::max(width, 1) && target._height == std::max(height, 1) &&
            target._antiAliasing == std::max(antiAliasing, 1))
        {
            entry.Resident.Drawn();
            return entry.Target;
        }
    }
    // The reference into the pool holds only until the pool grows again, so it is not kept past
    // this call. The callback below takes a raw pointer, since a Ref held there would raise the
    // count and the target would never look free.
    Pooled& entry = pool->emplace_back(Pooled{MakeRef<RenderTexture>(width, height, 0, antiAliasing)});
    // The residency unit lets it go once it has not been borrowed for a while, and on low memory.
    entry.Resident = Residency::Register({IdleFramesKept, [target = entry.Target.Get()] {
                                              // Read before Release, which clears the framebuffer,
                                              // so that the result tells whether there was memory
                                              // to free.
                                              const bool had = static_cast<bool>(target->_framebuffer);
                                              target->Release();
                                              return had;
                                          }});
    entry.Resident.Drawn();
    return entry.Target;
}

void RenderTexture::TrimTemporaries()
{
    // A target still borrowed is in use, as if drawn, however long it is kept.
    for (Pooled& entry : *pool)
        if (!entry.IsFree())
            entry.Resident.Drawn();
    // Both conditions matter: a borrowed target must stay in the pool, and a free one that still
    // has its memory can be lent again without allocating.
    std::erase_if(*pool, [](const Pooled& entry) { return entry.IsFree() && entry.Resident.WasLetGo(); });
}

void RenderTexture::Release()
{
    for (GpuName* name : {&_framebuffer, &_sampledFramebuffer, &_texture, &_depth, &_sampledColor})
        name->Reset();
    _isCreated = _needsResolve = _borrowsDepth = false;
}

void RenderTexture::Resize(int width, int height)
{
    // Release clears the flag, so it is saved here. The new storage is made at the next use, and
    // the old picture is lost.
    const bool wasCreated = _isCreated;
    Release();
    _width = std::max(width, 1);
    _height = std::max(height, 1);
    _isCreated = wasCreated;
}

void RenderTexture::Allocate() const
{
    // The framebuffer's name marks the whole set as allocated, which is why Release must reset all
    // five names together.
    if (_framebuffer)
        return;
    const auto restore = KeepBinding();
    glBindTexture(GL_TEXTURE_2D, _texture.Create(GpuName::Kind::Texture));
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, _width, _height);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer.Create(GpuName::Kind::Framebuffer));
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _texture.Get(), 0);
    constexpr GLfloat Transparent[4] = {};
    glClearBufferfv(GL_COLOR, 0, Transparent);

    // Needs a current device, which ReadPixels checks for before it calls. A request for 8 samples
    // on a device that allows 4 gets 4.
    const int samples = std::min(_antiAliasing, Device::Current()->MaxSamples);
    const auto attach = [&](GpuName& buffer, GLenum format, GLenum attachment) {
        glBindRenderbuffer(GL_RENDERBUFFER, buffer.Create(GpuName::Kind::Renderbuffer));
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, format, _width, _height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer.Get());
    };
    if (samples > 1)
    {
        // Stays bound for the depth attachment below, which must go to the framebuffer that is
        // drawn into: this one with several samples, the plain one otherwise.
        glBindFramebuffer(GL_FRAMEBUFFER, _sampledFramebuffer.Create(GpuName::Kind::Framebuffer));
        attach(_sampledColor, GL_RGBA8, GL_COLOR_ATTACHMENT0);
    }
    if (_hasDepth)
        attach(_depth, GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL_ATTACHMENT);
}

void RenderTexture::Resolve() const
{
    // Clearing the flag here makes repeated sampling cost one blit for each BindAsTarget.
    if (!std::exchange(_needsResolve, false))
        return;
    const auto restore = KeepBinding();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _sampledFramebuffer.Get());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _framebuffer.Get());
    // Both rectangles have the same size, as OpenGL ES demands when it resolves samples.
    glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void RenderTexture::BindAsTarget(const RenderTexture* depthFrom)
{
    _isCreated = true;
    Allocate();
    if (depthFrom)
        depthFrom->Allocate();
    // Set on binding and not on drawing, so whatever is drawn until the next Bind or ReadPixels
    // gets resolved.
    _needsResolve = static_cast<bool>(_sampledFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _needsResolve ? _sampledFramebuffer.Get() : _framebuffer.Get());
    // The exchange comes first so that it runs on every call. A target that borrowed depth last
    // time and does not now gets its own buffer attached again; one that never borrowed skips the
    // call.
    if (std::exchange(_borrowsDepth, depthFrom != nullptr) || depthFrom)
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  (depthFrom ? depthFrom : this)->_depth.Get());
    glViewport(0, 0, _width, _height);
}

void RenderTexture::Bind() const
{
    Allocate();
    Resolve();
    glBindTexture(GL_TEXTURE_2D, _texture.Get());
}

Bitmap RenderTexture::ReadPixels() const
{
    if (!Device::Current())
        return {};
    Allocate();
    Resolve();
    const auto restore = KeepBinding();
    // Reads from the plain framebuffer, since the pixels of a multisampled one cannot be read
    // directly.
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer.Get());
    return Device::ReadTarget(_width, _height);
}
}
