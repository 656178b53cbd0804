// A mission of the GamePlay layout as a walking grid: which cells a player crosses on foot (not walls, low
// walls, crates, props, platforms or ramps: the raised ground is extra, never needed), paths between cells,
// and the cells' places in the world, as tools/make_level.cpp lays them out.
#pragma once

#include <cmath>
#include <fstream>
#include <map>
#include <queue>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/math.h"

namespace missiontest {

using Cell = std::pair<int, int>;  // column, row

inline nlohmann::json ReadLayout() {
  std::ifstream in(std::string(DOSSIER_ASSETS_DIR) + "/../tools/levels/GamePlay.layout.json");
  return nlohmann::json::parse(in, nullptr, true, true);
}

struct LayoutGrid {
  std::vector<std::string> map;
  double cell = 2;

  static LayoutGrid Of(const nlohmann::json& layout, size_t mission) {
    const auto& m = layout.at("missions").at(mission);
    LayoutGrid g{m.at("map").get<std::vector<std::string>>(), layout.at("cell").get<double>()};
    for (const auto& ramp : m.at("ramps")) {
      const std::string toward = ramp.at("toward");
      const int dc = toward == "east" ? 1 : toward == "west" ? -1 : 0;
      const int dr = toward == "south" ? 1 : toward == "north" ? -1 : 0;
      for (int k = 0; k < ramp.at("cells").get<int>(); ++k)
        g.At({ramp.at("foot")[0].get<int>() + dc * k, ramp.at("foot")[1].get<int>() + dr * k}) = 'H';
    }
    return g;
  }

  int width() const { return static_cast<int>(map.front().size()); }
  int height() const { return static_cast<int>(map.size()); }
  char& At(Cell c) { return map[static_cast<size_t>(c.second)][static_cast<size_t>(c.first)]; }
  char At(Cell c) const { return map[static_cast<size_t>(c.second)][static_cast<size_t>(c.first)]; }
  bool Walkable(Cell c) const {
    return c.first >= 0 && c.first < width() && c.second >= 0 && c.second < height() &&
           std::string("#=cHR").find(At(c)) == std::string::npos;
  }

  Cell CellOf(engine::Vec3 p) const {
    return {static_cast<int>(std::floor(p.x / cell + width() / 2.0)),
            static_cast<int>(std::floor(height() / 2.0 - p.z / cell))};
  }
  engine::Vec3 Centre(Cell c) const {
    return {static_cast<float>((c.first - width() / 2.0 + 0.5) * cell), 0,
            static_cast<float>((height() / 2.0 - c.second - 0.5) * cell)};
  }

  // Every cell reached on foot from `from`, each with the cell it was reached from.
  std::map<Cell, Cell> Walk(Cell from) const {
    std::map<Cell, Cell> cameFrom{{from, from}};
    std::queue<Cell> todo;
    todo.push(from);
    while (!todo.empty()) {
      const Cell at = todo.front();
      todo.pop();
      for (auto [dc, dr] : {Cell{1, 0}, Cell{-1, 0}, Cell{0, 1}, Cell{0, -1}}) {
        const Cell next{at.first + dc, at.second + dr};
        if (Walkable(next) && cameFrom.emplace(next, at).second) todo.push(next);
      }
    }
    return cameFrom;
  }

  // The cells after `from` up to `to`; empty when `to` cannot be reached.
  std::vector<Cell> Path(Cell from, Cell to) const {
    auto cameFrom = Walk(from);
    std::vector<Cell> path;
    if (!cameFrom.count(to)) return path;
    for (Cell c = to; c != from; c = cameFrom[c]) path.insert(path.begin(), c);
    return path;
  }
};

}  // namespace missiontest
