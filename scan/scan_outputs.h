// The CSV file, the plot and the analysis file of a scan, as the options
// name them. All are tried before the run, and refused if one would
// destroy another, the rows they come from or the checkpoints. The CSV file, while it is a regular
// one, is written again after each distance, so that a run stopped by a signal or a crash keeps its
// finished rows; a device or a pipe gets it once, at the end. Nothing replaces a file before a
// distance has finished. A write that fails is said once, naming the file as given, and fails the
// run.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "curve/curve_point.h"
#include "scan/options.h"
#include "scan/output_file.h"

class ScanOutputs {
public:
  explicit ScanOutputs(const ScanOptions& options);

  // The line to print for the first file that cannot be written; nothing
  // if every one can.
  std::optional<std::string> check() const;

  // The line to print (a bad option) for two outputs that are one file,
  // by name, link or hard link; for an output that is the file --read
  // takes its rows from, or that lies in the checkpoint folder; nothing if
  // none is. A character device (a terminal, /dev/null) may take several:
  // each is written in turn and none replaces another.
  std::optional<std::string> clash() const;

  // After each distance, with the rows finished so far; false once a
  // write has failed.
  bool distance_finished(std::span<const CurvePoint> rows);

  // At the end, with the rows of every finished distance for the CSV file,
  // those the plot shows and the settings for its small print; false if a
  // write has failed.
  bool finish(std::span<const CurvePoint> csv_rows, std::span<const CurvePoint> plot_rows,
              const std::string& settings_line);

  // The CSV file's text as it stands, and the plot of rows: for rows read
  // back from a file. False if a write has failed.
  bool write_csv_text(std::string text);
  bool write_plot(std::span<const CurvePoint> rows, const std::string& settings_line);

  bool wants_analysis() const { return analysis_.has_value(); }
  // Whose levels the analysis and the plot give.
  const Isotopologue& molecule() const { return molecule_; }
  // The analysis file's text, or why there is none (the line is said).
  bool write_analysis(const std::string& text);
  bool refuse_analysis(const std::string& why);

private:
  bool write(const OutputFile& file, const std::string& bytes);
  bool write_csv(std::span<const CurvePoint> rows);

  struct Named {
    const char* option;
    const OutputFile* file;
  };
  std::vector<Named> named() const;

  Isotopologue molecule_;
  std::string read_, checkpoint_;
  std::optional<OutputFile> csv_, plot_, analysis_;
  std::string csv_written_; //!< the CSV text last written whole
  bool failed_ = false;
};

// "cannot write PATH: REASON", the line (without the program's name) of a
// file that could not be written.
std::string cannot_write(const std::string& path, const std::string& reason);
