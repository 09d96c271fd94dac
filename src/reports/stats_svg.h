// The figures as one self-contained SVG picture: a title line and four charts of the sum (or
// of the single input): the mean day, the monthly volumes, the load duration curve and the
// cumulative volume over the day of the largest daily volume.
#pragma once

#include <string>

#include "analysis/profile_figures.h"

// The SVG document as text; the summary must hold at least one input.
std::string statsSvg(const StatsSummary& summary);
