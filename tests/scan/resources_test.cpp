// The processors a process takes by default: the ranks of an MPI job that
// may run on the same ones share them, the first ones one more, never
// none. The line for what ended a run names its path and says why in
// words, never a library's own text.
#include "scan/resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <system_error>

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

TEST(FailureLine, SaysWhatEndedTheRunInWords) {
  const auto line = [](auto&& exception) {
    return failure_line(std::make_exception_ptr(exception));
  };
  EXPECT_EQ(line(std::bad_alloc()), "out of memory");
  EXPECT_EQ(
      line(std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again))),
      "cannot start threads: Resource temporarily unavailable");
  EXPECT_EQ(line(std::filesystem::filesystem_error(
                "status", "runs/ck", std::make_error_code(std::errc::permission_denied))),
            "cannot use runs/ck: Permission denied");
}

} // namespace
