#include "curve/curve_csv.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>

#include "io/number_text.h"
#include "reference/literature_units.h"

namespace {

// A distance was a float: seven digits give it back, without the noise of
// its binary expansion.
std::string distance_text(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", value);
  return text;
}

// A note holds commas and quotes only if its author put them there; quote
// it as RFC 4180 says all the same.
std::string quoted(const std::string& text) {
  if (text.find_first_of(",\"\n\r") == std::string::npos)
    return text;
  std::string q = "\"";
  for (char c : text) {
    if (c == '"')
      q += '"';
    q += c;
  }
  return q + "\"";
}

struct Record {
  int line = 0; //!< where it starts
  std::vector<std::string> fields;
};

struct Bad {
  CsvProblem problem;
};

bool line_end(const std::string& text, std::size_t i) {
  return text[i] == '\n' || text[i] == '\r';
}

// Past a line end at i: "\n", "\r\n" or a lone "\r" (as old Mac files end lines).
std::size_t past_line_end(const std::string& text, std::size_t i) {
  return text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? i + 2 : i + 1;
}

// RFC 4180 records: a quoted field may hold commas, quotes and line ends.
// A UTF-8 byte-order mark before the header is no part of it.
std::vector<Record> records_of(const std::string& text) {
  std::vector<Record> records;
  int line = 1;
  std::size_t i = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
  while (i < text.size()) {
    Record record{line, {}};
    std::string field;
    for (;;) {
      if (i < text.size() && text[i] == '"') {
        const int opened = line;
        for (++i;; ++i) {
          if (i >= text.size())
            throw Bad{{opened, "a quoted field is not closed"}};
          if (text[i] == '"') {
            if (i + 1 < text.size() && text[i + 1] == '"')
              ++i;
            else
              break;
          } else if (text[i] == '\n' || (text[i] == '\r' && past_line_end(text, i) == i + 1)) {
            ++line;
          }
          field += text[i];
        }
        ++i;
        if (i < text.size() && text[i] != ',' && !line_end(text, i))
          throw Bad{{line, "text after a quoted field"}};
      }
      while (i < text.size() && text[i] != ',' && !line_end(text, i)) {
        if (text[i] == '"')
          throw Bad{{line, "a quote inside an unquoted field"}};
        field += text[i++];
      }
      record.fields.push_back(std::move(field));
      field.clear();
      if (i >= text.size() || line_end(text, i)) {
        if (i < text.size())
          i = past_line_end(text, i);
        ++line;
        break;
      }
      ++i; // the comma
    }
    // A blank line holds no row (editors leave one at the end).
    if (record.fields.size() > 1 || !record.fields.front().empty())
      records.push_back(std::move(record));
  }
  return records;
}

// A field as a message shows it: control characters (a NUL among them) as
// \xHH, and a long one cut short.
std::string shown(const std::string& text) {
  constexpr std::size_t longest = 40;
  std::string out;
  for (std::size_t i = 0; i < text.size() && i < longest; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7f) {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02x", c);
      out += code;
    } else {
      out += text[i];
    }
  }
  return text.size() > longest ? out + "..." : out;
}

[[noreturn]] void not_a(const std::string& what, const std::string& column, const std::string& text,
                        int line) {
  throw Bad{{line, column + " is not " + what + ": '" + shown(text) + "'"}};
}

// A row as the file gives it, before its family's parameters are known.
struct Parsed {
  CurvePoint point;
  std::string trial;
  std::map<std::string, double> parameters;
  std::optional<TrustMark> mark;
  bool known_method = false;
  // The other units' columns, in the record's units, held against its own.
  std::map<std::string, double> said_again;
};

// How one column's text becomes its part of a row.
using Column = std::function<void(Parsed&, const std::string& text, int line)>;

double number_in(const std::string& column, const std::string& text, int line) {
  const std::optional<double> value = real_number(text);
  if (!value)
    not_a("a number", column, text, line);
  return *value;
}

// An optional number, times scale: the file's unit in the record's.
Column optional_number(double CurvePoint::*field, const std::string& name, double scale = 1) {
  return [=](Parsed& p, const std::string& text, int line) {
    if (!text.empty())
      p.point.*field = number_in(name, text, line) * scale;
  };
}

Column error_number(double CurvePoint::*field, const std::string& name, double scale) {
  return [=](Parsed& p, const std::string& text, int line) {
    if (text.empty())
      return;
    const double value = number_in(name, text, line);
    if (value < 0)
      throw Bad{{line, name + " is negative: '" + shown(text) + "'"}};
    // An energy's error of 0 would weigh the point without end in the fit.
    if (value == 0 && field == &CurvePoint::error)
      throw Bad{{line, name + " is 0: an energy's error is above 0"}};
    p.point.*field = value * scale;
  };
}

