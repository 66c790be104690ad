// A sweep's summary shown: the table with a column per difficulty, the
// JSON object, the stacked bar chart; and merge, which adds up the JSON
// summaries of sweeps over disjoint seeds.
#include <algorithm>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>

#include "Commands.h"

namespace scrhost {

namespace {

// Presents a sweep's summary as a text table, a JSON object or an SVG chart, and merges saved JSON
// summaries. Report is the common exit: it prints JSON or PrintSummary's table to stdout,
// optionally writes RenderSweepSvg's chart to a file, and returns EXIT_CRASH when the summary
// counts any crash. Merge parses each file with SweepSummary::FromJson, starts from the first and
// folds in the rest with SweepSummary::Merge before calling Report. kEnds fixes the order of the
// end rows in the table.
constexpr host::BattleEnd kEnds[] = {host::BattleEnd::Win, host::BattleEnd::Loss, host::BattleEnd::Left,
                                     host::BattleEnd::NotEnded};

// Fixed-point with the given digits, e.g. Fixed(62.345, 1) gives "62.3".
std::string Fixed(double v, int digits) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(digits) << v;
    return s.str();
}

// "62.3% (56.7-67.6)": the share and its 95% interval, in percent.
std::string RateText(const host::Rate& r) {
    // share, low and high are fractions from 0 to 1, scaled here to percent.
    return Fixed(100.0 * r.share, 1) + "% (" + Fixed(100.0 * r.low, 1) + "-" + Fixed(100.0 * r.high, 1) + ")";
}

// True when every difficulty has the same seed ranges as the first. With no difficulties, all_of
// is true without the lambda ever evaluating front().
bool SameSeeds(const host::SweepSummary& s) {
    return std::all_of(s.difficulties.begin(), s.difficulties.end(),
                       [&](const host::DifficultySweep& d) { return d.seeds == s.difficulties.front().seeds; });
}

}  // namespace

// Each range is written as "first..last" and ranges are joined by ", ", e.g. {(1,100),(201,300)}
// gives "1..100, 201..300"; no ranges give "none".
std::string SeedText(const host::SeedRanges& seeds) {
    std::string text;
    for (const auto& [first, last] : seeds) {
        if (!text.empty()) text += ", ";
        text += std::to_string(first) + ".." + std::to_string(last);
    }
    return text.empty() ? "none" : text;
}

void PrintSummary(std::ostream& out, const host::SweepSummary& summary) {
    const auto& ds = summary.difficulties;
    out << "Sweep of " << summary.plugin << ": ";
    // Shared seeds are named once in the header; otherwise each column gets its own seeds row
    // below.
    if (!ds.empty() && SameSeeds(summary)) {
        out << "seeds " << SeedText(ds.front().seeds) << " at each difficulty";
    } else {
        out << "seeds by difficulty below";
    }
    out << ", player team " << summary.playerTeam << ", time limit " << summary.maxTime << " s\n\n";

    // The label column is 26 wide after a two-space indent, and each difficulty column is 22 wide
    // and right-aligned.
    constexpr int kLabel = 26, kColumn = 22;
    std::ostringstream head;
    head << std::left << std::setw(kLabel + 2) << "";
    for (const auto& d : ds) head << std::right << std::setw(kColumn) << ("difficulty " + std::to_string(d.difficulty));
    out << head.str() << "\n";
    // Prints one label, then value(d) for each difficulty in order; value is any callable that
    // returns the cell text.
    const auto row = [&](const std::string& label, auto value) {
        std::ostringstream line;
        line << "  " << std::left << std::setw(kLabel) << label;
        for (const auto& d : ds) line << std::right << std::setw(kColumn) << value(d);
        out << line.str() << "\n";
    };
    using D = host::DifficultySweep;
    if (!SameSeeds(summary)) row("seeds", [](const D& d) { return SeedText(d.seeds); });
    row("battles", [](const D& d) { return std::to_string(d.battles); });
    for (const host::BattleEnd e : kEnds) {
        row(host::BattleEndName(e), [e](const D& d) { return RateText(d.EndRate(e)); });
    }
    out << "  outcome level\n";
    // levels has six slots: outcome levels 0 to 4, and index 5 for battles that were not rated.
    for (std::size_t level = 0; level < 6; ++level) {
        row(level < 5 ? "  " + std::to_string(level) : std::string("  not rated"),
            [level](const D& d) { return std::to_string(d.levels[level]); });
    }
    out << "  result flags\n";
    // A flag row is printed only for bits counted at some difficulty. Its label is the first name
    // of that single bit, e.g. bit 3 is labelled by ResultFlagNames(8).front().
    for (int bit = 0; bit < 32; ++bit) {
        const auto b = static_cast<std::size_t>(bit);
        if (std::none_of(ds.begin(), ds.end(), [b](const D& d) { return d.flags[b] > 0; })) continue;
        row("  " + host::ResultFlagNames(static_cast<int>(1u << bit)).front(),
            [b](const D& d) { return std::to_string(d.flags[b]); });
    }
    row("  no result", [](const D& d) { return std::to_string(d.noResult); });
    row("player disengaged by host", [](const D& d) { return std::to_string(d.disengaged); });
    row("mean prestige", [](const D& d) { return Fixed(d.MeanPrestige(), 1); });
    row("length median (s)", [](const D& d) { return std::to_string(d.LengthPercentile(0.5)); });
    row("length 90th percentile (s)", [](const D& d) { return std::to_string(d.LengthPercentile(0.9)); });
    row("crashes", [](const D& d) { return std::to_string(d.crashes); });
    row("  of them hung", [](const D& d) { return std::to_string(d.hung); });
    row("  of them forbidden calls", [](const D& d) { return std::to_string(d.forbidden); });

    for (const auto& d : ds) {
        if (d.crashes == 0) continue;
        out << "\nCRASHES at difficulty " << d.difficulty << ": " << d.crashes << " (first: " << d.firstCrash
            << "), seeds:";
        for (const auto s : d.crashSeeds) out << " " << s;
        // crashSeeds may list fewer seeds than there were crashes; the rest is counted, e.g. 12
        // crashes with 10 seeds listed ends with "... and 2 more".
        if (d.crashes > static_cast<long>(d.crashSeeds.size())) {
            out << " ... and " << d.crashes - static_cast<long>(d.crashSeeds.size()) << " more";
        }
        out << "\n";
    }
}

