// Shapes, font, text objects, palette and stars; shapes reloaded with the assets, text slots cleared on reload.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Graphics {
};
