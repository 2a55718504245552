#pragma once

namespace Autoryn::App
{
/// Joins the layers, brings up the engine and the interface, builds the state machines and starts the start-up routine.
/// The data folder must have been set; frames do the rest. `FrameLoop::Quit` finishes a pending save.
void StartGame();
}
