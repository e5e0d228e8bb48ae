/*
 * Paints an economy report as one tall picture from the levels that several seeds played.
 * DrawReport sizes a canvas, has a ReportPainter draw the header with its summary table, the
 * difficulty section and the charts from Panels() from top to bottom, then cuts off the unused
 * rows. Each drawing step takes the y where it starts and returns the y where the next one starts,
 * so the order of the calls is the order on the page. A seed is known by its index in the runs
 * throughout: the same index picks its colour, line, legend row and table row. The axis builders
 * turn the range of the values into ticks, and Axis::Fraction maps a value to its place in the
 * plot.
 */
#include "tools/economy/Report.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "meta/BigNumberConverter.h"
#include "tools/economy/Canvas.h"
#include "tools/economy/Targets.h"

namespace Economy {
namespace {

// Display names of the runner upgrades, indexed by RunnerUpgradeType.
const char* const kUpgradeLabels[6] = {"Gate value", "Start value", "Better customer",
                                       "Speed",      "Power",       "Range"};

const glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kInk{0.13f, 0.13f, 0.15f, 1.0f};
const glm::vec4 kMuted{0.42f, 0.42f, 0.45f, 1.0f};
const glm::vec4 kAxis{0.35f, 0.35f, 0.38f, 1.0f};
const glm::vec4 kGrid{0.87f, 0.87f, 0.89f, 1.0f};
const glm::vec4 kMinorGrid{0.94f, 0.94f, 0.95f, 1.0f};
const glm::vec4 kPlotBackground{0.985f, 0.985f, 0.99f, 1.0f};
const glm::vec4 kRule{0.8f, 0.8f, 0.82f, 1.0f};
const glm::vec4 kWarning{0.75f, 0.16f, 0.13f, 1.0f};
const glm::vec4 kGood{0.18f, 0.55f, 0.24f, 1.0f};

// All positions are in pixels. The plot spans 92 to 964, which leaves it 872 wide, and the legend
// column runs from 992 to 1176.
constexpr int kWidth = 1200;
constexpr int kMargin = 24;
constexpr int kPlotLeft = 92;             // room for the tick values and the value axis label
constexpr int kPlotRight = kWidth - 236;  // the legend column starts after it
constexpr int kLegendLeft = kPlotRight + 28;
constexpr int kLegendRight = kWidth - kMargin;
constexpr float kTitleSize = 22.0f, kPanelTitleSize = 17.0f, kTextSize = 13.0f, kTickSize = 12.0f;

// Colours that stay apart from each other on white (Tableau 10), one per seed, repeating after ten.
glm::vec4 SeedColor(size_t i) {
    static const glm::vec4 colors[] = {{0.306f, 0.475f, 0.655f, 1}, {0.949f, 0.557f, 0.169f, 1},
                                       {0.882f, 0.341f, 0.349f, 1}, {0.463f, 0.718f, 0.698f, 1},
                                       {0.349f, 0.631f, 0.310f, 1}, {0.929f, 0.788f, 0.282f, 1},
                                       {0.690f, 0.478f, 0.631f, 1}, {1.000f, 0.616f, 0.655f, 1},
                                       {0.612f, 0.459f, 0.373f, 1}, {0.729f, 0.690f, 0.675f, 1}};
    return colors[i % 10];
}

// Seeds often play the same levels alike, so their lines coincide: earlier seeds are drawn wider and
// underneath, which leaves every colour visible as a stripe along a shared line.
float SeedLineWidth(size_t i, size_t count) {
    // A single seed must return here, since count - 1 would be zero in the division below. With
    // three seeds the widths are 5.5, 3.65 and 1.8.
    if (count <= 1) return 2.5f;
    return 5.5f - 3.7f * static_cast<float>(i) / static_cast<float>(count - 1);
}

// Ticks, legend figures and table cells go through here, so the same amount reads alike
// everywhere. The value is narrowed to float, which keeps about seven significant digits.
std::string Short(double value) {
    return Tools::BigNumberConverter::ConvertBigNumber(static_cast<float>(value));
}

// A value axis or the level axis: its range, labelled ticks and unlabelled grid lines.
struct Axis {
    // The builders below keep hi above lo, and lo above zero when log is set; Fraction divides by
    // the distance between them and relies on both.
    double lo = 0.0;
    double hi = 1.0;
    bool log = false;
    std::vector<double> major;
    std::vector<double> minor;

