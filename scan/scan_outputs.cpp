#include "scan/scan_outputs.h"

#include <cstdio>

#include "display/page_file.h"
#include "scan/csv.h"
#include "scan/curve_plot.h"
#include "scan/program.h"

std::string cannot_write(const std::string& path, const std::string& reason) {
  return "cannot write " + path + ": " + reason;
}

ScanOutputs::ScanOutputs(const ScanOptions& o) : seed_(o.seed), molecule_(o.molecule) {
  if (!o.csv.empty())
    csv_.emplace(o.csv);
  if (!o.plot.empty())
    plot_.emplace(o.plot);
  if (!o.analysis.empty())
    analysis_.emplace(o.analysis);
}

std::optional<std::string> ScanOutputs::check() const {
  for (const std::optional<OutputFile>& file : {csv_, plot_, analysis_})
    if (file)
      if (const std::optional<std::string> why = file->check())
        return cannot_write(file->path(), *why);
  return std::nullopt;
}

bool ScanOutputs::write(const OutputFile& file, const std::string& bytes) {
  const std::optional<std::string> why = file.write(bytes);
  if (why) {
    std::fprintf(stderr, "%s: %s\n", program_name, cannot_write(file.path(), *why).c_str());
    failed_ = true;
  }
  return !why;
}

bool ScanOutputs::write_csv(std::span<const Row> rows) {
  return write_csv_text(csv_text(rows, seed_));
}

bool ScanOutputs::write_csv_text(std::string text) {
  if (!csv_)
    return !failed_;
  if (text == csv_written_)
    return true;
  if (!write(*csv_, text))
    return false;
  csv_written_ = std::move(text);
  return true;
}

bool ScanOutputs::distance_finished(std::span<const Row> rows) {
  if (!failed_ && csv_ && csv_->replaced() && !rows.empty())
    write_csv(rows);
  return !failed_;
}

bool ScanOutputs::finish(std::span<const Row> csv_rows, std::span<const Row> plot_rows,
                         const std::string& settings_line) {
  // With nothing finished the old files say more than new ones would.
  if (csv_rows.empty())
    return !failed_;
  // A CSV that failed once stays as it was: its message is said.
  if (csv_ && !failed_)
    write_csv(csv_rows);
  return write_plot(plot_rows, settings_line);
}

bool ScanOutputs::write_plot(std::span<const Row> rows, const std::string& settings_line) {
  if (!plot_)
    return !failed_;
  std::string bytes;
  const std::optional<std::string> why =
      page_bytes(curve_page(rows, {settings_line}, molecule_), plot_->path(), bytes);
  if (why) {
    std::fprintf(stderr, "%s: %s\n", program_name, cannot_write(plot_->path(), *why).c_str());
    failed_ = true;
  } else {
    write(*plot_, bytes);
  }
  return !failed_;
}

bool ScanOutputs::write_analysis(const std::string& text) {
  if (analysis_)
    write(*analysis_, text);
  return !failed_;
}

bool ScanOutputs::refuse_analysis(const std::string& why) {
  if (analysis_) {
    std::fprintf(stderr, "%s: %s\n", program_name, cannot_write(analysis_->path(), why).c_str());
    failed_ = true;
  }
  return !failed_;
}