std::string RenderSweepSvg(const host::SweepSummary& summary) {
    struct Part {
        const char* name;
        const char* colour;
    };
    constexpr Part kParts[] = {{"win", "#2a9d3a"}, {"loss", "#d62728"}, {"left", "#e07b00"},
                               {"not ended", "#9e9e9e"}, {"crashed", "#000000"}};
    // Each difficulty gets a 90-pixel bar in a 140-pixel slot, after a 60-pixel left margin, over
    // a 300-pixel plot, with 150 pixels for the legend.
    constexpr int kBar = 90, kGap = 50, kLeft = 60, kTop = 50, kHeight = 300, kLegend = 150;
    const auto& ds = summary.difficulties;
    // count is at least 1, so an empty summary still gets a plot area. With 3 difficulties the
    // width is 60 + 3*140 + 150 = 630.
    const int count = std::max<int>(1, static_cast<int>(ds.size()));
    const int width = kLeft + count * (kBar + kGap) + kLegend;
    const int height = kTop + kHeight + 60;

    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
      << "\" viewBox=\"0 0 " << width << " " << height << "\" font-family=\"sans-serif\">\n"
      << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
      << "<text x=\"" << kLeft << "\" y=\"24\" font-size=\"15\" font-weight=\"bold\">"
      << XmlText(summary.plugin) << ": how the battles ended, by difficulty</text>\n";
    // The axis: 0 to 100 percent.
    for (int pct = 0; pct <= 100; pct += 25) {
        // Maps a percentage to a y value with y growing downward: 25% gives 50 + 300 - 75 = 275.
        const int y = kTop + kHeight - pct * kHeight / 100;
        o << "<line x1=\"" << kLeft - 5 << "\" y1=\"" << y << "\" x2=\"" << kLeft + count * (kBar + kGap) << "\" y2=\""
          << y << "\" stroke=\"#ddd\"/>\n"
          << "<text x=\"" << kLeft - 8 << "\" y=\"" << y + 4 << "\" font-size=\"11\" text-anchor=\"end\">" << pct
          << "%</text>\n";
    }
    for (int i = 0; i < static_cast<int>(ds.size()); ++i) {
        const host::DifficultySweep& d = ds[static_cast<std::size_t>(i)];
        // The total includes crashes, so the five parts, in kParts order matching counts, stack to
        // the full height.
        const long all = d.battles + d.crashes;
        const long counts[] = {d.Ends(host::BattleEnd::Win), d.Ends(host::BattleEnd::Loss),
                               d.Ends(host::BattleEnd::Left), d.Ends(host::BattleEnd::NotEnded), d.crashes};
        // The bar is centred in its slot: difficulty index 1 starts at 60 + 25 + 140 = 225.
        const int x = kLeft + kGap / 2 + i * (kBar + kGap);
        double bottom = kTop + kHeight;
        for (std::size_t p = 0; p < std::size(kParts); ++p) {
            // Zero parts are skipped, and so is a difficulty with no battles, which would
            // otherwise divide by zero.
            if (counts[p] == 0 || all == 0) continue;
            const double share = static_cast<double>(counts[p]) / static_cast<double>(all);
            const double h = share * kHeight;
            // Segments stack upward from the axis, so each one's top is the previous bottom minus
            // its height.
            bottom -= h;
            o << "<rect x=\"" << x << "\" y=\"" << Fixed(bottom, 2) << "\" width=\"" << kBar << "\" height=\""
              << Fixed(h, 2) << "\" fill=\"" << kParts[p].colour << "\" data-difficulty=\"" << d.difficulty
              << "\" data-outcome=\"" << kParts[p].name << "\" data-battles=\"" << counts[p] << "\"><title>"
              << "difficulty " << d.difficulty << ", " << kParts[p].name << ": " << counts[p] << " of " << all
              << " (" << Fixed(100.0 * share, 1) << "%)</title></rect>\n";
            // A percentage is printed inside a segment only when it is at least 14 pixels tall,
            // i.e. a share of about 4.7% of 300 pixels or more.
            if (h >= 14) {
                o << "<text x=\"" << x + kBar / 2 << "\" y=\"" << Fixed(bottom + h / 2 + 4, 2)
                  << "\" font-size=\"11\" text-anchor=\"middle\" fill=\"white\">" << Fixed(100.0 * share, 1)
                  << "%</text>\n";
            }
        }
        o << "<text x=\"" << x + kBar / 2 << "\" y=\"" << kTop + kHeight + 18
          << "\" font-size=\"12\" text-anchor=\"middle\">difficulty " << d.difficulty << "</text>\n"
          << "<text x=\"" << x + kBar / 2 << "\" y=\"" << kTop + kHeight + 34
          << "\" font-size=\"11\" text-anchor=\"middle\" fill=\"#444\">" << all << " battles</text>\n";
    }
    // The legend starts 10 pixels right of the last slot.
    const int lx = kLeft + count * (kBar + kGap) + 10;
    for (std::size_t p = 0; p < std::size(kParts); ++p) {
        const int y = kTop + static_cast<int>(p) * 20;
        o << "<rect x=\"" << lx << "\" y=\"" << y << "\" width=\"12\" height=\"12\" fill=\"" << kParts[p].colour
          << "\"/>\n<text x=\"" << lx + 18 << "\" y=\"" << y + 10 << "\" font-size=\"12\">" << kParts[p].name
          << "</text>\n";
    }
    o << "</svg>\n";
    return o.str();
}

