#pragma once

#include "platform/base/Reflection.h"

namespace Autoryn
{
struct QualitySettings
{
    AUTORYN_REFLECTED(QualitySettings);

    bool Shadows = true;
    float ShadowDistance = 60.0f; // Metres from the camera
    int ShadowMapSize = 1024;
    bool StableShadows = true; // Moves the shadow map in whole texels, so that edges do not crawl
    int AntiAliasing = 1;      // Samples in a pixel; a software device always uses 1
    int TextureLimit = 0;      // The number of largest mipmaps left unused
    float DetailRange = 1.0f;  // Scales the renderers' MinDistance and MaxDistance
};

/// The engine's quality levels, from the resource "quality.json".
namespace Quality
{
int LevelCount();
int Level();
/// Clamps the level and replaces the current settings with that level's.
void SetLevel(int level);
/// May be changed; the change lasts until the next SetLevel.
QualitySettings& Current();
/// How many times SetLevel has moved to another level, so that what was chosen for a level can tell that it is stale.
int LevelChanges();
}
}
