// A small lit yard for looking at the world in a window: a floor, walls and crates, the kit's player and
// `soldiers` NPC soldiers standing in front of it. Shared by the window test and the window benchmark.
#pragma once

#include <string>

namespace backendtest {

// Writes the yard as scene JSON, ready to hand to the engine's scene loader. WindowArena starts
// with fixed objects, then appends Box's walls and crates and finally the soldiers, and every
// appended piece brings its own leading comma, so zero soldiers still give valid JSON. Box pastes
// its name and colour in unescaped: the colour must already be a JSON array.
inline std::string Box(const std::string& name, float x, float y, float z, float sx, float sy, float sz,
                       const std::string& color) {
  auto f = [](float v) { return std::to_string(v); };
  return R"({"name": ")" + name + R"(", "position": [)" + f(x) + "," + f(y) + "," + f(z) +
         R"(], "scale": [)" + f(sx) + "," + f(sy) + "," + f(sz) +
         R"(], "components": [{"type": "BoxCollider", "size": [1, 1, 1]},
          {"type": "MeshRenderer", "mesh": "cube", "color": )" +
         color + "}]}";
}

inline std::string WindowArena(int soldiers) {
  // The floor's collider is 1 high and centred at -0.5, so its top lies at y 0; the visible plane
  // is a child raised 0.5 to the same height.
  std::string objects = R"(
  {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light", "color": [1, 0.96, 0.88, 1], "intensity": 1}]},
  {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [60, 1, 60]}],
   "children": [{"name": "Ground", "position": [0, 0.5, 0], "scale": [6, 1, 6],
                 "components": [{"type": "MeshRenderer", "mesh": "plane", "color": [0.36, 0.42, 0.3, 1]}]}]},
  {"prefab": "prefabs/fps_player.json", "position": [0, 0, -7],
   "overrides": [{"type": "ShooterPlayer", "readInput": false},
                 {"object": "Main Camera/Weapons", "type": "ShooterArsenal", "readInput": false}]},
  {"prefab": "prefabs/document.json", "position": [1.2, 0, -4]},
  {"prefab": "prefabs/pickups/rifle_pickup.json", "position": [-1.5, 0, -4.5]})";
  const std::string wall = "[0.62, 0.58, 0.5, 1]", crate = "[0.55, 0.4, 0.22, 1]";
  objects += ",\n" + Box("WallBack", 0, 1.5, 14, 30, 3, 0.5, wall);
  objects += ",\n" + Box("WallLeft", -15, 1.5, 0, 0.5, 3, 30, wall);
  objects += ",\n" + Box("WallRight", 15, 1.5, 0, 0.5, 3, 30, wall);
  objects += ",\n" + Box("Crate1", -4, 0.5, 4, 1, 1, 1, crate);
  objects += ",\n" + Box("Crate2", -4, 1.5, 4.2, 1, 1, 1, crate);
  objects += ",\n" + Box("Crate3", 5, 0.6, 7, 1.2, 1.2, 1.2, crate);
  for (int i = 0; i < soldiers; ++i) {
    // Rows of five, 1.5 apart, with 2 between rows: soldier 7 gets x = -3 + 2 * 1.5 = 0 and z = 1
    // + 1 * 2 = 3. The division is on integers, before the cast.
    const float x = -3.0f + static_cast<float>(i % 5) * 1.5f, z = 1.0f + static_cast<float>(i / 5) * 2.0f;
    objects += R"(,
  {"prefab": "prefabs/npc_soldier.json", "name": "Soldier)" +
               std::to_string(i) + R"(", "position": [)" + std::to_string(x) + ", 0, " + std::to_string(z) +
               R"(], "rotation": [0, 180, 0]})";
  }
  // Keep the closing "]}" as the last two characters: the window test inserts its extra objects
  // just before them.
  return "{\"objects\": [" + objects + "]}";
}

}  // namespace backendtest