    // Where `v` lies between lo (0) and hi (1); values outside are pinned to the ends.
    double Fraction(double v) const {
        // On a log axis from 1 to 1000 the value 10 lies at 1/3. Values at or below lo are caught
        // before the logarithm, which has no finite result for zero or less.
        double f = 0.0;
        if (log)
            f = v <= lo ? 0.0 : (std::log10(v) - std::log10(lo)) / (std::log10(hi) - std::log10(lo));
        else
            f = (v - lo) / (hi - lo);
        return std::clamp(f, 0.0, 1.0);
    }
};

// The round step (1, 2 or 5 times a power of ten, at least 1) that cuts `span` into about `count` parts.
double NiceStep(double span, int count) {
    // The part size is rounded up, so a span of 870 in 5 parts gives raw 174, magnitude 100, norm
    // 1.74 and a step of 200.
    const double raw = span / std::max(1, count);
    // Written as a negated comparison so that a NaN also ends here and gets a step of 1. Ticks
    // closer together than 1 are never produced.
    if (!(raw > 1.0)) return 1.0;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double norm = raw / magnitude;
    // norm lies between 1 and 10; anything above 5 moves on to 10, which is the 1 of the next
    // power of ten.
    const double nice = norm <= 1.0 ? 1.0 : norm <= 2.0 ? 2.0 : norm <= 5.0 ? 5.0 : 10.0;
    return nice * magnitude;
}

// The level counter axis: exactly the levels played, ticks on round level numbers and on the first.
Axis LevelAxis(double lo, double hi) {
    // Levels 1 to 50 give a raw step of 6.125, rounded to 10, and ticks at 1, 10, 20, 30, 40 and
    // 50.
    Axis axis;
    // A single level, or none, would leave a range of zero width for Fraction to divide by.
    if (hi <= lo) hi = lo + 1.0;
    axis.lo = lo;
    axis.hi = hi;
    const double step = NiceStep(hi - lo, 8);
    const double first = std::ceil(lo / step) * step;
    // The first level gets its own tick only when the next round one is at least half a step away,
    // or the two labels would crowd each other. Starting at 1 with step 10 it is added; starting
    // at 8 it is not, and starting at 10 the loop below already covers it.
    if (first - lo >= step * 0.5) axis.major.push_back(lo);
    for (double t = first; t <= hi + 1e-9; t += step)
        axis.major.push_back(t);
    return axis;
}

// A value axis from zero (or the lowest value when negative) up to a round step above the highest.
Axis LinearAxis(double minV, double maxV) {
    // Values from 0 to 870 give a step of 200 and an axis from 0 to 1000. Both ends are whole
    // multiples of the step, so the first and last ticks fall on the ends of the axis.
    Axis axis;
    minV = std::min(0.0, minV);
    // When no value is above zero and none below, the axis becomes 0 to 1 instead of an empty
    // range.
    if (maxV <= minV) maxV = minV + 1.0;
    const double step = NiceStep(maxV - minV, 5);
    axis.lo = std::floor(minV / step) * step;
    axis.hi = std::ceil(maxV / step) * step;
    // The small allowance keeps the top tick when repeated addition lands slightly above hi.
    for (double t = axis.lo; t <= axis.hi + step * 1e-6; t += step)
        axis.major.push_back(t);
    return axis;
}

// A logarithmic value axis over whole decades (never below 1); values of zero sit on its floor.
Axis LogAxis(double minPositive, double maxV) {
    // Needs minPositive and maxV above zero. Values from 35 to 4200 give exponents 1 and 4, so the
    // axis runs from 10 to 10000 over three decades.
    Axis axis;
    axis.log = true;
    // The 1e-9 here and in the next line absorbs rounding in log10, so that an exact power of ten
    // does not gain an extra decade.
    const int loExp = std::max(0, static_cast<int>(std::floor(std::log10(minPositive) + 1e-9)));
    int hiExp = static_cast<int>(std::ceil(std::log10(maxV) - 1e-9));
    // At least one decade is kept, for example when all values are below 1 and both exponents come
    // out as 0.
    if (hiExp <= loExp) hiExp = loExp + 1;
    axis.lo = std::pow(10.0, loExp);
    axis.hi = std::pow(10.0, hiExp);
    const int decades = hiExp - loExp;
    for (int e = loExp; e <= hiExp; ++e) {
        const double base = std::pow(10.0, e);
        axis.major.push_back(base);
        // The top decade only closes the axis; its multiples would lie above hi and be pinned to
        // the upper edge.
        if (e == hiExp) break;
        for (int m = 2; m <= 9; ++m) {
            // Few decades leave room to label 2 and 5 as well; many get plain grid lines, or none.
            if (decades <= 2 && (m == 2 || m == 5))
                axis.major.push_back(base * m);
            else if (decades <= 5)
                axis.minor.push_back(base * m);
        }
    }
    return axis;
}

// One point of a seed's line.
struct Point {
    double level = 0.0;
    double value = 0.0;
    // Set for every result other than "win", so a "stuck" level gets a ring as well.
    bool failed = false;
};

// What one chart shows.
struct PanelSpec {
    std::string title;
    std::string valueLabel;
    std::function<double(const App::LevelReport&)> value;
    // This only permits a log axis; DrawPanel still decides from the values whether to use one.
    bool allowLog = true;
    bool legendShowsMax = false;  // the legend quotes each seed's highest value, else its last one
};

// Draws the sections of the report onto a canvas it does not own. The methods keep no position
// between calls: the caller passes each returned y on to the next one.
class ReportPainter {
public:
    ReportPainter(Canvas& canvas, const std::vector<SeedRun>& runs) : _c(canvas), _runs(runs) {}

