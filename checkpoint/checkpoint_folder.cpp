#include "checkpoint/checkpoint_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <memory>

#include "checkpoint/settings_parts.h"
#include "io/byte_archive.h"
#include "io/whole_file.h"
#include "tasks/deadline.h"
#include "tasks/serialise.h"
#include "tasks/task.h"
#include "tasks/task_run.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* settings_file = "scan.ckpt";
constexpr const char* lock_file = "lock";

// Whether a name is there (a link counts, whatever it leads to); a folder
// that cannot be searched says why.
bool present(const std::string& path) {
  struct stat status;
  if (lstat(path.c_str(), &status) == 0)
    return true;
  if (errno == ENOENT)
    return false;
  throw CheckpointUnwritable(path, reason_of(errno));
}

bool is_folder(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

template <class Archive> void serialise_settings(Archive& archive, ScanSettings& s) {
  archive(s.distances, s.replicas, s.seed, s.task, s.extrapolation);
}

// What a file's bytes say when they are not what its envelope promised: a
// fault of the program that wrote them, not of the disk.
[[noreturn]] void unreadable(const std::string& path, const UnreadableBytes& e) {
  throw CheckpointError(path, std::string("it cannot be read: ") + e.what());
}

} // namespace

CheckpointFolder::CheckpointFolder(std::string folder, const ScanSettings& settings,
                                   std::string program, double every, bool create)
    : folder_(std::move(folder)), program_(std::move(program)), every_(every), grid_(settings) {
  if (create) {
    std::error_code error;
    fs::create_directories(folder_, error);
    if (error)
      throw CheckpointUnwritable(folder_, error.message());
  }
  if (!create && !present(folder_))
    throw CheckpointError(folder_, "it is missing (is it on storage every rank shares?)");
  if (!is_folder(folder_))
    throw CheckpointUnwritable(folder_, "it is not a folder");
  if (create) {
    lock();
    clear_temporaries();
  }
  check_settings(settings, create);

  try {
    take_up_tasks(settings);
  } catch (const CheckpointUnwritable&) {
    throw;
  } catch (const CheckpointError& e) {
    // A task's file costs that task alone.
    throw CheckpointError(std::string(e.what()) +
                          "; remove it, and its task walks again from its start");
  }
}

void CheckpointFolder::take_up_tasks(const ScanSettings& settings) {
  // The optimisations first: a distance's walk tasks take the parameters
  // its own found.
  std::vector<std::optional<TrialChoice>> trials(settings.distances.size());
  if (needs_optimisation(settings)) {
    const std::vector<TaskDefinition> tasks = optimisation_tasks(settings);
    optimisations_.resize(tasks.size());
    for (std::size_t d = 0; d < tasks.size(); ++d) {
      const std::string path = task_file(tasks[d]);
      if (!present(path))
        continue;
      try {
        const CheckpointPayload file = read_checkpoint_file(path, CheckpointKind::task);
        ByteReader reader(file.bytes, file.version);
        TaskDefinition definition;
        TaskResult result;
        reader(definition, result);
        if (bytes_of(definition) != bytes_of(tasks[d]) || !result.optimisation)
          throw CheckpointError(path, "it was written for another task or other settings");
        if (!reader.at_end())
          throw UnreadableBytes("bytes are left after the optimisation's result");
        trials[d] = walk_trial(settings, *result.optimisation);
        optimisations_[d] = std::move(result);
        ++done_;
      } catch (const UnreadableBytes& e) {
        unreadable(path, e);
      }
    }
  }

  saved_.resize(grid_.size());
  for (std::size_t i = 0; i < grid_.size(); ++i) {
    const std::optional<TrialChoice>& trial = trials[grid_.place(i).distance];
    const TaskDefinition task = walk_task(settings, i, trial ? &*trial : nullptr);
    const std::string path = task_file(task);
    if (!present(path))
      continue;
    // Read first: a file that is no checkpoint is said to be none.
    CheckpointPayload file = read_checkpoint_file(path, CheckpointKind::task);
    // A distance's walks start once its optimisation is done.
    if (needs_optimisation(settings) && !trial)
      throw CheckpointError(path, "it was written before the optimisation it needs");
    try {
      ByteReader reader(file.bytes, file.version);
      TaskDefinition definition;
      reader(definition);
      // Re-read in this format, so that a file of an older one compares.
      if (bytes_of(definition) != bytes_of(task))
        throw CheckpointError(path, "it was written for another task or other settings");
      const TaskRun run(task, reader);
      if (!reader.at_end())
        throw UnreadableBytes("bytes are left after the task's state");
      ++(run.done() ? done_ : under_way_);
    } catch (const UnreadableBytes& e) {
      unreadable(path, e);
    }
    saved_[i] = std::move(file);
  }
}

