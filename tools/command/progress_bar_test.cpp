#include "command/progress_bar.h"

#include <gtest/gtest.h>

namespace scorvane::command {
namespace {

TEST(ProgressLineTest, BarPercentageAndTimeLeft) {
  struct Case {
    double done, taken;
    const char* line;
  };
  const Case cases[] = {
      {0.0, 0.5, "[....................]   0%"},
      {0.5, 3, "[##########..........]  50%  about 3 s left"},
      {0.25, 40, "[#####...............]  25%  about 2 min 0 s left"},
      {0.999, 10, "[###################.]  99%  about 0 s left"},
      {1.0, 12, "[####################] 100%"},
  };
  for (const Case& c : cases) EXPECT_EQ(ProgressLine(c.done, c.taken), c.line) << c.done;
}

}  // namespace
}  // namespace scorvane::command
