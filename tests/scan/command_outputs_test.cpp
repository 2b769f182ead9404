// h2qmc-scan's outputs under hostile use: two outputs that are one file
// (by name, another spelling, a symbolic or hard link), an output that is
// the file --read takes or that lies in the checkpoint folder, refused
// before any work with one line and status 2, nothing touched; a closed
// or broken standard output costs no file, and is said with status 1; a
// FIFO nobody reads ends at a stop signal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>

#include "command.h"
#include "scan/csv.h"

namespace {

using namespace command_testing;
using testing_support::Outcome;
using testing_support::Output;
using testing_support::run_with_arguments;
using testing_support::Started;

// Two distances with few walkers and steps. UnreadFifo lets this run go through to its table, so
// it has to be short; in Clashing the options of a case are added to it, and no walk should start
// at all.
const std::vector<std::string> tiny = {"0.74", "1.0",     "--walkers", "20",        "--replicas",
                                       "1",    "--steps", "200",       "--threads", "1"};

// One row of the table below. TEST_P calls make on the empty folder first, then puts the folder's
// path into options and says through in(), since that path is known only once the test runs.
struct Clash {
  std::string name;
  std::function<void(const fs::path& folder)> make; //!< what stands in the folder before
  std::vector<std::string> options;                 //!< "@" stands for the folder
  std::string says;                                 //!< the line, "@" for the folder
};

// Puts the folder's path in place of each "@": with the folder /tmp/t, "@/ck/scan.ckpt" becomes
// "/tmp/t/ck/scan.ckpt". The folder's own path must hold no "@", because the search goes on from
// where the path was just put in.
std::string in(const fs::path& folder, std::string text) {
  for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at))
    text.replace(at, 1, folder.string());
  return text;
}

// The expected wording depends on how the clash shows: two equal strings give "both name", while
// two different strings that reach one file give "are one file" with both spellings quoted. Some
// cases name files that don't exist yet, so the clash has to be found without opening them.
const std::vector<Clash> clashes{
    {"one_name_twice",
     [](const fs::path&) {},
     {"--csv", "@/x.csv", "--analysis", "@/x.csv"},
     "--csv and --analysis both name @/x.csv: give each output a file of its own"},
    {"csv_and_plot_in_one_pdf",
     [](const fs::path&) {},
     {"--csv", "@/y.pdf", "--plot", "@/y.pdf"},
     "--csv and --plot both name @/y.pdf: give each output a file of its own"},
    {"another_spelling",
     [](const fs::path& f) { fs::create_directory(f / "sub"); },
     {"--csv", "@/x.csv", "--analysis", "@/sub/../x.csv"},
     "--csv @/x.csv and --analysis @/sub/../x.csv are one file: give each output a file of its "
     "own"},
    {"a_symbolic_link",
     [](const fs::path& f) {
       write_text(f / "x.csv", "old\n");
       // The target is relative, so it is resolved from the link's own folder and reaches the
       // x.csv beside it.
       fs::create_symlink("x.csv", f / "link.csv");
     },
     {"--csv", "@/x.csv", "--analysis", "@/link.csv"},
     "--csv @/x.csv and --analysis @/link.csv are one file: give each output a file of its own"},
    {"a_link_to_a_file_to_come",
     [](const fs::path& f) { fs::create_symlink("new.png", f / "link.png"); },
     {"--plot", "@/link.png", "--analysis", "@/new.png"},
     "--plot @/link.png and --analysis @/new.png are one file: give each output a file of its "
     "own"},
    {"a_hard_link",
     [](const fs::path& f) {
       write_text(f / "x.csv", "old\n");
       // A hard link leaves nothing in either path to follow: the two names differ even when fully
       // resolved, and only the identity of the file on disk tells that they are one. The file
       // must exist before it can be linked.
       fs::create_hard_link(f / "x.csv", f / "same.csv");
     },
     {"--csv", "@/x.csv", "--analysis", "@/same.csv"},
     "--csv @/x.csv and --analysis @/same.csv are one file: give each output a file of its own"},
    {"the_file_read",
     [](const fs::path& f) { write_text(f / "rows.csv", "old\n"); },
     {"--read", "@/rows.csv", "--analysis", "@/rows.csv"},
     "--analysis @/rows.csv is the file --read takes its rows from: write it elsewhere"},
    {"in_a_checkpoint_folder_to_come",
     [](const fs::path&) {},
     {"--checkpoint", "@/ck", "--csv", "@/ck/scan.ckpt"},
     "--csv @/ck/scan.ckpt lies in the checkpoint folder @/ck, whose files the run keeps: write "
     "it elsewhere"},
    {"below_the_checkpoint_folder_through_a_link",
     [](const fs::path& f) {
       fs::create_directories(f / "ck" / "sub");
       // The plot's path as given, @/link/p.png, never mentions ck; only following the link shows
       // that it ends in ck/sub.
       fs::create_symlink("ck/sub", f / "link");
     },
     {"--checkpoint", "@/ck", "--plot", "@/link/p.png"},
     "--plot @/link/p.png lies in the checkpoint folder @/ck, whose files the run keeps: write it "
     "elsewhere"},
    {"the_checkpoint_folder_itself",
     [](const fs::path&) {},
     {"--checkpoint", "@/ck", "--analysis", "@/ck"},
     "--analysis @/ck is the checkpoint folder, whose files the run keeps: write it elsewhere"},
};

