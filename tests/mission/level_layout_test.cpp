// The missions as drawn in the layout can be played: from the spawn, on foot, the player reaches the document
// or the end zone and every soldier's patrol points (walls, low walls, crates, props and platforms block; the
// platforms' tops are extra ground, not needed to win).
#include <gtest/gtest.h>

#include <fstream>
#include <queue>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace missiontest {
namespace {

using Cell = std::pair<int, int>;

std::set<Cell> Reachable(const std::vector<std::string>& map, Cell from) {
  const std::string blocking = "#=cHR";
  std::set<Cell> seen{from};
  std::queue<Cell> todo;
  todo.push(from);
  while (!todo.empty()) {
    auto [c, r] = todo.front();
    todo.pop();
    for (auto [dc, dr] : {Cell{1, 0}, Cell{-1, 0}, Cell{0, 1}, Cell{0, -1}}) {
      const Cell next{c + dc, r + dr};
      if (next.second < 0 || next.second >= static_cast<int>(map.size()) || next.first < 0 ||
          next.first >= static_cast<int>(map[static_cast<size_t>(next.second)].size()))
        continue;
      if (blocking.find(map[static_cast<size_t>(next.second)][static_cast<size_t>(next.first)]) !=
          std::string::npos)
        continue;
      if (seen.insert(next).second) todo.push(next);
    }
  }
  return seen;
}

TEST(LevelLayoutTest, EveryGoalAndPatrolPointIsWithinReachOfTheSpawn) {
  std::ifstream in(std::string(DOSSIER_ASSETS_DIR) + "/../tools/levels/GamePlay.layout.json");
  ASSERT_TRUE(in) << "the layout";
  const auto layout = nlohmann::json::parse(in, nullptr, true, true);
  for (const auto& mission : layout.at("missions")) {
    const auto map = mission.at("map").get<std::vector<std::string>>();
    const std::string name = mission.at("name");
    std::vector<std::pair<char, Cell>> marks;
    Cell spawn{-1, -1};
    for (int r = 0; r < static_cast<int>(map.size()); ++r) {
      for (int c = 0; c < static_cast<int>(map[static_cast<size_t>(r)].size()); ++c) {
        const char k = map[static_cast<size_t>(r)][static_cast<size_t>(c)];
        if (k == 'S') spawn = {c, r};
        if (k == 'D' || k == 'E' || (k >= 'a' && k <= 'z' && k != 'c') || (k >= '1' && k <= '5'))
          marks.push_back({k, {c, r}});
      }
    }
    ASSERT_NE(spawn.first, -1) << name << " has a spawn";
    const auto reach = Reachable(map, spawn);
    int goals = 0;
    for (const auto& [k, cell] : marks) {
      EXPECT_TRUE(reach.count(cell)) << name << ": '" << k << "' at column " << cell.first << ", row "
                                     << cell.second;
      goals += k == 'D' || k == 'E';
    }
    EXPECT_GE(goals, 1) << name << " has a document or an end zone";
  }
}

}  // namespace
}  // namespace missiontest
