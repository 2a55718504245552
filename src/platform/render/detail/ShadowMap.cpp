/*
 * Fits an orthographic depth map around the part of a camera's view that shows shadows and makes
 * it the render target for the casters. Aim comes first, since it settles the size and the texel
 * width; BindAsTarget then creates the texture and framebuffer if there is no framebuffer yet. The
 * framebuffer thus doubles as the sign that the storage is valid.
 */
#include "platform/render/detail/ShadowMap.h"

#include "platform/render/Camera.h"
#include "platform/render/Quality.h"
#include "platform/render/detail/Device.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Autoryn
{
namespace
{
constexpr float CasterReach = 50.0f; // Metres towards the sun, beyond the view
}

Matrix4 ShadowMap::Aim(const Camera& camera, const Quaternion& sunRotation)
{
    const QualitySettings& quality = Quality::Current();
    if (_width != quality.ShadowMapSize)
    {
        // Storage from glTexStorage2D cannot be resized, so the framebuffer is dropped to make
        // BindAsTarget create both anew.
        _width = _height = std::max(quality.ShadowMapSize, 1);
        _framebuffer.Reset();
    }

    const float reach = std::min(quality.ShadowDistance, camera.FarClip);
    const Vector3 middle = camera.ViewportToWorldPoint({0.5f, 0.5f, reach * 0.6f});
    // With a reach of 100 the middle lies at depth 60 and the radius is at least 45. Rounding up
    // to whole metres hides small float changes, which would otherwise alter the texel width from
    // frame to frame.
    const float radius = std::ceil(std::max(Distance(middle, camera.ViewportToWorldPoint({0.0f, 0.0f, reach})), reach * 0.45f));
    Vector3 center = Inverse(sunRotation) * middle;
    _texel = 2.0f * radius / static_cast<float>(_width);
    // Moves the map in whole texels, in the sun's space, so that shadow edges do not shimmer as
    // the camera moves.
    if (quality.StableShadows)
        center = glm::floor(center / _texel) * _texel;
    return glm::orthoLH_NO(center.x - radius, center.x + radius, center.y - radius, center.y + radius,
                           center.z - radius - CasterReach, center.z + radius) *
           glm::mat4_cast(Inverse(sunRotation));
}

void ShadowMap::BindAsTarget()
{
    if (Device& device = *Device::Current(); device.Notes())
    {
        device.Note(this), device.Note(_width);
        if (device.DryRun)
            return device.Clear(std::nullopt, true);
    }
    if (!_framebuffer)
    {
        glBindTexture(GL_TEXTURE_2D, _texture.Create(GpuName::Kind::Texture));
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT16, _width, _height);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // A sampler2DShadow needs this mode: a lookup then returns the result of the depth
        // comparison, not the depth.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer.Create(GpuName::Kind::Framebuffer));
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _texture.Get(), 0);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer.Get());
    // The rim stays clear, so that nothing beyond the map is in shadow.
    glViewport(0, 0, _width, _height);
    Device::Current()->Clear(std::nullopt, true);
    // At a width of 1024 the casters reach texels 1 to 1022. Clamping repeats the clear rim for
    // lookups outside the map.
    glViewport(1, 1, _width - 2, _height - 2);
}

void ShadowMap::Release()
{
    _framebuffer.Reset();
    _texture.Reset();
}

void ShadowMap::Bind() const
{
    glBindTexture(GL_TEXTURE_2D, _texture.Get());
}
}
