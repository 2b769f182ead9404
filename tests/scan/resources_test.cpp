// The processors a process takes by default: the ranks of an MPI job that
// may run on the same ones share them, the first ones one more, never
// none.
#include "scan/resources.h"

#include <gtest/gtest.h>

namespace {

struct Share {
  int processors, ranks, place, share;
};

TEST(Processors, AreSharedByTheRanksThatMayRunOnThem) {
  for (const Share& s :
       {Share{15, 1, 0, 15}, Share{15, 3, 0, 5}, Share{15, 3, 2, 5}, Share{15, 4, 0, 4},
        Share{15, 4, 2, 4}, Share{15, 4, 3, 3}, Share{2, 3, 2, 1}, Share{1, 1, 0, 1}})
    EXPECT_EQ(processor_share(s.processors, s.ranks, s.place), s.share)
        << s.processors << " processors, " << s.ranks << " ranks, place " << s.place;
}

} // namespace
