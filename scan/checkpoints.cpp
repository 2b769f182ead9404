#include "scan/checkpoints.h"

#include "scan/defaults.h"
#include "scan/program.h"

namespace {

std::unique_ptr<CheckpointFolder> open_folder(const ScanOptions& o, const ScanSettings& settings,
                                              const Launch& launch, bool create,
                                              std::optional<LaunchFailure>& failure) {
  const std::string rank = launch.ranks() > 1 ? "rank " + std::to_string(launch.rank()) + ": " : "";
  try {
    return std::make_unique<CheckpointFolder>(o.checkpoint, settings,
                                              std::string(program_name) + " " + version_text,
                                              o.checkpoint_every, create);
  } catch (const CheckpointBusy& e) {
    failure = LaunchFailure{1, rank + "cannot use " + e.what()};
  } catch (const CheckpointUnwritable& e) {
    failure = LaunchFailure{1, rank + "cannot write " + e.what()};
  } catch (const CheckpointError& e) {
    failure = LaunchFailure{2, rank + "cannot resume from " + e.what()};
  }
  return nullptr;
}

} // namespace

std::unique_ptr<CheckpointFolder> open_checkpoints(const ScanOptions& o,
                                                   const ScanSettings& settings,
                                                   const Launch& launch,
                                                   std::optional<LaunchFailure>& failure) {
  failure.reset();
  if (o.checkpoint.empty())
    return nullptr;
  std::unique_ptr<CheckpointFolder> folder;
  if (launch.writes_output())
    folder = open_folder(o, settings, launch, true, failure);
  failure = launch.first_failure(failure);
  if (!failure && !launch.writes_output())
    folder = open_folder(o, settings, launch, false, failure);
  failure = launch.first_failure(failure);
  if (failure)
    folder.reset();
  return folder;
}
