#include "platform/render/FlatDrawing.h"

#include "platform/render/Texture.h"
#include "platform/render/detail/Device.h"
#include "platform/render/detail/ShaderProgram.h"

namespace Autoryn
{
namespace
{
constexpr int PlainPass = 3;

void BindLayout(Device& device)
{
    if (device.FlatLayout)
    {
        glBindVertexArray(device.FlatLayout.Get());
        glBindBuffer(GL_ARRAY_BUFFER, device.FlatVertices.Get());
        return;
    }
    glBindVertexArray(device.FlatLayout.Create(GpuName::Kind::VertexArray));
    glBindBuffer(GL_ARRAY_BUFFER, device.FlatVertices.Create(GpuName::Kind::Buffer));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, device.FlatIndices.Create(GpuName::Kind::Buffer));
    const auto input = [](VertexSlot slot, GLint count, GLenum type, std::size_t offset) {
        glEnableVertexAttribArray(slot);
        glVertexAttribPointer(slot, count, type, type != GL_FLOAT, sizeof(FlatVertex), reinterpret_cast<const void*>(offset));
    };
    input(PositionSlot, 3, GL_FLOAT, offsetof(FlatVertex, Position));
    input(UvSlot, 2, GL_FLOAT, offsetof(FlatVertex, Uv));
    input(ColorSlot, 4, GL_UNSIGNED_BYTE, offsetof(FlatVertex, Color));
    input(Uv2Slot, 1, GL_FLOAT, offsetof(FlatVertex, Edge));
}
}

void DrawFlat(std::span<const FlatVertex> vertices, std::span<const std::uint32_t> indices, const Texture* texture,
              FlatShading shading, const Matrix4& toClip, bool depthTest)
{
    Device* device = Device::Current();
    if (!device || indices.empty())
        return;

    Material& material = *device->Flat;
    material.SetMatrix("_ToClip", toClip);
    material.SetFloat("_FlipV", texture && texture->IsBottomUp() ? 1.0f : 0.0f);
    material.State.DepthTest = depthTest ? DepthComparison::LessOrEqual : DepthComparison::Always;
    if (!ShaderProgram::Use(material, texture ? static_cast<int>(shading) : PlainPass, nullptr))
        return;
    if (device->Notes())
    {
        device->Note(vertices.data(), vertices.size_bytes()), device->Note(indices.data(), indices.size_bytes());
        device->NoteTexture(texture);
        if (device->DryRun)
            return device->Apply(material.State);
    }
    // The caller may not hold the texture by Ref, so it goes straight to the shader's only unit.
    if (texture)
        texture->Bind();
    device->Apply(material.State);

    BindLayout(*device);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size_bytes()), indices.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
    device->CountDraw(indices.size() / 3);
}
}