    // Returns the y below the summary table, which is drawn directly under the two title lines.
    int DrawHeader(int levelsAsked, const std::string& profile) {
        int y = kMargin - 4;
        std::string title = "Mask Market economy: " + std::to_string(levelsAsked) + " levels × " +
                            std::to_string(_runs.size()) + (_runs.size() == 1 ? " seed" : " seeds") +
                            ", played by the " + profile + " bot";
        _c.Text(kMargin, y, title, kTitleSize, true, kInk);
        y += 32;
        _c.Text(kMargin, y,
                "One colour per seed in every chart; a ring marks a failed level. Upgrade levels are those "
                "held after the last level played.",
                kTextSize, false, kMuted);
        y += 28;
        return DrawSummaryTable(y);
    }

    // Collects every seed's points and the ranges first, because the axes must be settled before
    // anything can be placed. The rest is painted from back to front: background, grid, axes,
    // lines, rings, legend.
    int DrawPanel(int top, const PanelSpec& spec) {
        // A run without levels still gets its empty series, so index i here keeps matching
        // _runs[i] in the legend and the colour of the seed.
        std::vector<std::vector<Point>> series;
        // The extremes start out of reach: maxX staying below minX means no level was played, and
        // minPositive staying at 1e300 means no value was above zero.
        double minX = 1e300, maxX = -1e300, minV = 1e300, maxV = -1e300, minPositive = 1e300;
        bool anyFailed = false;
        for (const SeedRun& run : _runs) {
            series.emplace_back();
            for (const App::LevelReport& r : run.levels) {
                const double v = spec.value(r);
                const bool failed = r.result != "win";
                series.back().push_back({static_cast<double>(r.level), v, failed});
                anyFailed = anyFailed || failed;
                minX = std::min(minX, static_cast<double>(r.level));
                maxX = std::max(maxX, static_cast<double>(r.level));
                minV = std::min(minV, v);
                maxV = std::max(maxV, v);
                if (v > 0.0) minPositive = std::min(minPositive, v);
            }
        }
        const bool empty = maxX < minX;
        // Replaces the untouched starting values, which would otherwise go into the axis builders.
        // The panel is then drawn with plain axes and a message.
        if (empty) minX = maxX = minV = maxV = 0.0;
        // A log axis needs permission, no negative value, at least one positive value and a spread
        // of 100 or more. Values 0, 20 and 5000 give 250 and a log axis, with the 0 on its floor;
        // 20 to 1500 gives 75 and stays linear.
        const bool log = spec.allowLog && minV >= 0.0 && minPositive < 1e300 && maxV / minPositive >= 100.0;
        const Axis xAxis = LevelAxis(minX, maxX);
        const Axis yAxis = log ? LogAxis(minPositive, maxV) : LinearAxis(minV, maxV);

        // The legend stands beside the plot with rows of 22 pixels: one per seed, and three more
        // for its heading, the failed-level row and some slack. Up to six seeds fit in the minimum
        // of 210; seven need 220. DrawReport repeats this formula for the picture height, so the
        // two must change together.
        const int plotHeight = std::max(210, 22 * (static_cast<int>(_runs.size()) + 3));
        const int plotTop = top + 32, plotBottom = plotTop + plotHeight;
        const int plotWidth = kPlotRight - kPlotLeft;
        _c.Text(kMargin, top, spec.title, kPanelTitleSize, true, kInk);

        // Picture y grows downwards, so py subtracts from the bottom edge while px adds to the
        // left one.
        auto px = [&](double x) { return kPlotLeft + static_cast<float>(xAxis.Fraction(x) * plotWidth); };
        auto py = [&](double v) { return plotBottom - static_cast<float>(yAxis.Fraction(v) * plotHeight); };

        _c.FillRect(kPlotLeft, plotTop, plotWidth, plotHeight, kPlotBackground);
        for (double v : yAxis.minor)
            _c.Line(kPlotLeft, py(v), kPlotRight, py(v), 1.0f, kMinorGrid);
        for (double v : yAxis.major)
            _c.Line(kPlotLeft, py(v), kPlotRight, py(v), 1.0f, kGrid);
        for (double x : xAxis.major)
            _c.Line(px(x), plotTop, px(x), plotBottom, 1.0f, kGrid);

        // Text places the top of a line at the y it is given; moving up by half its height centres
        // a label on its tick.
        const int textHalf = _c.TextHeight(kTickSize) / 2;
        for (double v : yAxis.major) {
            _c.Line(kPlotLeft - 5, py(v), kPlotLeft, py(v), 1.0f, kAxis);
            _c.Text(kPlotLeft - 9, static_cast<int>(py(v)) - textHalf, Short(v), kTickSize, false, kInk,
                    Align::Right);
        }
        for (double x : xAxis.major) {
            _c.Line(px(x), plotBottom, px(x), plotBottom + 5, 1.0f, kAxis);
            _c.Text(static_cast<int>(px(x)), plotBottom + 8, Short(x), kTickSize, false, kInk, Align::Center);
        }
        _c.Line(kPlotLeft, plotTop, kPlotLeft, plotBottom, 1.5f, kAxis);
        _c.Line(kPlotLeft, plotBottom, kPlotRight, plotBottom, 1.5f, kAxis);
        _c.Text((kPlotLeft + kPlotRight) / 2, plotBottom + 28, "level counter", kTextSize, false, kMuted,
                Align::Center);
        _c.TextUp(kMargin + 6, (plotTop + plotBottom) / 2, spec.valueLabel + (log ? " (log scale)" : ""),
                  kTextSize, false, kMuted);

        if (empty)
            _c.Text((kPlotLeft + kPlotRight) / 2, (plotTop + plotBottom) / 2 - textHalf, "no levels played",
                    kTextSize, false, kMuted, Align::Center);
        for (size_t i = 0; i < series.size(); ++i) {
            const float width = SeedLineWidth(i, series.size());
            const std::vector<Point>& s = series[i];
            for (size_t k = 1; k < s.size(); ++k)
                _c.Line(px(s[k - 1].level), py(s[k - 1].value), px(s[k].level), py(s[k].value), width,
                        SeedColor(i));
            // A lone level has no segment to draw; it shows as a dot.
            if (s.size() == 1)
                _c.Line(px(s[0].level), py(s[0].value), px(s[0].level), py(s[0].value), width + 2,
                        SeedColor(i));
        }
        // The rings wait until all lines are drawn, so that no later seed's line runs across a
        // marker.
        for (size_t i = 0; i < series.size(); ++i)
            for (const Point& p : series[i])
                if (p.failed) _c.Ring(px(p.level), py(p.value), 4.0f, 1.8f, SeedColor(i), kWhite);

        DrawLegend(plotTop, series, spec, anyFailed);
        // The 58 pixels hold the tick labels, the axis title at 28 below the plot, and the gap
        // before the next chart.
        return plotBottom + 58;
    }

