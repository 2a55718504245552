/*
 * Draws batches of coloured triangles at once or, while the device is capturing, keeps them as
 * calls and notes a fingerprint and an area for each piece. ChangedAreas compares the pieces of
 * two captures and gives the areas where they differ, and DrawFlatCall draws a kept call again
 * within such areas. Both ways of drawing go through UseFlat, Send and DrawSent in that order, and
 * share one vertex array and its two buffers on the device.
 */
#include "platform/render/FlatDrawing.h"

#include "platform/render/Texture.h"
#include "platform/render/detail/Device.h"
#include "platform/render/detail/FlatCalls.h"
#include "platform/render/detail/ShaderProgram.h"

namespace Autoryn
{
namespace
{
// The pass for drawing without a texture. The values of FlatShading, 0 to 2, serve as the numbers
// of the passes before it.
constexpr int PlainPass = 3;
constexpr std::size_t PieceIndices = 6; // Two triangles: a quad of the interface, as a letter or a corner of a frame

void BindLayout(Device& device)
{
    // The vertex array remembers its index buffer but not the binding of GL_ARRAY_BUFFER, so the
    // latter is bound again for Send to upload into.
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
        // Whatever is not a float is normalized: a colour byte of 255 reaches the shader as 1.0.
        glVertexAttribPointer(slot, count, type, type != GL_FLOAT, sizeof(FlatVertex), reinterpret_cast<const void*>(offset));
    };
    input(PositionSlot, 3, GL_FLOAT, offsetof(FlatVertex, Position));
    input(UvSlot, 2, GL_FLOAT, offsetof(FlatVertex, Uv));
    input(ColorSlot, 4, GL_UNSIGNED_BYTE, offsetof(FlatVertex, Color));
    input(Uv2Slot, 1, GL_FLOAT, offsetof(FlatVertex, Edge));
}

/// Sets up the program and its values; false when it cannot draw.
bool UseFlat(Device& device, const Texture* texture, FlatShading shading, const Matrix4& toClip, bool depthTest)
{
    Material& material = *device.Flat;
    material.SetMatrix("_ToClip", toClip);
    material.SetFloat("_FlipV", texture && texture->IsBottomUp() ? 1.0f : 0.0f);
    material.State.DepthTest = depthTest ? DepthComparison::LessOrEqual : DepthComparison::Always;
    return ShaderProgram::Use(material, texture ? static_cast<int>(shading) : PlainPass, nullptr);
}

void Send(Device& device, const Texture* texture, std::span<const FlatVertex> vertices, std::span<const std::uint32_t> indices)
{
    // The caller may not hold the texture by Ref, so it goes straight to the shader's only unit.
    if (texture)
        texture->Bind();
    device.Apply(device.Flat->State);
    BindLayout(device);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data(), GL_STREAM_DRAW);
    // This goes to the index buffer of the bound vertex array, so BindLayout must come first.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size_bytes()), indices.data(), GL_STREAM_DRAW);
}

void DrawSent(Device& device, std::size_t indexCount)
{
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT, nullptr);
    device.CountDraw(indexCount / 3);
}

/// The pixels of the target that the vertices can cover, with a pixel to spare on each side.
PixelArea AreaOf(std::span<const FlatVertex> vertices, std::span<const std::uint32_t> indices, const Matrix4& toClip, int width,
                 int height)
{
    const PixelArea whole{0, 0, width, height};
    Vector2 low(Infinity), high(-Infinity);
    for (const std::uint32_t index : indices)
    {
        const Vector4 clip = toClip * Vector4(vertices[index].Position, 1.0f);
        // A corner at or behind the eye has no usable place on the target, so the piece counts as
        // covering all of it. The negated test also catches a w that is not a number.
        if (!(clip.w > 1e-6f))
            return whole;
        const Vector2 point = Vector2(clip) / clip.w;
        low = glm::min(low, point);
        high = glm::max(high, point);
    }
    const Vector2 size(static_cast<float>(width), static_cast<float>(height));
    // Clip space runs from -1 to 1: on a target 200 wide, corners from -0.5 to 0.5 cover pixels 50
    // to 150, which the spare pixel widens to 49 and 151.
    const Vector2 from = glm::floor((low + 1.0f) * 0.5f * size) - 1.0f;
    const Vector2 to = glm::ceil((high + 1.0f) * 0.5f * size) + 1.0f;
    // Values that are not finite must be caught before the conversion to int, which is undefined
    // for them.
    if (!std::isfinite(from.x) || !std::isfinite(from.y) || !std::isfinite(to.x) || !std::isfinite(to.y))
        return whole;
    const auto pixel = [](float value, int most) { return static_cast<int>(std::clamp(value, 0.0f, static_cast<float>(most))); };
    return {pixel(from.x, width), pixel(from.y, height), pixel(to.x, width), pixel(to.y, height)};
}

