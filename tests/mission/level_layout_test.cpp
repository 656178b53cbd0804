// The missions as drawn in the layout can be played: from the spawn, on foot, the player reaches the document
// or the end zone, every weapon pickup and every soldier's patrol points.
#include <gtest/gtest.h>

#include "tests/mission/layout_grid.h"

namespace missiontest {
namespace {

TEST(LevelLayoutTest, EveryGoalPickupAndPatrolPointIsWithinReachOfTheSpawn) {
  const auto layout = ReadLayout();
  for (size_t m = 0; m < layout.at("missions").size(); ++m) {
    const LayoutGrid grid = LayoutGrid::Of(layout, m);
    const std::string name = layout.at("missions")[m].at("name");
    std::vector<std::pair<char, Cell>> marks;
    Cell spawn{-1, -1};
    for (int r = 0; r < grid.height(); ++r) {
      for (int c = 0; c < grid.width(); ++c) {
        const char k = grid.At({c, r});
        if (k == 'S') spawn = {c, r};
        if (k == 'D' || k == 'E' || (k >= 'a' && k <= 'z' && k != 'c') || (k >= '1' && k <= '5'))
          marks.push_back({k, {c, r}});
      }
    }
    ASSERT_NE(spawn.first, -1) << name << " has a spawn";
    const auto reach = grid.Walk(spawn);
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
