// The CSV file of a scan's points: its format is curve/'s (curve/curve_csv.h).
#pragma once

#include <span>
#include <string>

#include "curve/curve_csv.h"

std::string csv_text(std::span<const CurvePoint> points);
