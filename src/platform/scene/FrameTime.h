#pragma once

namespace Autoryn
{

/// The clocks of the frame loop, in seconds. They move only between frames.
class FrameTime
{
public:
    static constexpr float FixedDelta = 0.02f;
    /// A longer frame counts as this long in scaled time, so that a stall cannot ask for endless physics steps.
    static constexpr float MaxDelta = 1.0f / 3.0f;

    /// Scaled length of this frame, which may be 0; `FixedDelta` during a physics step.
    static float Delta();
    static float UnscaledDelta();
    /// `Delta` averaged over the last few frames.
    static float SmoothDelta();

    /// Scaled time since start-up; `FixedNow` during a physics step.
    static double Now();
    /// Real time since start-up.
    static double UnscaledNow();
    static double FixedNow();
    /// How far `Now` lies past the last physics step, from 0 to 1.
    static float StepFraction();
    static bool InPhysicsStep();

    /// Frames begun since start-up.
    static int Frame();

    static float Scale();
    static void SetScale(float scale);

private:
    friend class FrameLoop;

    static void BeginFrame(float realSeconds);
    /// Enters the next physics step that this frame owes, or leaves the last one and returns false.
    static bool NextPhysicsStep();
};

} // namespace Autoryn
