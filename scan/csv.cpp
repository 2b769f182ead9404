#include "scan/csv.h"

std::string csv_text(std::span<const CurvePoint> points) {
  return curve_csv_text({points.begin(), points.end()});
}