class Clashing : public Command, public ::testing::WithParamInterface<Clash> {
protected:
  // Every entry below the folder with its bytes, links as links.
  std::vector<std::string> contents() const {
    // Gives strings such as "x.csv: old" for a file, "link.csv -> x.csv" for a link and the bare
    // name for a folder, so a changed byte, a replaced link or a new entry makes the lists differ.
    std::vector<std::string> all;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder)) {
      const std::string name = e.path().lexically_relative(folder).string();
      // The link test has to come first, since is_regular_file follows links and would show a link
      // to a file as that file's text.
      all.push_back(name + (e.is_symlink()        ? " -> " + fs::read_symlink(e).string()
                            : e.is_regular_file() ? ": " + text_of(e.path())
                                                  : ""));
    }
    // Directory iteration has no fixed order, so two listings can be compared only once sorted.
    std::sort(all.begin(), all.end());
    return all;
  }
};

TEST_P(Clashing, IsRefusedBeforeAnyWorkAndTouchesNothing) {
  GetParam().make(folder);
  std::vector<std::string> options;
  for (const std::string& o : GetParam().options)
    options.push_back(in(folder, o));
  // With --read the rows come from the file, so no distances or walk settings are put in front.
  // This looks at the first option only: a case that reads must list --read first.
  const bool read = options.front() == "--read";
  // Taken after make, so that what the case itself set up counts as untouched.
  const std::vector<std::string> before = contents();
  const Outcome o = run_with_arguments(H2QMC_SCAN, read ? options : with(tiny, options));
  EXPECT_TRUE(o.exited(2)) << o.status << o.err;
  // The whole of standard error is compared, which also rules out a second line.
  EXPECT_EQ(o.err, "h2qmc-scan: " + in(folder, GetParam().says) + "\n");
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(contents(), before);
}

INSTANTIATE_TEST_SUITE_P(Command, Clashing, ::testing::ValuesIn(clashes),
                         [](const auto& info) { return info.param.name; });

struct Closed {
  std::string name;
  Output output;
  std::string says;
};

class ClosedOutput : public Command, public ::testing::WithParamInterface<Closed> {};

