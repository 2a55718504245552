#pragma once

#include "platform/base/Curve.h"
#include "platform/base/Random.h"
#include "platform/render/Renderer.h"

namespace Autoryn
{
/// Emits sprites that face the camera, in a cone around the object's forward axis. They live in world space.
class ParticleSystem final : public Renderer
{
public:
    AUTORYN_REFLECTED(ParticleSystem);

    /// Starts from the beginning; particles that are alive stay.
    void Play();
    /// Emits no more; particles that are alive run out.
    void Stop() { _isPlaying = false; }
    void ClearParticles() { _particles.clear(); }
    bool IsPlaying() const { return _isPlaying; }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    void Emit(int count);

    /// Advances this system and those below it, which from then on no longer follow game time by themselves.
    void Simulate(float seconds);

    Bounds WorldBounds() const override { return _bounds; }

    bool EmissionEnabled = true;
    bool PlayOnEnable = true;
    bool Looping = true;
    float Duration = 1.0f; // Of one round, seconds
    float Rate = 10.0f;    // Particles per second
    int Burst = 0;         // Particles at the start of each round
    int MaxParticles = 200;
    float Lifetime = 1.0f;   // Seconds
    float StartSpeed = 1.0f; // Metres per second
    float StartSize = 1.0f;  // Metres
    float Variation = 0.3f;  // The share by which those three may fall short
    float Spread = 25.0f;    // Half of the cone's angle, degrees; 180 for all round
    float Radius = 0.0f;     // Of the ball in which particles start, metres
    float Gravity = 0.0f;    // Metres per second squared; negative rises
    float Drag = 0.0f;       // Per second
    float Spin = 0.0f;       // At most, degrees per second
    float Stretch = 0.0f;    // Above 0, a particle is a streak as long as this many seconds of its flight
    Color StartColor = Colors::White;
    std::vector<Color> Palette; // When given, each particle is also tinted by one of these
    Gradient ColorOverLife;
    Curve SizeOverLife = Curve::Constant(1.0f);

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    const Mesh* PrepareMesh(const Camera& camera, Matrix4& matrix) override;

private:
    struct Particle
    {
        Vector3 Position;
        Vector3 Velocity;
        Color Tint;
        float Size;
        float Angle;
        float Spin;
        float Age;
        float Lifetime;
    };

    void OnUpdate() override;
    void Advance(float seconds);
    void EmitDue(float seconds);
    Vector3 RandomDirection(float spread);
    float RandomUnit();

    std::vector<Particle> _particles;
    std::optional<Random> _random; // Its own, so that looks never disturb the game's dice
    Mesh _sprites;
    Bounds _bounds;
    float _time = 0.0f;
    float _owed = 0.0f; // Particles due but not yet emitted
    bool _isPlaying = false;
    bool _burstDue = false;
    bool _isDriven = false;
};
}
