#pragma once

#include <string>
#include <vector>

namespace scorvane::exporting {

// The pieces every exported page shares: one self-contained document (inline style sheet for
// screens, phones and print, inline SVG charts, no script, nothing fetched), so that it can be
// mailed, put on any web space or printed as it is. Texts handed in are HTML already.

// The document up to the opening of its main content; the title is HTML.
std::string PageStart(const std::string& title);
std::string PageEnd();

// One line of a line chart: its label (HTML) and a value at each step.
struct ChartLine {
  std::string label;
  std::vector<int> values;
};

// Lines over the steps whose labels are given (one per value), each line with its own colour,
// dash pattern and marker, and its label at its end, so that it reads in monochrome too.
std::string LineChart(const std::string& caption, const std::vector<std::string>& stepLabels,
                      const std::vector<ChartLine>& lines);

struct ChartBar {
  std::string label;  // HTML
  double share = 0;   // 0 to 1
  std::string value;  // what is written beside the bar
};

// Horizontal bars, one per entry, longest possible at share 1.
std::string BarChart(const std::string& caption, const std::vector<ChartBar>& bars);

// A share as a percentage with one decimal ("33.3"), or "100" and "0" when whole.
std::string Percent(double share);

}  // namespace scorvane::exporting
