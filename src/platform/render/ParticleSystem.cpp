/*
 * Simulates particles and draws them as one mesh of quads. Each step ages and moves the living
 * particles, removes the dead, emits new ones and then refits the bounds. Steps follow the frame
 * time until Simulate is first called, and come from Simulate after that. For drawing, the quads
 * are rebuilt to face the given camera, which leaves the particles themselves unchanged.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/base/Describe.h"
#include "platform/base/Hash.h"
#include "platform/render/Camera.h"
#include "platform/scene/FrameTime.h"

namespace Autoryn
{
AUTORYN_DESCRIBE(ParticleSystem, Renderer)
{
    using P = ParticleSystem;
    type.Field("EmissionEnabled", &P::EmissionEnabled)
        .Field("PlayOnEnable", &P::PlayOnEnable)
        .Field("Looping", &P::Looping)
        .Field("Duration", &P::Duration)
        .Field("Rate", &P::Rate)
        .Field("Burst", &P::Burst)
        .Field("MaxParticles", &P::MaxParticles)
        .Field("Lifetime", &P::Lifetime)
        .Field("StartSpeed", &P::StartSpeed)
        .Field("StartSize", &P::StartSize)
        .Field("Variation", &P::Variation)
        .Field("Spread", &P::Spread)
        .Field("Radius", &P::Radius)
        .Field("Gravity", &P::Gravity)
        .Field("Drag", &P::Drag)
        .Field("Spin", &P::Spin)
        .Field("Stretch", &P::Stretch)
        .Field("StartColor", &P::StartColor)
        .Field("Palette", &P::Palette)
        .Field("ColorOverLife", &P::ColorOverLife)
        .Field("SizeOverLife", &P::SizeOverLife)
        .Method("Play", &P::Play)
        .Method("Stop", &P::Stop);
}

void ParticleSystem::OnEnabled()
{
    Renderer::OnEnabled();
    _bounds = Bounds(GetTransform().Position(), {});
    if (PlayOnEnable)
        Play();
}

void ParticleSystem::OnDisabled()
{
    Renderer::OnDisabled();
    Stop();
    ClearParticles();
}

void ParticleSystem::OnUpdate()
{
    if (!_isDriven)
        Advance(FrameTime::Delta());
}

// Emits nothing by itself: the burst waits for the next step that is longer than zero seconds.
void ParticleSystem::Play()
{
    _isPlaying = _burstDue = true;
    _time = _owed = 0.0f;
}

void ParticleSystem::Simulate(float seconds)
{
    for (const Handle<ParticleSystem>& system : GetComponentsInChildren<ParticleSystem>())
    {
        system->_isDriven = true;
        system->Advance(seconds);
    }
}

float ParticleSystem::RandomUnit()
{
    // Seeded at first use from the object's path and the frame, so that systems starting in the
    // same frame don't all look alike. Later calls continue the same sequence.
    if (!_random)
        _random.emplace(static_cast<std::int64_t>(StableHash(GetObject().Path())) + FrameTime::Frame());
    return _random->Value();
}

Vector3 ParticleSystem::RandomDirection(float spread)
{
    // Even steps along the axis cover equal areas of a sphere, while an evenly drawn angle would
    // crowd the middle of the cone. With a spread of 180 the cosine is -1, so this runs from 1 to
    // -1 and covers the whole sphere.
    const float ahead = Lerp(1.0f, std::cos(spread * DegreesToRadians), RandomUnit());
    const float aside = std::sqrt(std::max(1.0f - ahead * ahead, 0.0f));
    const float around = RandomUnit() * 2.0f * Pi;
    return {aside * std::cos(around), aside * std::sin(around), ahead};
}

void ParticleSystem::Emit(int count)
{
    const Transform& transform = GetTransform();
    const auto varied = [this](float value) { return value * (1.0f - Variation * RandomUnit()); };
    for (count = std::min(count, MaxParticles - ParticleCount()); count > 0; --count)
    {
        Particle& particle = _particles.emplace_back();
        const Vector3 outwards = RandomDirection(180.0f);
        // Volume grows with the cube of the distance, so the cube root fills the ball evenly: a
        // draw of 0.125 lands at half the radius.
        particle.Position = transform.Position() + outwards * (Radius * std::cbrt(RandomUnit()));
        particle.Velocity = transform.TransformDirection(RandomDirection(Spread));
        particle.Velocity *= varied(StartSpeed);
        // `_random` can be used directly because RandomDirection above has already drawn from it
        // and so created it.
        particle.Tint = Palette.empty()
                            ? StartColor
                            : StartColor * Palette[static_cast<std::size_t>(_random->Next(static_cast<int>(Palette.size())))];
        particle.Size = varied(StartSize);
        particle.Angle = Spin > 0.0f ? RandomUnit() * 360.0f : 0.0f;
        particle.Spin = Spin * (RandomUnit() * 2.0f - 1.0f);
        particle.Age = 0.0f;
        particle.Lifetime = varied(Lifetime);
    }
}

void ParticleSystem::EmitDue(float seconds)
{
    if (EmissionEnabled)
    {
        _owed += Rate * seconds;
        // The fraction carries over: at a rate of 10 and steps of 0.25 s, 2.5 are owed, 2 come out
        // and 0.5 stays, so the next step emits 3.
        const int due = FloorToInt(_owed);
        _owed -= static_cast<float>(due);
        Emit(due + (_burstDue ? Burst : 0));
    }
    _time += seconds;
    // The end of a round marks the burst of the next, which comes out one step later if Looping
    // keeps the system playing.
    _burstDue = _time >= Duration;
    if (_burstDue)
    {
        _time = 0.0f;
        _isPlaying = Looping;
    }
}

void ParticleSystem::Advance(float seconds)
{
    if (seconds <= 0.0f)
        return;
    // Exponential, so that drag takes the same share whatever the frame rate: two half steps slow
    // a particle by the same factor as one whole step.
    const float slowing = std::exp(-Drag * seconds);
    for (Particle& particle : _particles)
    {
        particle.Age += seconds;
        particle.Velocity = particle.Velocity * slowing + Axis::Down * (Gravity * seconds);
        particle.Position += particle.Velocity * seconds;
        particle.Angle += particle.Spin * seconds;
    }
    // Done before emitting, so that the dead make room under MaxParticles.
    std::erase_if(_particles, [](const Particle& particle) { return particle.Age >= particle.Lifetime; });
    if (_isPlaying)
        EmitDue(seconds);

    _bounds = Bounds(GetTransform().Position(), {});
    for (const Particle& particle : _particles)
        _bounds.Encapsulate(Bounds(particle.Position, Vector3(particle.Size * 2.0f)));
}

const Mesh* ParticleSystem::PrepareMesh(const Camera& camera, Matrix4& matrix)
{
    if (_particles.empty())
        return nullptr;
    const Vector3 right = camera.GetTransform().Right();
    const Vector3 up = camera.GetTransform().Up();
    _sprites.Clear();
    for (const Particle& particle : _particles)
    {
        const float life = InverseLerp(0.0f, particle.Lifetime, particle.Age);
        const float half = particle.Size * SizeOverLife.Evaluate(life) * 0.5f;
        const Vector2 flight(Dot(particle.Velocity, right), Dot(particle.Velocity, up));
        const float angle = Stretch > 0.0f ? std::atan2(flight.y, flight.x) : particle.Angle * DegreesToRadians;
        // Half of the streak's length: at size 1, with 4 m/s across the view and a Stretch of 0.5,
        // it is 0.5 + 1, so the streak is 3 m long.
        const Vector3 along = (right * std::cos(angle) + up * std::sin(angle)) * (half + Magnitude(flight) * Stretch * 0.5f);
        const Vector3 across = (up * std::cos(angle) - right * std::sin(angle)) * half;
        const Vector3& at = particle.Position;
        _sprites.AddQuad({at - along + across, at + along + across, at + along - across, at - along - across},
                         particle.Tint * ColorOverLife.Evaluate(life));
    }
    _sprites.Commit();
    // The corners are already in world space, so the object's own transform must not be applied
    // again.
    matrix = Matrix4(1.0f);
    return &_sprites;
}
}