    /// The difficulty: win rate per block of ten levels and the fail causes, then each target with its
    /// figure, green when met and red when not. Returns the y below it.
    int DrawDifficulty(int top, const Difficulty& d, const std::vector<TargetRow>& targets) {
        int y = top;
        _c.Text(kMargin, y, "Difficulty and targets", kPanelTitleSize, true, kInk);
        y += 30;
        constexpr int kBlockWidth = 92;
        int x = kMargin;
        _c.Text(x, y, "levels", kTickSize, true, kMuted);
        _c.Text(x, y + 20, "won", kTickSize, true, kMuted);
        _c.Text(x, y + 40, "win rate", kTickSize, true, kMuted);
        x += 70;
        // Each block is a column whose texts are right-aligned to its right edge. Block 0 is
        // headed 1-10 and block 3 is headed 31-40.
        for (const auto& [block, rate] : d.blocks) {
            const int right = x + kBlockWidth;
            _c.Text(right, y, std::to_string(block * 10 + 1) + "-" + std::to_string(block * 10 + 10),
                    kTickSize, true, kMuted, Align::Right);
            _c.Text(right, y + 20, std::to_string(rate.wins) + "/" + std::to_string(rate.attempts), kTextSize,
                    false, kInk, Align::Right);
            // Adding 0.5 before the cast rounds to the nearest whole percent: a share of 0.667
            // becomes 67.2 and prints as 67.
            _c.Text(right, y + 40, std::to_string(static_cast<int>(rate.Share() * 100.0 + 0.5)) + " %",
                    kTextSize, true, kInk, Align::Right);
            x = right;
        }
        y += 66;
        std::string causes = "Lost levels by cause: ";
        if (d.causes.empty()) causes += "none";
        bool first = true;
        for (const auto& [cause, count] : d.causes) {
            causes += (first ? "" : ", ") + cause + " " + std::to_string(count);
            first = false;
        }
        // The averages are left out when no level was sold, since both divide by that count.
        if (d.soldLevels > 0)
            causes += ".   Won levels: mask at the finish " + Short(d.maskSum / d.soldLevels) +
                      " on average, best offer " + Short(d.bestOfferSum / d.soldLevels) + ".";
        _c.Text(kMargin, y, causes, kTextSize, false, kInk);
        y += 30;
        // All rows are measured before any is drawn, so that the target and figure columns line up
        // under each other. The prefix "target " is measured with the text it is drawn with.
        int nameWidth = 0, targetWidth = 0;
        for (const TargetRow& t : targets) {
            nameWidth = std::max(nameWidth, _c.TextWidth(t.name, kTextSize, false));
            targetWidth = std::max(targetWidth, _c.TextWidth("target " + t.target, kTextSize, false));
        }
        for (const TargetRow& t : targets) {
            const int targetLeft = kMargin + nameWidth + 24, figureLeft = targetLeft + targetWidth + 24;
            _c.Text(kMargin, y, t.name, kTextSize, false, kInk);
            _c.Text(targetLeft, y, "target " + t.target, kTextSize, false, kMuted);
            _c.Text(figureLeft, y, t.figure + (t.met ? "   met" : "   NOT MET"), kTextSize, true,
                    t.met ? kGood : kWarning);
            y += 22;
        }
        return y + 24;
    }

private:
    void DrawLegend(int top, const std::vector<std::vector<Point>>& series, const PanelSpec& spec,
                    bool anyFailed) {
        int y = top + 2;
        _c.Text(kLegendLeft, y, "seed", kTickSize, false, kMuted);
        _c.Text(kLegendRight, y, spec.legendShowsMax ? "highest" : "at the end", kTickSize, false, kMuted,
                Align::Right);
        y += 22;
        const int half = _c.TextHeight(kTextSize) / 2;
        for (size_t i = 0; i < series.size(); ++i) {
            const float mid = static_cast<float>(y + half);
            _c.Line(kLegendLeft + 2, mid, kLegendLeft + 26, mid, SeedLineWidth(i, series.size()),
                    SeedColor(i));
            _c.Text(kLegendLeft + 36, y, "seed " + std::to_string(_runs[i].seed), kTextSize, false, kInk);
            // A seed without levels keeps its row and its name but has no value to quote.
            if (!series[i].empty()) {
                // Starts from the last value, which is what the legend quotes unless the panel
                // asks for the highest.
                double shown = series[i].back().value;
                if (spec.legendShowsMax)
                    for (const Point& p : series[i])
                        shown = std::max(shown, p.value);
                _c.Text(kLegendRight, y, Short(shown), kTextSize, true, kInk, Align::Right);
            }
            y += 22;
        }
        // Uses the y left by the last seed row. The ring is grey because it explains the marker
        // for all seeds.
        if (anyFailed) {
            _c.Ring(kLegendLeft + 14, static_cast<float>(y + half), 4.0f, 1.8f, kAxis, kWhite);
            _c.Text(kLegendLeft + 36, y, "failed level", kTextSize, false, kInk);
        }
    }