/// Keeps the call to be drawn later, and notes each of its pieces.
void Keep(Device& device, FlatCapture& capture, std::span<const FlatVertex> vertices, std::span<const std::uint32_t> indices,
          const Texture* texture, FlatShading shading, const Matrix4& toClip, bool depthTest)
{
    // Calls is only ever lengthened here. An entry left from an earlier capture is filled again,
    // and its lists keep their memory.
    if (capture.CallCount == capture.Calls.size())
        capture.Calls.emplace_back();
    FlatCall& call = capture.Calls[capture.CallCount++];
    call.Vertices.assign(vertices.begin(), vertices.end());
    call.Indices.assign(indices.begin(), indices.end());
    call.Picture = texture;
    call.Shading = shading;
    call.ToClip = toClip;
    call.DepthTest = depthTest;
    call.Area = {};

    // The device's fingerprint is borrowed to hash the pieces, so the running one is put aside and
    // restored below.
    const std::uint64_t running = device.Fingerprint;
    device.Fingerprint = 0x84222325cbf29ce4ull;
    device.NoteTexture(texture);
    device.Note(texture ? static_cast<int>(shading) : PlainPass), device.Note(toClip), device.Note(depthTest);
    device.Note(texture && texture->IsBottomUp());
    const std::uint64_t state = device.Fingerprint;
    const std::size_t firstPiece = capture.Pieces.size();
    const auto note = [&](std::span<const std::uint32_t> piece) {
        std::array<FlatVertex, PieceIndices> corners;
        // The corners are hashed, not their indices, so a quad keeps its fingerprint when others
        // are added before it and its indices shift.
        for (std::size_t i = 0; i < piece.size(); ++i)
            corners[i] = vertices[piece[i]];
        // Each piece starts from the state alone, so its fingerprint does not depend on the pieces
        // before it.
        device.Fingerprint = state;
        device.Note(corners.data(), piece.size() * sizeof(FlatVertex));
        const PixelArea area = AreaOf(vertices, piece, toClip, capture.Width, capture.Height);
        capture.Pieces.push_back({device.Fingerprint, area});
        // An empty area must stay out of the union, as its edges would still count in the minimum
        // and maximum.
        call.Area = call.Area.IsEmpty() ? area : call.Area.Union(area);
    };
    for (std::size_t first = 0; first < indices.size(); first += PieceIndices)
    {
        // The last piece may be shorter: 9 indices give one piece of 6 and one of 3.
        const std::span<const std::uint32_t> piece = indices.subspan(first, std::min(PieceIndices, indices.size() - first));
        // Two triangles that share no corner, as where a picture of an odd number of triangles puts the pictures after it
        // out of step with the pairs, are noted apart: together their area would reach across whatever lies between them.
        const auto sharesCorner = [&] {
            return std::ranges::any_of(piece.first(3),
                                       [&](std::uint32_t corner) { return std::ranges::count(piece.last(3), corner) > 0; });
        };
        if (piece.size() == PieceIndices && !sharesCorner())
            note(piece.first(3)), note(piece.last(3));
        else
            note(piece);
    }
    device.Fingerprint = running;
    // The frame's own fingerprint takes in every piece of this call, so a change in any of them
    // shows there too.
    for (const FlatPiece& piece : std::span(capture.Pieces).subspan(firstPiece))
        device.Note(piece.Fingerprint);
}
}

