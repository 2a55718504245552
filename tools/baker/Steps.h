#pragma once

namespace Autoryn::Baker
{
class Bakery;

// The steps of the bake, each written as `void BakeX(Bakery&)` in a folder of its own. Main.cpp lists them with their inputs.
void BakeSprites(Bakery& bakery);
void BakeTextures(Bakery& bakery);
void BakeProps(Bakery& bakery);
void BakeVehicles(Bakery& bakery);
void BakeTown(Bakery& bakery);
/// Besides its art, the town reads the game's prefab of its roads, whose route finder's settings its job distances follow.
constexpr char RoadsPrefab[] = "Prefabs/Roads.json";
void BakeSounds(Bakery& bakery);
}