int Report(const host::SweepSummary& summary, const ReportRequest& request) {
    if (request.json) {
        std::cout << summary.ToJson().dump() << "\n";
    } else {
        PrintSummary(std::cout, summary);
    }
    if (request.svg) {
        // A failed SVG write returns through Fail before the crash check; in JSON mode the "SVG
        // written" note is left out so stdout stays pure JSON.
        if (const std::string fault = WriteFile(*request.svg, RenderSweepSvg(summary)); !fault.empty()) {
            return Fail("cannot write the SVG to '" + *request.svg + "': " + fault);
        }
        if (!request.json) std::cout << "\nSVG written to " << *request.svg << "\n";
    }
    return summary.Crashes() > 0 ? EXIT_CRASH : EXIT_OK;
}

// An empty list reports a default summary. A parse error or an invalid_argument from any file is
// reported with that file's name and stops the merge.
int Merge(const std::vector<std::string>& files, const ReportRequest& request) {
    host::SweepSummary merged;
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::ifstream in(files[i]);
        if (!in) return Fail("cannot read '" + files[i] + "'");
        try {
            const host::SweepSummary one = host::SweepSummary::FromJson(nlohmann::json::parse(in));
            if (i == 0) {
                // The first file seeds the merged summary, so an interrupted first summary is
                // refused here.
                if (one.interrupted) throw std::invalid_argument("an interrupted sweep's summary cannot be merged");
                merged = one;
            } else {
                merged.Merge(one);
            }
        } catch (const nlohmann::json::exception& e) {
            return Fail(files[i] + ": not JSON: " + e.what());
        } catch (const std::invalid_argument& e) {
            return Fail(files[i] + ": " + e.what());
        }
    }
    return Report(merged, request);
}

}  // namespace scrhost
