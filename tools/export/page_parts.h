#pragma once

#include <optional>
#include <string>
#include <vector>

namespace scorvane::exporting {

// The pieces every exported page shares: one self-contained document (inline style sheet for
// screens, phones and print, inline SVG charts, no script, nothing fetched), so that it can be
// mailed, put on any web space or printed as it is. Texts handed in are HTML already.

// The document up to the opening of its main content; the title is HTML.
std::string PageStart(const std::string& title);
std::string PageEnd();

// A table too wide for a phone, scrolling sideways inside its frame (its first columns held in
// view by their classes "place" and "name"), with a shade at the right while more is to come.
std::string ScrollingTable(const std::string& table);

// One line of a line chart: its label (HTML) and a value at each step, nothing where the line
// has none (it breaks there). A step marked is drawn with a hollow marker.
struct ChartLine {
  std::string label;
  std::vector<std::optional<int>> values;
  std::vector<bool> marked;  // empty, or one per value
};

// Lines over the steps whose labels are given (one per value, as few of them written as leaves
// them apart, the last always), each line with its own colour, dash pattern and marker, and its
// label at its end, so that it reads in monochrome too. The axis caption names the steps.
std::string LineChart(const std::string& caption, const std::string& axisCaption,
                      const std::vector<std::string>& stepLabels,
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