// The run and a --read of what it wrote, each with its standard output
// gone: every file written whole, the reason said, status 1.
TEST_P(ClosedOutput, CostsNoFileAndIsSaidWithStatus1) {
  // Five distances because --analysis is asked for too, and command_test.cpp expects two distances
  // to be refused for it.
  const std::vector<std::string> five = {"0.5",       "0.6",       "0.74",       "0.9", "1.2",
                                         "--walkers", "20",        "--replicas", "1",   "--steps",
                                         "400",       "--threads", "2"};
  const std::string line = "h2qmc-scan: cannot write standard output: " + GetParam().says;
  const fs::path csv = folder / "p.csv", plot = folder / "p.svg", analysis = folder / "a.csv";
  Outcome o =
      Started(H2QMC_SCAN, with(five, {"--csv", csv, "--plot", plot, "--analysis", analysis}), {},
              GetParam().output)
          .wait();
  EXPECT_TRUE(o.exited(1)) << o.status << o.err;
  // Only lines with this start are compared, so other remarks on standard error are allowed, but
  // the failure must be said exactly once.
  EXPECT_EQ(lines_starting(o.err, "h2qmc-scan: cannot write"), std::vector<std::string>{line});
  EXPECT_TRUE(whole_csv(text_of(csv), csv_header)) << text_of(csv);
  // The closing tag stands at the end of an SVG, so finding it shows the plot was not cut short.
  EXPECT_NE(text_of(plot).find("</svg>"), std::string::npos);
  EXPECT_NE(text_of(analysis).find("D_e"), std::string::npos) << text_of(analysis);

  const fs::path again = folder / "again.csv", replot = folder / "again.svg";
  // The second run takes its rows from the first run's CSV, so it depends on that file being
  // whole.
  o = Started(H2QMC_SCAN, {"--read", csv, "--csv", again, "--plot", replot}, {}, GetParam().output)
          .wait();
  EXPECT_TRUE(o.exited(1)) << o.status << o.err;
  EXPECT_EQ(lines_starting(o.err, "h2qmc-scan: cannot write"), std::vector<std::string>{line});
  // Rows read and written again must come out byte for byte the same, even with standard output
  // gone.
  EXPECT_EQ(text_of(again), text_of(csv));
  EXPECT_NE(text_of(replot).find("</svg>"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Command, ClosedOutput,
                         ::testing::Values(Closed{"closed", Output::closed, "it is closed"},
                                           Closed{"broken_pipe", Output::broken_pipe,
                                                  "the program reading it has gone (Broken pipe)"}),
                         [](const auto& info) { return info.param.name; });

class UnreadFifo : public Command, public ::testing::WithParamInterface<int> {};

// Nobody opens the FIFO: the run waits for a reader once its table is
// out, and the signal ends the wait, said, with the signal's status.
TEST_P(UnreadFifo, EndsAtTheSignal) {
  const fs::path fifo = folder / "scan.csv";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  Started run(H2QMC_SCAN, with(tiny, {"--csv", fifo}));
  // Signalling before this text is out could interrupt the walk instead of the wait for a reader,
  // which is what is tested here.
  ASSERT_TRUE(run.wait_for_output("walker-steps in", 30));
  run.signal(GetParam());
  const auto signalled = std::chrono::steady_clock::now();
  const Outcome o = run.wait();
  EXPECT_LT(std::chrono::steady_clock::now() - signalled, std::chrono::seconds(5));
  // SIGINT is 2 and SIGTERM 15, so the statuses are 130 and 143.
  EXPECT_TRUE(o.exited(128 + GetParam())) << o.status << o.err;
  EXPECT_EQ(lines_starting(o.err, "h2qmc-scan: cannot write"),
            std::vector<std::string>{"h2qmc-scan: cannot write " + fifo.string() +
                                     ": no program opened it for reading before the run was "
                                     "stopped"});
  // The name must still be a FIFO, not a regular file renamed over it.
  EXPECT_TRUE(fs::is_fifo(fifo));
}

// sigabbrev_np gives the name without its prefix, so the tests end in INT and TERM.
INSTANTIATE_TEST_SUITE_P(Command, UnreadFifo, ::testing::Values(SIGINT, SIGTERM),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

} // namespace
