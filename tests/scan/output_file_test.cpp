// Output files: a regular file, new or old, however many links lead to
// it, is replaced whole in its own folder with nothing left beside it; a
// FIFO, a device or a descriptor of this process is written through; a
// path that leads nowhere writable is refused before anything is written.
#include "scan/output_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::text_of;
using testing_support::write_text;

const std::string bytes = "distance_A,method\n0.74,dmc\n";

class OutputFileTest : public testing_support::TemporaryFolder {
protected:
  // Every entry below the folder, links as links, sorted.
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder))
      names.push_back(e.path().lexically_relative(folder).string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

struct RegularCase {
  std::string name;
  std::function<fs::path(const fs::path& folder)> make; //!< what exists; the path to give
  std::string written;                                  //!< the file replaced, in the folder
  std::vector<std::string> entries;                     //!< all there is afterwards
};

const std::vector<RegularCase> regular_cases{
    {"new_file", [](const fs::path& f) { return f / "scan.csv"; }, "scan.csv", {"scan.csv"}},
    {"old_file",
     [](const fs::path& f) {
       write_text(f / "scan.csv", "old rows\n");
       return f / "scan.csv";
     },
     "scan.csv",
     {"scan.csv"}},
    {"absolute_link",
     [](const fs::path& f) {
       fs::create_directory(f / "data");
       write_text(f / "data" / "real.csv", "old rows\n");
       fs::create_symlink(f / "data" / "real.csv", f / "link.csv");
       return f / "link.csv";
     },
     "data/real.csv",
     {"data", "data/real.csv", "link.csv"}},
    {"chain_of_relative_links",
     [](const fs::path& f) {
       fs::create_directory(f / "data");
       write_text(f / "data" / "real.csv", "old rows\n");
       fs::create_symlink("data/real.csv", f / "second.csv");
       fs::create_symlink("second.csv", f / "first.csv");
       return f / "first.csv";
     },
     "data/real.csv",
     {"data", "data/real.csv", "first.csv", "second.csv"}},
    {"dangling_link",
     [](const fs::path& f) {
       fs::create_directory(f / "data");
       fs::create_symlink("data/new.csv", f / "link.csv");
       return f / "link.csv";
     },
     "data/new.csv",
     {"data", "data/new.csv", "link.csv"}},
};

class Regular : public OutputFileTest, public ::testing::WithParamInterface<RegularCase> {};

TEST_P(Regular, IsReplacedWholeInItsOwnFolder) {
  const RegularCase& c = GetParam();
  const fs::path path = c.make(folder);
  const std::vector<fs::path> links = [&] {
    std::vector<fs::path> found;
    for (const std::string& e : c.entries)
      if (fs::is_symlink(folder / e))
        found.push_back(folder / e);
    return found;
  }();
  const std::vector<std::string> before = entries();
  const OutputFile file(path.string());
  EXPECT_TRUE(file.replaced());
  EXPECT_EQ(file.check(), std::nullopt);
  EXPECT_EQ(entries(), before) << "the check leaves nothing behind";
  ASSERT_EQ(file.write(bytes), std::nullopt);
  EXPECT_EQ(text_of(folder / c.written), bytes);
  EXPECT_FALSE(fs::is_symlink(folder / c.written));
  for (const fs::path& link : links)
    EXPECT_TRUE(fs::is_symlink(link)) << link << " is still a link";
  EXPECT_EQ(entries(), c.entries) << "no temporary file is left";
}

INSTANTIATE_TEST_SUITE_P(OutputFile, Regular, ::testing::ValuesIn(regular_cases),
                         [](const auto& info) { return info.param.name; });

TEST_F(OutputFileTest, ReplacedFileKeepsItsPermissions) {
  const fs::path path = folder / "scan.csv";
  write_text(path, "old rows\n");
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_EQ(OutputFile(path.string()).write(bytes), std::nullopt);
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

struct RefusedCase {
  std::string name;
  std::function<fs::path(const fs::path& folder)> make;
  std::string reason;
};

const std::vector<RefusedCase> refused_cases{
    {"folder", [](const fs::path& f) { return f; }, "is a folder"},
    {"missing_folder", [](const fs::path& f) { return f / "missing" / "scan.csv"; },
     "No such file or directory"},
    {"loop_of_links",
     [](const fs::path& f) {
       fs::create_symlink("b.csv", f / "a.csv");
       fs::create_symlink("a.csv", f / "b.csv");
       return f / "a.csv";
     },
     "Too many levels of symbolic links"},
};

class Refused : public OutputFileTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(Refused, BeforeAnythingIsWritten) {
  const OutputFile file(GetParam().make(folder).string());
  EXPECT_EQ(file.check(), GetParam().reason);
  EXPECT_EQ(file.write(bytes), GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(OutputFile, Refused, ::testing::ValuesIn(refused_cases),
                         [](const auto& info) { return info.param.name; });

TEST_F(OutputFileTest, FifoIsWrittenThroughInOnePass) {
  const fs::path fifo = folder / "scan.csv";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string read;
  std::thread reader([&] { read = text_of(fifo); });
  const OutputFile file(fifo.string());
  EXPECT_FALSE(file.replaced());
  EXPECT_EQ(file.check(), std::nullopt);
  EXPECT_EQ(file.write(bytes), std::nullopt);
  reader.join();
  EXPECT_EQ(read, bytes);
  EXPECT_TRUE(fs::is_fifo(fifo));
}

// A device like /dev/full, of the test's own: every write fails for want of
// space, and the device stays a device.
TEST_F(OutputFileTest, FullDeviceIsWrittenThroughAndItsFailureSaid) {
  if (geteuid() != 0)
    GTEST_SKIP() << "mknod needs root";
  const fs::path device = folder / "full";
  if (mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 7)) != 0)
    GTEST_SKIP() << "mknod: " << std::strerror(errno);
  const OutputFile file(device.string());
  EXPECT_FALSE(file.replaced());
  EXPECT_EQ(file.check(), std::nullopt);
  EXPECT_EQ(file.write(bytes), std::string("No space left on device"));
  EXPECT_TRUE(fs::is_character_file(device));
  EXPECT_EQ(entries(), std::vector<std::string>{"full"});
}

// /dev/stdout and its kind name a descriptor of this process: the bytes go
// to it where it stands, a pipe or a file the shell opened.
TEST_F(OutputFileTest, OwnDescriptorIsWrittenWhereItStands) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  for (const std::string name : {"/proc/self/fd/", "/dev/fd/"}) {
    const OutputFile file(name + std::to_string(ends[1]));
    EXPECT_FALSE(file.replaced()) << name;
    EXPECT_EQ(file.check(), std::nullopt) << name;
    EXPECT_EQ(file.write(bytes), std::nullopt) << name;
    std::string read(bytes.size(), '\0');
    EXPECT_EQ(::read(ends[0], read.data(), read.size()), ssize_t(bytes.size()));
    EXPECT_EQ(read, bytes);
  }
  close(ends[0]);
  close(ends[1]);

  const fs::path log = folder / "out.txt";
  write_text(log, "the table\n");
  const int appending = open(log.c_str(), O_WRONLY | O_APPEND);
  ASSERT_GE(appending, 0);
  struct stat before, after;
  ASSERT_EQ(stat(log.c_str(), &before), 0);
  EXPECT_EQ(OutputFile("/dev/fd/" + std::to_string(appending)).write(bytes), std::nullopt);
  close(appending);
  EXPECT_EQ(text_of(log), "the table\n" + bytes) << "after what the descriptor had written";
  ASSERT_EQ(stat(log.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "the same file, not a new one";

  const int reading = open(log.c_str(), O_RDONLY);
  EXPECT_EQ(OutputFile("/dev/fd/" + std::to_string(reading)).check(),
            std::string("not open for writing"));
  close(reading);
}

} // namespace