Column count(std::int64_t CurvePoint::*field, const std::string& name) {
  return [=](Parsed& p, const std::string& text, int line) {
    if (text.empty())
      return;
    const std::optional<std::int64_t> value = whole_number<std::int64_t>(text).value;
    if (!value || *value < 0)
      not_a("a whole number", name, text, line);
    p.point.*field = *value;
  };
}

Column parameter(const std::string& name) {
  return [name](Parsed& p, const std::string& text, int line) {
    if (!text.empty())
      p.parameters[name] = number_in(name, text, line);
  };
}

// A column that says another again in other units: read, in the record's
// units, to be held against it.
Column said_again(const std::string& name, double scale) {
  return [=](Parsed& p, const std::string& text, int line) {
    if (!text.empty())
      p.said_again[name] = number_in(name, text, line) * scale;
  };
}

// The columns whose units the two kinds of file share.
std::map<std::string, Column> shared_columns(double length_scale) {
  std::map<std::string, Column> known = {
      {"distance_A",
       [length_scale](Parsed& p, const std::string& text, int line) {
         const std::optional<double> value = real_number(text);
         if (!value || !(*value > 0))
           not_a("a distance above 0", "distance_A", text, line);
         p.point.distance = *value * length_scale;
       }},
      {"method",
       [](Parsed& p, const std::string& text, int line) {
         if (text.empty() ||
             text.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") != std::string::npos)
           not_a("a method", "method", text, line);
         // Another method, from a later version, is left out.
         const std::optional<CurveMethod> method = method_named(text);
         p.known_method = method.has_value();
         p.point.method = method.value_or(CurveMethod::dmc);
       }},
      {"walkers", count(&CurvePoint::walkers, "walkers")},
      {"replicas", count(&CurvePoint::replicas, "replicas")},
      {"steps", count(&CurvePoint::steps, "steps")},
      {"equilibration_steps", count(&CurvePoint::equilibration_steps, "equilibration_steps")},
      {"walker_steps", count(&CurvePoint::walker_steps, "walker_steps")},
      {"tau_corr_steps", optional_number(&CurvePoint::autocorrelation_time, "tau_corr_steps")},
      {"acceptance", optional_number(&CurvePoint::acceptance, "acceptance")},
      {"nonfinite_walker_steps",
       count(&CurvePoint::nonfinite_walker_steps, "nonfinite_walker_steps")},
      {"trial",
       [](Parsed& p, const std::string& text, int line) {
         if (!text.empty() && !trial_family(text))
           not_a("a trial function's name", "trial", text, line);
         p.trial = text;
       }},
      {"seed",
       [](Parsed& p, const std::string& text, int line) {
         if (text.empty())
           return;
         const std::optional<std::uint32_t> value = whole_number<std::uint32_t>(text).value;
         if (!value)
           not_a("a seed", "seed", text, line);
         p.point.seed = *value;
       }},
      {"note", [](Parsed& p, const std::string& text, int) { p.point.note = text; }},
  };
  for (const char* name : parameter_columns)
    known.emplace(name, parameter(name));
  return known;
}

std::map<std::string, Column> literature_columns() {
  std::map<std::string, Column> known = shared_columns(1);
  const double per_eV = hartree_of_eV(1);
  known.insert({
      {"energy_hartree", optional_number(&CurvePoint::energy, "energy_hartree")},
      {"error_hartree", error_number(&CurvePoint::error, "error_hartree", 1)},
      {"exact_hartree", optional_number(&CurvePoint::exact, "exact_hartree")},
      {"dtau_per_hartree", optional_number(&CurvePoint::time_step, "dtau_per_hartree")},
      {"tau_eff_per_hartree",
       optional_number(&CurvePoint::effective_time_step, "tau_eff_per_hartree")},
      {"variance_eV2", optional_number(&CurvePoint::variance, "variance_eV2", per_eV * per_eV)},
      {"scatter_error_eV", error_number(&CurvePoint::scatter_error, "scatter_error_eV", per_eV)},
      {"mark",
       [](Parsed& p, const std::string& text, int line) {
         if (text == "!")
           p.mark = TrustMark::untrusted;
         else if (text == "*")
           p.mark = TrustMark::target_missed;
         else if (text.empty())
           p.mark = TrustMark::none;
         else
           not_a("a mark (!, * or nothing)", "mark", text, line);
       }},
      // Said again in other units, for people; the hartree and Angstrom are
      // the record's, and the others must agree with them.
      {"distance_bohr", said_again("distance_bohr", codata_bohr_angstrom)},
      {"energy_eV", said_again("energy_eV", per_eV)},
      {"error_eV", said_again("error_eV", per_eV)},
      {"exact_eV", said_again("exact_eV", per_eV)},
  });
  return known;
}

// A file from before: energies in the program's eV, lengths in its
// Angstrom, time in its 1/eV.
std::map<std::string, Column> program_columns() {
  std::map<std::string, Column> known = shared_columns(literature_length(1));
  const double per_eV = hartree_of_program_eV(1), per_hartree = program_eV_of_hartree(1);
  known.insert({
      {"energy_eV", optional_number(&CurvePoint::energy, "energy_eV", per_eV)},
      {"error_eV", error_number(&CurvePoint::error, "error_eV", per_eV)},
      {"exact_eV", optional_number(&CurvePoint::exact, "exact_eV", per_eV)},
      {"dtau_per_eV", optional_number(&CurvePoint::time_step, "dtau_per_eV", per_hartree)},
      {"tau_eff_per_eV",
       optional_number(&CurvePoint::effective_time_step, "tau_eff_per_eV", per_hartree)},
      {"variance_eV2", optional_number(&CurvePoint::variance, "variance_eV2", per_eV * per_eV)},
      {"scatter_error_eV", error_number(&CurvePoint::scatter_error, "scatter_error_eV", per_eV)},
  });
  return known;
}

struct Format {
  std::map<std::string, Column> columns;
  std::vector<const char*> required;
};

const Format& literature_format() {
  static const Format format{literature_columns(),
                             {"distance_A", "method", "energy_hartree", "error_hartree"}};
  return format;
}

const Format& program_format() {
  static const Format format{program_columns(), {"distance_A", "method", "energy_eV", "error_eV"}};
  return format;
}

// The columns in other units written beside the record's own agree with
// them to the distance's seven digits: else one of the two was edited.
void agree_with_said_again(const Parsed& parsed, int line) {
  const std::pair<const char*, double CurvePoint::*> pairs[] = {
      {"distance_bohr", &CurvePoint::distance},
      {"energy_eV", &CurvePoint::energy},
      {"error_eV", &CurvePoint::error},
      {"exact_eV", &CurvePoint::exact}};
  constexpr double agreement = 1e-6;
  for (const auto& [name, field] : pairs) {
    const auto again = parsed.said_again.find(name);
    if (again == parsed.said_again.end())
      continue;
    const double own = parsed.point.*field;
    if (!(std::abs(again->second - own) <= agreement * std::abs(own)))
      throw Bad{{line, std::string(name) + " does not say what its column in " +
                           (field == &CurvePoint::distance ? "Angstrom" : "hartree") + " says"}};
  }
}

// The point once its row is read: its family's parameters, its mark.
CurvePoint point_of(Parsed parsed) {
  CurvePoint p = std::move(parsed.point);
  p.trial = trial_family(parsed.trial).value_or(TrialFamily::h2qmc);
  for (const TrialParameter& name : family_parameters(p.trial)) {
    const auto value = parsed.parameters.find(name.name);
    p.trial_parameters.push_back(value == parsed.parameters.end() ? CurvePoint::none
                                                                  : value->second);
  }
  p.failed = !std::isfinite(p.energy);
  p.mark = parsed.mark ? *parsed.mark : mark_of_note(p.note);
  if (p.failed) {
    p.mark = TrustMark::untrusted;
    if (p.note.empty())
      p.note = "failed";
  }
  return p;
}

std::vector<CurvePoint> points_of(const std::vector<Record>& records, std::vector<int>& lines,
                                  bool& converted) {
  if (records.empty())
    throw Bad{{0, "empty, not a scan's CSV file"}};
  const std::vector<std::string>& header = records.front().fields;
  std::set<std::string> seen;
  for (const std::string& name : header)
    if (!seen.insert(name).second)
      throw Bad{{1, "the column " + shown(name) + " comes twice"}};
  converted = !seen.count("energy_hartree");
  const Format& format = converted ? program_format() : literature_format();
  for (const char* name : format.required)
    if (!seen.count(name))
      throw Bad{{1, std::string("not a scan's CSV file: no column ") + name}};
  // Columns this reader does not know come from a later version: left out.
  std::vector<const Column*> parse;
  for (const std::string& name : header) {
    const auto known = format.columns.find(name);
    parse.push_back(known == format.columns.end() ? nullptr : &known->second);
  }

  std::vector<CurvePoint> points;
  // An extrapolation's DMC rows share their distance, each at its own time step.
  std::set<std::tuple<double, CurveMethod, double>> keys;
  for (std::size_t r = 1; r < records.size(); ++r) {
    const Record& record = records[r];
    if (record.fields.size() != header.size())
      throw Bad{{record.line, std::to_string(record.fields.size()) + " fields, not the header's " +
                                  std::to_string(header.size())}};
    Parsed parsed;
    for (std::size_t c = 0; c < header.size(); ++c)
      if (parse[c] != nullptr)
        (*parse[c])(parsed, record.fields[c], record.line);
    agree_with_said_again(parsed, record.line);
    // A row the program could not give an error for is marked so (!).
    if (std::isfinite(parsed.point.energy) && !std::isfinite(parsed.point.error) &&
        parsed.mark != TrustMark::untrusted)
      throw Bad{{record.line, "an energy without its error"}};
    if (!parsed.known_method)
      continue;
    CurvePoint point = point_of(std::move(parsed));
    // A row without a time step keys as -1, since NaN compares with nothing.
    const double step = std::isnan(point.time_step) ? -1.0 : point.time_step;
    if (!keys.insert({point.distance, point.method, step}).second)
      throw Bad{{record.line, "the distance " + distance_text(point.distance) +
                                  " comes twice for " + method_text(point.method)}};
    points.push_back(std::move(point));
    lines.push_back(record.line);
  }
  if (points.empty())
    throw Bad{{1, "a header and no rows"}};
  return points;
}

// The pieces of a note joined by "; ".
std::vector<std::string> pieces_of(const std::string& note) {
  std::vector<std::string> pieces;
  for (std::size_t start = 0; start <= note.size();) {
    const std::size_t end = std::min(note.find("; ", start), note.size());
    if (end > start)
      pieces.push_back(note.substr(start, end - start));
    start = end + 2;
  }
  return pieces;
}

// An energy in eV as of its hartree as written, so that a file read and
// written again has the same bytes.
std::string in_eV(double hartree) {
  const std::string written = csv_number(hartree);
  return written.empty() ? "" : csv_number(eV_of_hartree(std::stod(written)));
}

} // namespace

