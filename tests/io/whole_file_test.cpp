// A file replaced whole, made unnamed or named: the name given ends as a
// new regular file with the bytes, whatever stood there (nothing, a file,
// a symbolic or a hard link), which nothing else feels; the permissions
// of a file replaced are kept; nothing is left beside it, after a failure
// either.
#include "io/whole_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::text_of;
using testing_support::write_text;

const std::string bytes = "distance_A,method\n0.74,dmc\n";

mode_t new_file_mode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

struct Standing {
  std::string name;
  // Makes what stands at folder/"out" beforehand; gives the mode expected.
  std::function<mode_t(const fs::path& folder)> make;
  std::vector<std::string> after; //!< every name in the folder afterwards
};

const std::vector<Standing> standing{
    {"nothing", [](const fs::path&) { return new_file_mode(); }, {"out"}},
    {"an_old_file",
     [](const fs::path& f) {
       write_text(f / "out", "old\n");
       fs::permissions(f / "out", fs::perms(0640));
       return mode_t(0640);
     },
     {"out"}},
    {"a_symbolic_link",
     [](const fs::path& f) {
       write_text(f / "elsewhere", "old\n");
       fs::create_symlink("elsewhere", f / "out");
       return new_file_mode();
     },
     {"elsewhere", "out"}},
    {"a_hard_link",
     [](const fs::path& f) {
       write_text(f / "elsewhere", "old\n");
       fs::permissions(f / "elsewhere", fs::perms(0600));
       fs::create_hard_link(f / "elsewhere", f / "out");
       return mode_t(0600);
     },
     {"elsewhere", "out"}},
};

struct Case {
  Standing standing;
  NewFile how;
};

class Replaced : public testing_support::TemporaryFolder,
                 public ::testing::WithParamInterface<Case> {};

TEST_P(Replaced, IsANewFileUnderTheNameAndNothingElseChanges) {
  const mode_t mode = GetParam().standing.make(folder);
  const fs::path out = folder / "out";
  ASSERT_EQ(replace_file(out.string(), bytes, GetParam().how), std::nullopt);
  EXPECT_FALSE(fs::is_symlink(out));
  EXPECT_EQ(text_of(out), bytes);
  struct stat status;
  ASSERT_EQ(stat(out.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, mode);
  EXPECT_EQ(status.st_nlink, 1u);
  if (fs::exists(folder / "elsewhere")) {
    EXPECT_EQ(text_of(folder / "elsewhere"), "old\n") << "written through a link";
  }
  EXPECT_EQ(files(), GetParam().standing.after) << "a temporary file was left";
}

std::vector<Case> cases() {
  std::vector<Case> all;
  for (NewFile how : {NewFile::unnamed_where_possible, NewFile::named})
    for (const Standing& s : standing)
      all.push_back({s, how});
  return all;
}

INSTANTIATE_TEST_SUITE_P(WholeFile, Replaced, ::testing::ValuesIn(cases()), [](const auto& info) {
  return (info.param.how == NewFile::named ? "named_over_" : "unnamed_over_") +
         info.param.standing.name;
});

using WholeFile = testing_support::TemporaryFolder;

TEST_F(WholeFile, AFolderThatIsNotThereIsSaidInWordsAndNothingIsMade) {
  const std::string out = (folder / "missing" / "out").string();
  for (NewFile how : {NewFile::unnamed_where_possible, NewFile::named})
    EXPECT_EQ(replace_file(out, bytes, how), std::string("No such file or directory"));
  EXPECT_EQ(new_file_refused(out), std::string("No such file or directory"));
  EXPECT_EQ(new_file_refused((folder / "out").string()), std::nullopt);
  EXPECT_TRUE(files().empty());
}

} // namespace
