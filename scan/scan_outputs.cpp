#include "scan/scan_outputs.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

#include "display/page_file.h"
#include "scan/csv.h"
#include "scan/curve_plot.h"
#include "scan/program.h"

namespace {

// Whether the resolved path is the folder outer or below it: compared by
// device and inode up the path where outer exists, by the path where not.
bool inside(const std::string& path, const std::string& outer) {
  namespace fs = std::filesystem;
  std::error_code error;
  struct stat container;
  if (stat(outer.c_str(), &container) != 0) {
    const fs::path resolved = fs::weakly_canonical(fs::absolute(outer), error);
    const std::string prefix = (error ? fs::absolute(outer).lexically_normal() : resolved).string();
    return path == prefix || path.rfind(prefix + "/", 0) == 0;
  }
  for (fs::path p = path;; p = p.parent_path()) {
    struct stat status;
    if (stat(p.c_str(), &status) == 0 && status.st_dev == container.st_dev &&
        status.st_ino == container.st_ino)
      return true;
    if (p == p.parent_path())
      return false;
  }
}

} // namespace

std::string cannot_write(const std::string& path, const std::string& reason) {
  return "cannot write " + path + ": " + reason;
}

ScanOutputs::ScanOutputs(const ScanOptions& o)
    : molecule_(o.molecule), read_(o.read), checkpoint_(o.checkpoint) {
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

std::vector<ScanOutputs::Named> ScanOutputs::named() const {
  std::vector<Named> files;
  if (csv_)
    files.push_back({"--csv", &*csv_});
  if (plot_)
    files.push_back({"--plot", &*plot_});
  if (analysis_)
    files.push_back({"--analysis", &*analysis_});
  return files;
}

std::optional<std::string> ScanOutputs::clash() const {
  const std::vector<Named> files = named();
  for (std::size_t i = 0; i < files.size(); ++i) {
    const FileIdentity a = files[i].file->identity();
    if (a.exists && a.type == S_IFCHR)
      continue;
    for (std::size_t j = i + 1; j < files.size(); ++j)
      if (files[j].file->identity() == a)
        return files[i].file->path() == files[j].file->path()
                   ? std::string(files[i].option) + " and " + files[j].option + " both name " +
                         files[i].file->path() + ": give each output a file of its own"
                   : std::string(files[i].option) + " " + files[i].file->path() + " and " +
                         files[j].option + " " + files[j].file->path() +
                         " are one file: give each output a file of its own";
    if (!read_.empty() && a == OutputFile(read_).identity())
      return std::string(files[i].option) + " " + files[i].file->path() +
             " is the file --read takes its rows from: write it elsewhere";
    if (!checkpoint_.empty() && inside(files[i].file->resolved(), checkpoint_)) {
      const bool itself = a == OutputFile(checkpoint_).identity();
      return std::string(files[i].option) + " " + files[i].file->path() +
             (itself ? " is the checkpoint folder"
                     : " lies in the checkpoint folder " + checkpoint_) +
             ", whose files the run keeps: write it elsewhere";
    }
  }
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

bool ScanOutputs::write_csv(std::span<const CurvePoint> rows) {
  return write_csv_text(csv_text(rows));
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

bool ScanOutputs::distance_finished(std::span<const CurvePoint> rows) {
  if (!failed_ && csv_ && csv_->replaced() && !rows.empty())
    write_csv(rows);
  return !failed_;
}

bool ScanOutputs::finish(std::span<const CurvePoint> csv_rows,
                         std::span<const CurvePoint> plot_rows, const std::string& settings_line) {
  // With nothing finished the old files say more than new ones would.
  if (csv_rows.empty())
    return !failed_;
  // A CSV that failed once stays as it was: its message is said.
  if (csv_ && !failed_)
    write_csv(csv_rows);
  return write_plot(plot_rows, settings_line);
}

bool ScanOutputs::write_plot(std::span<const CurvePoint> rows, const std::string& settings_line) {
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
    std::fprintf(stderr, "%s: no analysis written to %s: %s\n", program_name,
                 analysis_->path().c_str(), why.c_str());
    failed_ = true;
  }
  return !failed_;
}
