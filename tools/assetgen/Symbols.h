// Outlines of the emblems used on icons, towers and interface buttons, built around a centre and a size
// (roughly the emblem's half-height), so the same flame or gear reads the same at every scale.
#pragma once

#include "Path.h"

namespace symbols {

Path flame(Vec2 centre, float size);
Path lightning(Vec2 centre, float size);
Path snowflake(Vec2 centre, float size, float thickness);
Path flask(Vec2 centre, float size);
Path droneTop(Vec2 centre, float size);
Path gear(Vec2 centre, float size, int teeth);
Path heart(Vec2 centre, float size);
Path arrowDown(Vec2 centre, float size);
Path arrowRight(Vec2 centre, float size);
Path play(Vec2 centre, float size);
Path house(Vec2 centre, float size);
Path speaker(Vec2 centre, float size);
// A circular arrow opening at the top right, for "restart".
Path circularArrow(Vec2 centre, float size, float thickness);

}  // namespace symbols
