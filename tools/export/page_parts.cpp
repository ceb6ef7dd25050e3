/*
 * Builds the HTML and SVG text shared by exported pages as plain strings, with numbers formatted
 * here and caller texts inserted unescaped. A page is PageStart, then the content, then PageEnd. A
 * line chart first fixes its scales in a LineChartFrame, which the axes, the end labels and the
 * lines all read, so that they agree on every position. Drawing order matters throughout, because
 * SVG paints later elements over earlier ones.
 */
#include "export/page_parts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace scorvane::exporting {

namespace {

// The raw literal ends at the first closing parenthesis followed by a double quote, so no rule may
// contain that pair. The per-line-N widths grow by 9.5rem for each item on a line: 19rem for 2,
// 28.5rem for 3. Changing --place moves the held name column along with the width of the place
// column, which is why the phone rules only reset the variable.
constexpr const char* kStyle = R"(
:root { color-scheme: light; --ink: #1b1f24; --muted: #57606a; --rule: #d0d7de; --paper: #fff;
  --won: #dcf5e3; --won-ink: #0f5323; --lost: #fde4e1; --lost-ink: #82181a;
  --tie: #fff1c9; --tie-ink: #6a4500; --open: #eef1f4; --open-ink: #3d444d; --place: 3.6rem; }
* { box-sizing: border-box; }
body { margin: 0; font: 16px/1.4 system-ui, -apple-system, "Segoe UI", Roboto, "Noto Sans",
  "DejaVu Sans", sans-serif; color: var(--ink); background: var(--paper); }
main { max-width: 76rem; margin: 0 auto; padding: 1rem; }
h1 { font-size: 1.6rem; margin: 0 0 .25rem; }
h2 { font-size: 1.2rem; margin: 1.75rem 0 .5rem; border-bottom: 2px solid var(--rule); }
h3 { font-size: 1rem; margin: .5rem 0 .2rem; }
p { margin: .3rem 0; }
.facts { color: var(--muted); }
.facts span + span::before { content: " \00b7  "; }
.winner, .prizes { font-size: 1.05rem; padding: .5rem .75rem; background: #f6f8fa;
  border-left: 4px solid #0969da; margin: .75rem 0; }
.prizes { border-left-color: #bf8700; }
.frame { position: relative; }
.scroll { overflow-x: auto; -webkit-overflow-scrolling: touch; overscroll-behavior-x: contain; }
table { border-collapse: separate; border-spacing: 0; font-variant-numeric: tabular-nums; }
th, td { padding: .3rem .5rem; border-bottom: 1px solid var(--rule); text-align: right; }
th { font-size: .8rem; color: var(--muted); font-weight: 600; vertical-align: bottom;
  background: var(--paper); }
.standings th, .season th { max-width: 6rem; }
.name { text-align: left; }
.name > span { display: block; white-space: nowrap; }
td.name { font-weight: 600; }
.place, .name { position: sticky; background: var(--paper); z-index: 1; }
/* The held name stands at --place from the left: the place column is exactly that wide. */
.place { left: 0; width: var(--place); min-width: var(--place); max-width: var(--place);
  overflow: hidden; }
.name { left: 0; box-shadow: inset -1px 0 var(--rule); }
.place + .name { left: var(--place); }
.mark { font-size: .8rem; font-weight: 700; padding: .05rem .35rem; border-radius: .6rem;
  white-space: nowrap; }
.mark.clinched { background: var(--won); color: var(--won-ink); }
.mark.out, .mark.open { background: var(--open); color: var(--open-ink); }
.grid th, .grid td { text-align: center; padding: .2rem .3rem; font-size: .8rem; }
.grid th.name, .grid td.name { text-align: left; }
.grid td { white-space: nowrap; border: 1px solid var(--paper); line-height: 1.25; }
.grid .sign { font-weight: 700; margin-right: .1rem; }
.grid .game { font-weight: 700; color: var(--ink); }
.grid .last { border-left: 2px solid var(--ink); border-right: 2px solid var(--ink); }
.won { background: var(--won); color: var(--won-ink); }
.lost { background: var(--lost); color: var(--lost-ink); }
.tie { background: var(--tie); color: var(--tie-ink); }
.open { background: var(--open); color: var(--open-ink); }
.unseen { color: var(--muted); }
.legend span { display: inline-block; margin: .2rem .6rem .2rem 0; padding: .05rem .4rem; }
.dropped { text-decoration: line-through; color: var(--muted); }
.results li { margin: .2rem 0; }
.needs { text-align: left; min-width: 14rem; }
.need { white-space: nowrap; }
.needs.per-line-2 { min-width: 19rem; } .needs.per-line-3 { min-width: 28.5rem; }
.needs.per-line-4 { min-width: 38rem; } .needs.per-line-5 { min-width: 47.5rem; }
.needs.per-line-6 { min-width: 57rem; } .needs.per-line-7 { min-width: 66.5rem; }
.needs.per-line-8 { min-width: 76rem; } .needs.per-line-9 { min-width: 85.5rem; }
td.chance, td.pick { white-space: nowrap; }
abbr { text-decoration: none; }
.share { font-variant-numeric: tabular-nums; }
.sides { display: flex; flex-wrap: wrap; gap: .3rem 2rem; }
.side { flex: 1 1 18rem; }
.side summary { cursor: pointer; }
.side ul { margin: .2rem 0; padding: 0; list-style: none; columns: 2 10rem; column-gap: 1.5rem; }
.confidence { color: var(--muted); font-variant-numeric: tabular-nums; }
figure { margin: 1rem 0; }
figcaption { font-weight: 600; margin-bottom: .25rem; }
svg { width: 100%; height: auto; max-width: 34rem; display: block; }
svg text { font: 13px system-ui, "DejaVu Sans", sans-serif; fill: var(--ink); }
footer { color: var(--muted); font-size: .8rem; margin-top: 2rem; }
@supports (animation-timeline: scroll()) {
  .frame { timeline-scope: --across; }
  .scroll { scroll-timeline: --across inline; }
  .frame::after { content: ""; position: absolute; top: 0; right: 0; bottom: 0; width: 1.1rem;
    pointer-events: none; opacity: 0; z-index: 2;
    background: linear-gradient(to left, rgba(27, 31, 36, .28), rgba(27, 31, 36, 0));
    animation: more-to-the-right linear both; animation-timeline: --across; }
  @keyframes more-to-the-right { from, 96% { opacity: 1; } to { opacity: 0; } }
}
@media (max-width: 40rem) {
  main { padding: .6rem; } body { font-size: 15px; } th, td { padding: .25rem .3rem; }
  :root { --place: 2.9rem; }
  .standings, .season { font-size: .9rem; } .standings th, .season th { max-width: 4.4rem;
    font-size: .72rem; }
  .name > span { white-space: normal; overflow-wrap: break-word; width: 7.4rem; }
  .grid .name > span { width: 6.2rem; }
  .grid th, .grid td { font-size: .75rem; padding: .15rem .2rem; }
  .mark { font-size: .7rem; padding: 0 .25rem; }
  td.chance { white-space: normal; }
  td.chance .mark { display: inline-block; white-space: normal; line-height: 1.2; }
}
@media print {
  @page { margin: 12mm; }
  body { font-size: 9.5pt; } main { max-width: none; padding: 0; }
  .scroll { overflow: visible; } .frame::after { display: none; }
  .place, .name { position: static; }
  h2 { break-after: avoid; } tr, figure { break-inside: avoid; }
  .grid th, .grid td { font-size: 6.5pt; padding: 1px 2px; }
  .won, .lost, .tie, .open, .mark { print-color-adjust: exact; -webkit-print-color-adjust: exact; }
  svg { max-width: 16cm; }
}
)";

// Okabe and Ito's colours, told apart by most colour-blind readers, each with a dash pattern.
constexpr const char* kLineColours[] = {"#0072b2", "#d55e00", "#009e73", "#cc79a7",
                                        "#e69f00", "#56b4e9", "#000000", "#f0e442"};
// The empty first entry is a solid line. Colours and dashes are both eight long and are picked by
// index modulo their length, so the ninth line looks like the first.
constexpr const char* kDashes[] = {"", "8 4", "2 3", "10 3 2 3", "4 4", "12 4", "1 2", "6 2 2 2"};

// One decimal is a tenth of a drawing unit, fine enough for positions and short in the page.
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

// A round step for about five grid lines up to the largest value.
int AxisStep(int largest) {
  // For a largest value of 37, step 5 reaches only 25 and step 10 reaches 50, so the answer is 10.
  // Values above 2500 get 1000 and may then need more than five steps.
  for (int step : {1, 2, 5, 10, 20, 25, 50, 100, 200, 250, 500}) {
    if (largest <= step * 5) return step;
  }
  return 1000;
}

// A marker of the series at (x, y); a hollow one is white inside.
std::string Marker(size_t series, double x, double y, const char* colour, bool hollow) {
  // Starts with a quotation mark because each shape below leaves its last attribute open for this
  // text to close.
  std::string at =
      hollow ? "\" fill=\"#fff\" stroke=\"" + std::string(colour) + "\" stroke-width=\"2\"/>"
             : "\" fill=\"" + std::string(colour) + "\"/>";
  // The shapes are circle, square, triangle and diamond. They repeat after four series, but the
  // fifth still differs from the first in colour and dash.
  switch (series % 4) {
    case 0:
      return "<circle cx=\"" + Number(x) + "\" cy=\"" + Number(y) + "\" r=\"3.5" + at;
    case 1:
      return "<rect x=\"" + Number(x - 3.5) + "\" y=\"" + Number(y - 3.5) +
             "\" width=\"7\" height=\"7" + at;
    case 2:
      // The triangle's tip is 4.5 above the point and its base 3.5 below, so the value sits near
      // its middle.
      return "<path d=\"M" + Number(x) + " " + Number(y - 4.5) + "l4.5 8h-9z" + at;
    default:
      return "<path d=\"M" + Number(x) + " " + Number(y - 4.5) + "l4.5 4.5-4.5 4.5-4.5-4.5z" + at;
  }
}

}  // namespace

// Leaves main, body and html open; PageEnd closes them in reverse order, so the two belong
// together around the content.
std::string PageStart(const std::string& title) {
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         "<title>" +
         title + "</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n<main>\n";
}

std::string PageEnd() { return "</main>\n</body>\n</html>\n"; }

std::string ScrollingTable(const std::string& table) {
  // Two nested elements are needed: the inner one scrolls, while the shade belongs to the outer
  // one and so stays at the right edge instead of moving away with the table.
  return "<div class=\"frame\"><div class=\"scroll\">" + table + "</div></div>\n";
}

std::string Percent(double share) {
  // A share of 0.5 gives exactly 50 and is written "50"; one third is not whole and becomes
  // "33.3".
  double percent = 100.0 * share;
  if (percent == std::floor(percent)) return std::to_string(static_cast<int>(percent));
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", percent);
  // Not whole, so never written as 0 or 100.
  if (std::string(text) == "0.0") return "0.1";
  // A share of 0.9997 is 99.97 percent, which rounds to "100.0" and would look certain; it is
  // written "99.9". Likewise 0.0004 becomes "0.1" rather than nothing.
  if (std::string(text) == "100.0") return "99.9";
  return text;
}

namespace {

// The line chart's drawing area and scales: step i at x(i), a value at y(value).
struct LineChartFrame {
  static constexpr double kWidth = 420, kHeight = 260;
  // The wide right margin holds the end labels, the bottom one the step labels and the axis
  // caption. What remains for the plot is 238 by 204 units.
  static constexpr double kLeft = 32, kRight = 150, kTop = 12, kBottom = 44;
  double plotWidth = kWidth - kLeft - kRight;
  double plotHeight = kHeight - kTop - kBottom;
  size_t steps = 0;
  int step = 1;  // between two gridlines
  int top = 1;   // the value at the top gridline

  LineChartFrame(size_t stepCount, const std::vector<ChartLine>& lines) : steps(stepCount) {
    // Starting at 1 keeps the top above zero, since y() divides by it. A chart of zeros alone
    // therefore has gridlines at 0 and 1.
    int largest = 1;
    for (const ChartLine& line : lines) {
      for (const std::optional<int>& value : line.values)
        largest = std::max(largest, value.value_or(0));
    }
    step = AxisStep(largest);
    // Rounds up to a multiple of the step: 37 with step 10 gives 40. The last gridline thus lands
    // exactly on the top, with no value above it.
    top = (largest + step - 1) / step * step;
  }
  // The first step stands at the left edge and the last at the right: three steps fall at 32, 151
  // and 270. A single step stays at the left edge, which also avoids dividing by zero.
  double x(size_t i) const {
    return kLeft +
           (steps <= 1 ? 0 : plotWidth * static_cast<double>(i) / static_cast<double>(steps - 1));
  }
  // SVG counts y downwards, so the scale is turned over: the top value lies at 12 and zero at 216.
  double y(int value) const { return kTop + plotHeight * (1.0 - value / static_cast<double>(top)); }
};

// The gridlines with their values, the step labels and the axis caption.
std::string LineChartAxes(const LineChartFrame& frame, const std::string& axisCaption,
                          const std::vector<std::string>& stepLabels) {
  using F = LineChartFrame;
  // What one character of a step label takes at the chart's font size, about.
  constexpr double kCharacter = 8, kLabelGap = 8;
  std::string svg;
  for (int value = 0; value <= frame.top; value += frame.step) {
    svg += "<line x1=\"" + Number(F::kLeft) + "\" x2=\"" + Number(F::kLeft + frame.plotWidth) +
           "\" y1=\"" + Number(frame.y(value)) + "\" y2=\"" + Number(frame.y(value)) +
           "\" stroke=\"#d0d7de\"/>";
    // Text is placed by its baseline; 4 units lower brings the digits about level with their
    // gridline.
    svg += "<text x=\"" + Number(F::kLeft - 6) + "\" y=\"" + Number(frame.y(value) + 4) +
           "\" text-anchor=\"end\">" + std::to_string(value) + "</text>\n";
  }
  // Every stride-th label, counted back from the last, so that no two of them touch.
  const size_t steps = frame.steps;
  // Starts at 1 so that the estimate has a width even when the labels are empty. Length is counted
  // in bytes, so markup or accented letters make a label count as wider than it looks.
  size_t widest = 1;
  for (const std::string& label : stepLabels) widest = std::max(widest, label.size());
  const double spacing =
      steps <= 1 ? frame.plotWidth : frame.plotWidth / static_cast<double>(steps - 1);
  // With 18 steps the spacing is 238 / 17 = 14 units. Labels of two characters need 2 * 8 + 8 =
  // 24, and 24 / 14 rounded up gives a stride of 2. The lower bound of 1 keeps the remainder below
  // from dividing by zero.
  const auto stride = static_cast<size_t>(
      std::max(1.0, std::ceil((static_cast<double>(widest) * kCharacter + kLabelGap) / spacing)));
  for (size_t i = 0; i < steps; ++i) {
    // With 18 steps and stride 2 this keeps indexes 17, 15 and so on down to 1. The subtraction
    // cannot wrap, because i is below steps inside the loop.
    if ((steps - 1 - i) % stride != 0) continue;
    svg += "<text class=\"step\" x=\"" + Number(frame.x(i)) + "\" y=\"" +
           Number(F::kTop + frame.plotHeight + 16) + "\" text-anchor=\"middle\">" + stepLabels[i] +
           "</text>";
  }
  svg += "<text x=\"" + Number(F::kLeft + frame.plotWidth / 2) + "\" y=\"" +
         Number(F::kHeight - 6) + "\" text-anchor=\"middle\" fill=\"#57606a\">" + axisCaption +
         "</text>\n";
  return svg;
}

// A line's last step with a value, and the value.
std::pair<size_t, int> LastValue(const ChartLine& line, size_t steps) {
  // Runs one ahead of the index so that the unsigned counter can stop at 0. Values beyond the
  // chart's steps are ignored, as they are when the line is drawn. A line without values yields
  // step 0 and value 0.
  for (size_t k = std::min(line.values.size(), steps); k > 0; --k) {
    if (line.values[k - 1]) return std::pair(k - 1, *line.values[k - 1]);
  }
  return std::pair(size_t{0}, 0);
}

// Where each line's end label stands: in the order of the lines' ends, pushed apart so that none
// overlaps another.
std::vector<double> EndLabelHeights(const LineChartFrame& frame,
                                    const std::vector<ChartLine>& lines) {
  // Only the indexes are sorted; the heights are stored by line number, so the caller can pair
  // them with the lines in their given order.
  std::vector<size_t> byEnd(lines.size());
  std::iota(byEnd.begin(), byEnd.end(), 0);
  auto endY = [&](size_t i) { return frame.y(LastValue(lines[i], frame.steps).second); };
  std::sort(byEnd.begin(), byEnd.end(), [&](size_t a, size_t b) { return endY(a) < endY(b); });
  std::vector<double> labelY(lines.size());
  // Far above the chart, so that the first label takes its own height.
  double previous = -1e9;
  for (size_t i : byEnd) {
    // Going from the highest end downwards, a label moves down only as far as it must to stay 15
    // units below the one before. Ends at 50, 52 and 90 give labels at 54, 69 and 94.
    labelY[i] = std::max(endY(i) + 4, previous + 15);
    previous = labelY[i];
  }
  return labelY;
}

// Line i: one polyline for each run of steps with a value, a marker at each value (hollow where
// marked), and its label with its last value at its end.
std::string LineDrawn(const LineChartFrame& frame, const ChartLine& line, size_t i, double labelY) {
  const size_t steps = frame.steps;
  const char* colour = kLineColours[i % std::size(kLineColours)];
  const char* dash = kDashes[i % std::size(kDashes)];
  std::string svg;
  std::string points;
  auto endRun = [&] {
    // Points are joined by spaces, so text without a space is a single point. It gets no polyline;
    // its marker alone shows it.
    if (points.find(' ') != std::string::npos) {
      svg += "<polyline fill=\"none\" stroke=\"" + std::string(colour) +
             "\" stroke-width=\"2.5\" points=\"" + points + "\"" +
             (*dash ? " stroke-dasharray=\"" + std::string(dash) + "\"" : "") + "/>";
    }
    // The next run must start empty, or the line would be drawn across the gap.
    points.clear();
  };
  for (size_t k = 0; k < line.values.size() && k < steps; ++k) {
    if (!line.values[k]) {
      endRun();
      continue;
    }
    points +=
        (points.empty() ? "" : " ") + Number(frame.x(k)) + "," + Number(frame.y(*line.values[k]));
  }
  // A run that reaches the last step meets no gap to end it, so it is written here.
  endRun();
  // Markers come in a second pass, after all of this line's polylines, so that the white inside of
  // a hollow one covers the line beneath it.
  for (size_t k = 0; k < line.values.size() && k < steps; ++k) {
    if (!line.values[k]) continue;
    // The length check lets the caller leave marked empty, which makes every marker solid.
    const bool hollow = k < line.marked.size() && line.marked[k];
    svg += Marker(i, frame.x(k), frame.y(*line.values[k]), colour, hollow);
  }
  const auto [lastStep, value] = LastValue(line, steps);
  svg += "<text x=\"" + Number(frame.x(lastStep) + 8) + "\" y=\"" + Number(labelY) + "\">" +
         line.label + " " + std::to_string(value) + "</text>\n";
  return svg;
}

}  // namespace

std::string LineChart(const std::string& caption, const std::string& axisCaption,
                      const std::vector<std::string>& stepLabels,
                      const std::vector<ChartLine>& lines) {
  // The number of step labels sets the number of steps; a line with more values than that is cut
  // off there.
  const LineChartFrame frame(stepLabels.size(), lines);
  std::string svg = "<figure>\n<figcaption>" + caption + "</figcaption>\n<svg viewBox=\"0 0 " +
                    Number(LineChartFrame::kWidth) + " " + Number(LineChartFrame::kHeight) +
                    "\" role=\"img\" aria-label=\"" + caption + "\">\n";
  // The axes go first so that the gridlines lie under the data.
  svg += LineChartAxes(frame, axisCaption, stepLabels);
  // One label's height depends on the others, so all heights are settled before the first line is
  // drawn.
  const std::vector<double> labelY = EndLabelHeights(frame, lines);
  for (size_t i = 0; i < lines.size(); ++i) svg += LineDrawn(frame, lines[i], i, labelY[i]);
  return svg + "</svg>\n</figure>\n";
}

std::string BarChart(const std::string& caption, const std::vector<ChartBar>& bars) {
  // Labels end at 142, bars start at 150 and reach 360 at most, which leaves the rest of the 420
  // for the value beside the bar.
  constexpr double kWidth = 420, kRow = 26, kLabel = 150, kBarArea = 210;
  const double height = kRow * static_cast<double>(bars.size()) + 8;
  std::string svg = "<figure>\n<figcaption>" + caption + "</figcaption>\n<svg viewBox=\"0 0 " +
                    Number(kWidth) + " " + Number(height) + "\" role=\"img\" aria-label=\"" +
                    caption + "\">\n";
  for (size_t i = 0; i < bars.size(); ++i) {
    double top = 4 + kRow * static_cast<double>(i);
    // A share outside 0 to 1 is held to the nearer bound, so a bar cannot run over its value. The
    // minimum of 1 unit keeps a sliver visible at share 0; share 0.5 gives 105.
    double length = std::max(1.0, kBarArea * std::clamp(bars[i].share, 0.0, 1.0));
    svg += "<text x=\"" + Number(kLabel - 8) + "\" y=\"" + Number(top + 17) +
           "\" text-anchor=\"end\">" + bars[i].label + "</text>";
    svg += "<rect x=\"" + Number(kLabel) + "\" y=\"" + Number(top + 3) + "\" width=\"" +
           Number(length) + "\" height=\"" + Number(kRow - 8) + "\" fill=\"#0072b2\"/>";
    svg += "<text x=\"" + Number(kLabel + length + 6) + "\" y=\"" + Number(top + 16) + "\">" +
           bars[i].value + "</text>\n";
  }
  return svg + "</svg>\n</figure>\n";
}

}  // namespace scorvane::exporting
