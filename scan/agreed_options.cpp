#include "scan/agreed_options.h"

#include <cstdio>
#include <cstring>

#include "io/byte_archive.h"
#include "scan/exit_status.h"
#include "scan/program.h"
#include "scan/scan_settings.h"
#include "scan/standard_output.h"

namespace {

// What a rank's parse gave instead of options, as rank 0 will say it.
LaunchFailure refusal_of(const ParsedOptions& parsed, const Launch& launch) {
  if (!parsed.to_stderr || launch.rank() == 0)
    return {parsed.exit_status, parsed.message};
  const std::string prefix = std::string(program_name) + ": ";
  return {parsed.exit_status, prefix + "rank " + std::to_string(launch.rank()) + ": " +
                                  parsed.message.substr(prefix.size())};
}

// Rank 0 gives the help, the version or the bad option: its status.
int said(const LaunchFailure& refusal, const Launch& launch) {
  if (!launch.writes_output())
    return refusal.status;
  if (refusal.status != 0) {
    std::fputs(refusal.message.c_str(), stderr);
    return refusal.status;
  }
  print(refusal.message);
  if (const std::optional<std::string> why = standard_output_failure()) {
    say(*why);
    return status_error;
  }
  return 0;
}

} // namespace

std::vector<SettingsPart> run_parts(const ScanOptions& o) {
  std::vector<SettingsPart> parts = settings_parts(scan_settings(o));
  parts.push_back({"--read file", bytes_of(o.read)});
  parts.push_back({"checkpoint folder", bytes_of(o.checkpoint)});
  return parts;
}

std::variant<ScanOptions, int> agreed_options(int argc, char** argv, const Launch& launch) {
  ParsedOptions parsed = parse_options(argc, argv);
  std::optional<LaunchFailure> refusal;
  if (!parsed.options)
    refusal = refusal_of(parsed, launch);
  // A rank without options takes no part in the comparison.
  refusal = launch.first_failure(refusal);
  if (refusal)
    return said(*refusal, launch);
  if (const std::optional<LaunchFailure> differs =
          launch.first_difference(run_parts(*parsed.options))) {
    if (launch.writes_output())
      say(differs->message);
    return differs->status;
  }
  return std::move(*parsed.options);
}