CheckpointFolder::HeldLock::~HeldLock() {
  if (descriptor >= 0)
    close(descriptor);
}

void CheckpointFolder::lock() {
  const std::string path = (fs::path(folder_) / lock_file).string();
  // Never through a link, and never written: whatever a name planted there
  // leads to keeps its bytes. Open for writing where it may be, as an NFS
  // client's flock (a byte-range lock) takes an exclusive lock only so; a
  // read-only lock file left in a read-only folder is locked as it is.
  constexpr int flags = O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
  lock_.descriptor = open(path.c_str(), O_RDWR | flags, 0666);
  if (lock_.descriptor < 0 && (errno == EACCES || errno == EROFS))
    lock_.descriptor = open(path.c_str(), O_RDONLY | flags, 0666);
  if (lock_.descriptor < 0)
    throw CheckpointUnwritable(path, reason_of(errno));
  struct stat status;
  if (fstat(lock_.descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(lock_.descriptor);
    lock_.descriptor = -1;
    throw CheckpointUnwritable(path, "it is not a regular file");
  }
  if (flock(lock_.descriptor, LOCK_EX | LOCK_NB) == 0)
    return;
  const int error = errno;
  close(lock_.descriptor);
  lock_.descriptor = -1;
  if (error == EWOULDBLOCK)
    throw CheckpointBusy(folder_, "another run is using it now (it holds " + path +
                                      "); wait for that run to end, or take another folder");
  throw CheckpointUnwritable(path, "it cannot be locked: " + reason_of(error));
}

// The new files of saves that a kill cut short (NAME.ckpt.tmp-XXXXXXXXXXXX,
// and NAME.ckpt.tmp of older versions): no run can be writing them while
// the lock is held. Removing a name never follows it.
void CheckpointFolder::clear_temporaries() const {
  std::error_code error;
  for (const fs::directory_entry& e : fs::directory_iterator(folder_, error)) {
    const std::string name = e.path().filename().string();
    const std::size_t at = name.find(".ckpt.tmp");
    if (at == std::string::npos)
      continue;
    const std::string rest = name.substr(at + std::string(".ckpt.tmp").size());
    const bool drawn = rest.size() == 1 + 12 && rest[0] == '-' &&
                       rest.find_first_not_of("0123456789abcdef", 1) == std::string::npos;
    if (rest.empty() || drawn)
      unlink(e.path().c_str());
  }
}

void CheckpointFolder::check_settings(const ScanSettings& settings, bool create) {
  const std::string path = (fs::path(folder_) / settings_file).string();
  ScanSettings scan = settings;
  if (!present(path)) {
    if (!create)
      throw CheckpointError(path, "it is missing (is the folder on storage every rank shares?)");
    ByteWriter writer;
    writer(program_);
    serialise_settings(writer, scan);
    if (const std::optional<std::string> why =
            write_checkpoint_file(path, CheckpointKind::scan, writer.bytes()))
      throw CheckpointUnwritable(path, *why);
    return;
  }
  const CheckpointPayload file = read_checkpoint_file(path, CheckpointKind::scan);
  std::string program;
  try {
    ByteReader reader(file.bytes, file.version);
    reader(program);
    serialise_settings(reader, scan);
    if (!reader.at_end())
      throw UnreadableBytes("bytes are left after the settings");
  } catch (const UnreadableBytes& e) {
    unreadable(path, e);
  }
  if (program != program_)
    throw CheckpointError(path, "it was written by " + program + ", not by this " + program_);
  const std::vector<SettingsPart> saved = settings_parts(scan), now = settings_parts(settings);
  for (std::size_t k = 0; k < now.size(); ++k)
    if (saved[k].bytes != now[k].bytes)
      throw CheckpointError(path, std::string("it was written by a run with other settings (the ") +
                                      now[k].name +
                                      "); run the same command, or take another folder");
}

// optimise-D.ckpt, task-D-R.ckpt, and in an extrapolation task-D-R-T.ckpt
// for its later time steps T.
std::string CheckpointFolder::task_file(const TaskDefinition& task) const {
  const std::string d = std::to_string(task.distance_index);
  if (task.kind == TaskKind::optimisation)
    return (fs::path(folder_) / ("optimise-" + d + ".ckpt")).string();
  std::string name = "task-" + d + "-" + std::to_string(task.replica);
  if (task.time_step_index > 0)
    name += "-" + std::to_string(task.time_step_index);
  return (fs::path(folder_) / (name + ".ckpt")).string();
}

TaskResult CheckpointFolder::run_optimisation(const TaskDefinition& task,
                                              const WalkControl& control) {
  std::optional<TaskResult>& saved = optimisations_[task.distance_index];
  if (saved) {
    TaskResult result = std::move(*saved);
    saved.reset();
    taken_up_ += result.optimisation->walker_steps;
    return result;
  }
  // A few seconds at most: saved once done, not on its way.
  const TaskResult result = run_task(task, control);
  if (!result.optimisation->cancelled)
    save_result(task, result);
  return result;
}

TaskResult CheckpointFolder::run(const TaskDefinition& task, const WalkControl& control) {
  if (task.kind == TaskKind::optimisation)
    return run_optimisation(task, control);
  const std::size_t i = grid_.index(task);
  std::unique_ptr<TaskRun> run;
  if (saved_[i]) {
    ByteReader reader(saved_[i]->bytes, saved_[i]->version);
    TaskDefinition definition;
    reader(definition);
    run = std::make_unique<TaskRun>(task, reader);
    saved_[i].reset(); // each task runs once: its state lives on in the run
    taken_up_ += run->walker_steps();
  } else {
    run = std::make_unique<TaskRun>(task);
  }
  if (control.progress)
    control.progress->walker_steps.store(run->walker_steps(), std::memory_order_relaxed);
  if (run->done())
    return run->result();
  if (control.cancelled())
    return unfinished_result(task);

  using clock = std::chrono::steady_clock;
  auto next_save = deadline_after(every_);
  // A walk stopped by a cancel in its step would not resume as it ran on.
  WalkControl walks = control;
  walks.cancel = nullptr;
  while (run->step(walks)) {
    if (control.cancelled()) {
      save(task, *run);
      return unfinished_result(task);
    }
    if (clock::now() >= next_save) {
      save(task, *run);
      next_save = deadline_after(every_);
    }
  }
  save(task, *run);
  return run->result();
}

void CheckpointFolder::save(const TaskDefinition& task, const TaskRun& run) {
  ByteWriter writer;
  writer(task, run);
  write(task, writer.bytes());
}

void CheckpointFolder::save_result(const TaskDefinition& task, const TaskResult& result) {
  ByteWriter writer;
  writer(task, result);
  write(task, writer.bytes());
}

void CheckpointFolder::write(const TaskDefinition& task, const std::vector<std::uint8_t>& bytes) {
  const std::optional<std::string> why =
      write_checkpoint_file(task_file(task), CheckpointKind::task, bytes);
  if (!why)
    return;
  const std::lock_guard lock(error_mutex_);
  if (!write_error_)
    write_error_ = why;
}

std::optional<std::string> CheckpointFolder::write_error() const {
  const std::lock_guard lock(error_mutex_);
  return write_error_;
}