TrustMark mark_of_note(const std::string& note) {
  // The notes that never made a row untrusted, as the program wrote them.
  constexpr const char* informing[] = {"optimisation not converged", "optimisation kept its start",
                                       "trial function not optimised", "h2qmc's trial function",
                                       "stopped at the time limit"};
  TrustMark mark = TrustMark::none;
  for (const std::string& piece : pieces_of(note)) {
    bool informs = false;
    for (const char* start : informing)
      informs = informs || piece.rfind(start, 0) == 0;
    if (piece.rfind("target ", 0) == 0 && piece.find(" not reached: ") != std::string::npos)
      mark = std::max(mark, TrustMark::target_missed);
    else if (!informs)
      return TrustMark::untrusted;
  }
  return mark;
}

std::string csv_number(double value) {
  if (!std::isfinite(value))
    return "";
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", value);
  return text;
}

std::string curve_csv_text(const std::vector<CurvePoint>& points) {
  std::string text = std::string(csv_header) + "\n";
  for (const CurvePoint& p : points) {
    const char mark = mark_symbol(p.mark);
    const std::string fields[] = {
        distance_text(p.distance),
        method_text(p.method),
        // Of the distance as written, so that the file reads back to its bytes.
        csv_number(std::stod(distance_text(p.distance)) / codata_bohr_angstrom),
        csv_number(p.energy),
        csv_number(p.error),
        csv_number(p.exact),
        in_eV(p.energy),
        in_eV(p.error),
        in_eV(p.exact),
        mark == ' ' ? "" : std::string(1, mark),
        std::to_string(p.walkers),
        std::to_string(p.replicas),
        std::to_string(p.steps),
        std::to_string(p.equilibration_steps),
        std::to_string(p.walker_steps),
        csv_number(p.time_step),
        csv_number(p.effective_time_step),
        csv_number(p.autocorrelation_time),
        csv_number(p.acceptance),
        csv_number(eV_of_hartree(eV_of_hartree(p.variance))),
        csv_number(eV_of_hartree(p.scatter_error)),
        std::to_string(p.nonfinite_walker_steps),
        family_name(p.trial),
    };
    for (std::size_t i = 0; i < std::size(fields); ++i)
      text += (i ? "," : "") + fields[i];
    const std::span<const TrialParameter> names = family_parameters(p.trial);
    // Appended piece by piece: "," + std::string(...) trips GCC 12's -Wrestrict.
    for (const char* column : parameter_columns) {
      text.push_back(',');
      for (std::size_t k = 0; k < names.size() && k < p.trial_parameters.size(); ++k)
        if (names[k].name == column)
          text.append(csv_number(p.trial_parameters[k]));
    }
    text.push_back(',');
    text.append(std::to_string(p.seed));
    text.push_back(',');
    text.append(quoted(p.note));
    text.push_back('\n');
  }
  return text;
}

CsvRead read_curve_csv(const std::string& text) {
  try {
    std::vector<int> lines;
    bool converted = false;
    std::vector<CurvePoint> points = points_of(records_of(text), lines, converted);
    return {std::move(points), std::move(lines), converted, {}};
  } catch (const Bad& bad) {
    return {std::nullopt, {}, false, bad.problem};
  }
}
