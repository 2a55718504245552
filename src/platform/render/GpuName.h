#pragma once

namespace Autoryn
{
/// Owns one object of the graphics device. It reads as 0 until it is made, and again once its window has closed.
class GpuName
{
public:
    enum class Kind
    {
        Texture,
        Buffer,
        VertexArray,
        Framebuffer,
        Renderbuffer,
        Program
    };

    GpuName() = default;
    /// The object belongs to one owner: a copy starts with none.
    GpuName(const GpuName&) {}
    GpuName& operator=(const GpuName&) = delete;
    ~GpuName() { Reset(); }

    unsigned Get() const;
    explicit operator bool() const { return Get() != 0; }
    unsigned Create(Kind kind);
    void Reset();

private:
    unsigned _name = 0;
    unsigned _device = 0;
    Kind _kind = Kind::Texture;
};
}