    // One row per seed: results, the economy at the end and the upgrade levels; returns the y below it.
    int DrawSummaryTable(int top) {
        std::vector<std::string> headers = {"seed",       "played",          "wins",     "fails",
                                            "last level", "gold at the end", "best mask"};
        for (const char* name : kUpgradeLabels)
            headers.emplace_back(name);
        headers.emplace_back("note");
        // upgradeFirst is the number of fixed headers in front of the upgrade names. A column
        // added before them must move it and the row indices below; noteColumn follows by itself
        // as the last one.
        const size_t upgradeFirst = 7, noteColumn = headers.size() - 1;

        std::vector<std::vector<std::string>> cells;
        for (const SeedRun& run : _runs) {
            // All cells start blank, so a run without levels shows only its seed, its zero counts
            // and perhaps a note.
            std::vector<std::string> row(headers.size());
            int wins = 0, fails = 0, stuckAt = -1;
            double bestMask = 0.0;
            for (const App::LevelReport& r : run.levels) {
                // The comparisons add 1 or 0. A "stuck" level counts as played but as neither a
                // win nor a fail, so wins and fails need not add up to the first count.
                wins += r.result == "win";
                fails += r.result == "fail";
                if (r.result == "stuck") stuckAt = r.level;
                bestMask = std::max(bestMask, r.mask);
            }
            row[0] = std::to_string(run.seed);
            row[1] = std::to_string(run.levels.size());
            row[2] = std::to_string(wins);
            row[3] = std::to_string(fails);
            if (!run.levels.empty()) {
                const App::LevelReport& last = run.levels.back();
                row[4] = std::to_string(last.level);
                row[5] = Short(last.gold);
                row[6] = Short(bestMask);
                // The upgrades are read in the order of kUpgradeLabels, which supplied the headers
                // of these columns.
                for (size_t u = 0; u < 6; ++u)
                    row[upgradeFirst + u] = std::to_string(last.upgrades[u]);
            }
            // Being stuck takes precedence over ending early, as the note column holds one text.
            if (stuckAt >= 0)
                row[noteColumn] = "stuck at level " + std::to_string(stuckAt);
            else if (run.endedEarly)
                row[noteColumn] = "ended early";
            cells.push_back(std::move(row));
        }

        // Columns as wide as their widest text; the seed column also holds the colour swatch.
        std::vector<int> widths(headers.size());
        // Each text is measured at the size and weight it is drawn with: headers small and bold,
        // cells regular except for the bold seed column. Changing a style in the drawing below
        // means changing it here too.
        for (size_t c = 0; c < headers.size(); ++c) {
            widths[c] = _c.TextWidth(headers[c], kTickSize, true);
            for (const auto& row : cells)
                widths[c] = std::max(widths[c], _c.TextWidth(row[c], kTextSize, c == 0));
        }
        constexpr int kSwatch = 30, kGap = 22;
        // The swatch is added before the left edges are summed, so every later column moves right
        // with it.
        widths[0] += kSwatch;
        std::vector<int> lefts(headers.size());
        int x = kMargin;
        for (size_t c = 0; c < headers.size(); ++c) {
            lefts[c] = x;
            // After the loop x is one gap past the last column, which is why the rule under the
            // headers ends at x - kGap.
            x += widths[c] + kGap;
        }

        int y = top;
        const int upgradesLeft = lefts[upgradeFirst], upgradesRight = lefts[noteColumn] - kGap;
        _c.Text((upgradesLeft + upgradesRight) / 2, y, "upgrade levels", kTickSize, false, kMuted,
                Align::Center);
        _c.Line(upgradesLeft, y + 18, upgradesRight, y + 18, 1.0f, kRule);
        y += 22;
        for (size_t c = 0; c < headers.size(); ++c) {
            // Numbers and their headers share a right edge so that digits line up; the seed and
            // the note start at the left.
            const bool left = c == 0 || c == noteColumn;
            _c.Text(left ? lefts[c] : lefts[c] + widths[c], y, headers[c], kTickSize, true, kMuted,
                    left ? Align::Left : Align::Right);
        }
        y += 20;
        _c.Line(kMargin, y, x - kGap, y, 1.0f, kRule);
        y += 6;
        const int half = _c.TextHeight(kTextSize) / 2;
        for (size_t r = 0; r < cells.size(); ++r) {
            // Takes its colour by row index, and the rows are in the order of the runs, so the
            // swatch matches the seed's line in the charts.
            _c.Line(lefts[0] + 2, y + half, lefts[0] + kSwatch - 8, y + half, 4.0f, SeedColor(r));
            for (size_t c = 0; c < headers.size(); ++c) {
                if (c == 0)
                    _c.Text(lefts[0] + kSwatch, y, cells[r][c], kTextSize, true, kInk);
                else if (c == noteColumn)
                    _c.Text(lefts[c], y, cells[r][c], kTextSize, false, kWarning);
                else
                    _c.Text(lefts[c] + widths[c], y, cells[r][c], kTextSize, false, kInk, Align::Right);
            }
            y += 22;
        }
        return y + 22;
    }