void DrawFlat(std::span<const FlatVertex> vertices, std::span<const std::uint32_t> indices, const Texture* texture,
              FlatShading shading, const Matrix4& toClip, bool depthTest)
{
    Device* device = Device::Current();
    if (!device || indices.empty())
        return;
    if (device->Capturing)
        return Keep(*device, *device->Capturing, vertices, indices, texture, shading, toClip, depthTest);

    // This comes before the dry run's exit, as it sets the depth test in the state that is applied
    // there.
    if (!UseFlat(*device, texture, shading, toClip, depthTest))
        return;
    if (device->Notes())
    {
        device->Note(vertices.data(), vertices.size_bytes()), device->Note(indices.data(), indices.size_bytes());
        device->NoteTexture(texture);
        // A dry run ends with the state applied but nothing uploaded or drawn.
        if (device->DryRun)
            return device->Apply(device->Flat->State);
    }
    Send(*device, texture, vertices, indices);
    DrawSent(*device, indices.size());
}

// A call that touches none of the areas returns before its program is set up. Otherwise its lists
// are sent once and drawn once for each area they touch. The areas must not overlap, or blended
// pixels in two of them would be blended twice.
void DrawFlatCall(const FlatCall& call, std::span<const PixelArea> within)
{
    Device* device = Device::Current();
    if (!device || call.Indices.empty() ||
        std::ranges::none_of(within, [&](const PixelArea& area) { return area.Overlaps(call.Area); }) ||
        !UseFlat(*device, call.Picture, call.Shading, call.ToClip, call.DepthTest))
        return;
    Send(*device, call.Picture, call.Vertices, call.Indices);
    for (const PixelArea& area : within)
        if (area.Overlaps(call.Area))
        {
            // The scissor takes a corner and a size, not two corners. It is left at the last area
            // drawn.
            glScissor(area.Left, area.Bottom, area.Right - area.Left, area.Top - area.Bottom);
            DrawSent(*device, call.Indices.size());
        }
}

PixelArea PixelArea::Union(const PixelArea& other) const
{
    return {std::min(Left, other.Left), std::min(Bottom, other.Bottom), std::max(Right, other.Right), std::max(Top, other.Top)};
}

std::vector<PixelArea> ChangedAreas(std::span<const FlatPiece> before, std::span<const FlatPiece> now, std::size_t limit)
{
    // What both begin and end with is the same; of what lies between, pieces that stand at the same place in both and
    // match drew the same, as long as both have as many.
    limit = std::max<std::size_t>(limit, 1);
    // With A B C D before and A X C D now, head is 1 and tail is 2, which leaves B against X.
    std::size_t head = 0;
    while (head < before.size() && head < now.size() && before[head] == now[head])
        ++head;
    std::size_t tail = 0;
    // Taking head off the sizes keeps a piece from being counted at both ends: for A A before and
    // A now, head is 1 and tail stays 0, leaving one A that went away.
    while (tail < before.size() - head && tail < now.size() - head &&
           before[before.size() - 1 - tail] == now[now.size() - 1 - tail])
        ++tail;
    before = before.subspan(head, before.size() - head - tail);
    now = now.subspan(head, now.size() - head - tail);

    // Overlapping areas are joined, as a pixel in two would be drawn twice; beyond the limit, an area joins the one that
    // adds the fewest pixels.
    std::vector<PixelArea> areas;
    const auto add = [&](PixelArea area) {
        while (!area.IsEmpty())
        {
            const auto overlapped = std::ranges::find_if(areas, [&](const PixelArea& other) { return other.Overlaps(area); });
            if (overlapped == areas.end() && areas.size() < limit)
                return areas.push_back(area);
            // Past this point either an overlapping area was found or the list is full. As the
            // limit is at least 1, the list then holds something to choose from.
            auto nearest = overlapped;
            if (nearest == areas.end())
                nearest = std::ranges::min_element(
                    areas, {}, [&](const PixelArea& other) { return other.Union(area).Pixels() - other.Pixels(); });
            // The joined area may reach over others in the list, so it goes round again as a new
            // one. Each round takes one area out, so the loop ends.
            area = area.Union(*nearest);
            areas.erase(nearest);
        }
    };
    if (before.size() == now.size())
    {
        // The old place needs drawing as well as the new one, or a piece that moved would leave
        // its picture behind.
        for (std::size_t i = 0; i < now.size(); ++i)
            if (before[i] != now[i])
                add(before[i].Area), add(now[i].Area);
    }
    else
    {
        // With different counts the places no longer correspond, so everything between head and
        // tail counts as changed.
        for (const FlatPiece& piece : before)
            add(piece.Area);
        for (const FlatPiece& piece : now)
            add(piece.Area);
    }
    return areas;
}
}