    // Both are references, so the canvas and the runs must outlive the painter.
    Canvas& _c;
    const std::vector<SeedRun>& _runs;
};

// The charts in page order. The two flags that close each entry are allowLog and legendShowsMax.
// DrawReport takes both the number of charts and the charts themselves from here, so a new entry
// also enlarges the canvas.
std::vector<PanelSpec> Panels() {
    return {
        {"Mask value at the finish", "mask value", [](const App::LevelReport& r) { return r.mask; }, true,
         true},
        {"Best offer at the desk (0 for a lost level and a points level, which has no desk)", "best offer",
         [](const App::LevelReport& r) { return r.bestOffer; }, true, true},
        {"Gold held after the level", "gold", [](const App::LevelReport& r) { return r.gold; }, true, false},
        {"Runner upgrade levels (sum of all six)", "upgrade levels",
         [](const App::LevelReport& r) {
             int total = 0;
             for (int u : r.upgrades)
                 total += u;
             return static_cast<double>(total);
         },
         false, false},
        {"Factory: arcade money held after the level", "arcade money",
         [](const App::LevelReport& r) { return r.arcadeMoney; }, false, true},
        {"Factory: unlocks opened (visits every few levels)", "unlock index",
         [](const App::LevelReport& r) { return static_cast<double>(r.unlockIndex); }, false, false},
    };
}

}  // namespace

// Returns a picture of fixed width whose height depends on the numbers of seeds, targets and
// charts.
Engine::Image DrawReport(const std::vector<SeedRun>& runs, int levelsAsked, const std::string& profile,
                         const Difficulty& difficulty, const std::vector<TargetRow>& targets,
                         const ReportFonts& fonts) {
    // Drawn on a picture tall enough for any layout of this many seeds, then cut below the last chart.
    const int seeds = static_cast<int>(runs.size());
    const int panels = static_cast<int>(Panels().size());
    // Must stay at or above what the painter uses, because drawing outside the picture is clipped.
    // For 3 seeds, 5 targets and 6 charts this reserves 2436 pixels, while the sections take 216,
    // 260 and six times 300, or 2276. A section that grows in height needs its allowance here
    // raised.
    const int tallest = 200 + 22 * seeds + 200 + 22 * static_cast<int>(targets.size()) +
                        panels * (100 + std::max(210, 22 * (seeds + 3)));
    Canvas canvas(kWidth, tallest, kWhite);
    // The result is not checked: without fonts the lines, swatches and rings are still drawn, only
    // the text is absent.
    canvas.LoadFonts(fonts.regular, fonts.bold);
    ReportPainter painter(canvas, runs);
    int y = painter.DrawHeader(levelsAsked, profile);
    y = painter.DrawDifficulty(y, difficulty, targets);
    for (const PanelSpec& spec : Panels())
        y = painter.DrawPanel(y, spec);
    // A copy, since the canvas gives out only a const reference and the height is about to change.
    Engine::Image picture = canvas.Picture();
    picture.height = std::clamp(y, 1, tallest);
    // Each pixel takes four values and the width is unchanged, so shortening the buffer drops just
    // the rows below y.
    picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height * 4);
    return picture;
}

}  // namespace Economy
