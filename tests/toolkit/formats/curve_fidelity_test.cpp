// Every curve of every real clip the project carries (the samples from
// public authoring tools and the examples), converted to whole milliseconds
// and sampled every millisecond, stays within what the file's own curve
// changes in the millisecond either side: no step flattened into its later
// value, no peak lost to a neighbouring point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "toolkit/clip/json_input.h"
#include "toolkit/clip_files/clip_files.h"
#include "toolkit/formats/curve_split.h"

namespace qvx_toolkit {
namespace {

namespace fs = std::filesystem;

// The file's curve at `t`, and every value it takes over [lo, hi].
double sourceAt(const SourceCurve &c, double t) {
    for (std::size_t i = 0; i + 1 < c.size(); ++i) {
        if (c[i].time <= t && t <= c[i + 1].time && c[i + 1].time > c[i].time) {
            return c[i].value + (c[i + 1].value - c[i].value) * (t - c[i].time) /
                                    (c[i + 1].time - c[i].time);
        }
    }
    return t <= c.front().time ? c.front().value : c.back().value;
}

std::pair<double, double> sourceRange(const SourceCurve &c, double lo, double hi) {
    double mn = std::min(sourceAt(c, lo), sourceAt(c, hi)), mx = std::max(sourceAt(c, lo), sourceAt(c, hi));
    for (const SourcePoint &p : c) {
        if (p.time >= lo && p.time <= hi) {
            mn = std::min(mn, p.value);
            mx = std::max(mx, p.value);
        }
    }
    return {mn, mx};
}

// The converted curve as the library reads it between its points.
double convertedAt(const Curve &c, int32_t t) {
    for (std::size_t i = 0; i + 1 < c.size(); ++i) {
        if (c[i].time <= t && t <= c[i + 1].time) {
            return c[i].value + static_cast<double>(c[i + 1].value - c[i].value) * (t - c[i].time) /
                                    (c[i + 1].time - c[i].time);
        }
    }
    return c.back().value;
}

std::vector<fs::path> realClips() {
    std::vector<fs::path> clips;
    for (const char *dir : {QVX_SAMPLES_DIR, QVX_EXAMPLES_DIR}) {
        for (const auto &entry : fs::recursive_directory_iterator(dir)) {
            const auto ext = entry.path().extension();
            if (ext == ".ahap" || ext == ".haptic" ||
                (ext == ".json" && entry.path().filename().string().rfind("default_", 0) != 0)) {
                clips.push_back(entry.path());
            }
        }
    }
    std::sort(clips.begin(), clips.end());
    return clips;
}

TEST(CurveFidelity, EveryRealClipsCurvesKeepTheirShapeToTheMillisecond) {
    const auto clips = realClips();
    ASSERT_GE(clips.size(), 10u);
    std::size_t curves = 0;
    for (const fs::path &path : clips) {
        SCOPED_TRACE(path.string());
        ImportReport report;
        importClip(parseJsonText(readFileBytes(path), path), path, report);
        for (const SourceCurve &source : report.sourceCurves) {
            if (source.size() < 2) continue;
            ++curves;
            CurveConversion counts;
            const Curve converted = convertCurve(source, counts);
            ASSERT_GE(converted.size(), 2u);
            // Nothing of either end is lost.
            EXPECT_LE(converted.front().time, std::lround(source.front().time));
            EXPECT_GE(converted.back().time, std::lround(source.back().time));
            for (int32_t i = 1; i < static_cast<int32_t>(converted.size()); ++i) {
                ASSERT_LT(converted[i - 1].time, converted[i].time);
            }
            const auto first = static_cast<int32_t>(std::ceil(source.front().time));
            const auto last = static_cast<int32_t>(std::floor(source.back().time));
            for (int32_t t = std::max(first, converted.front().time);
                 t <= std::min(last, converted.back().time); ++t) {
                const auto [lo, hi] = sourceRange(source, t - 1.0, t + 1.0);
                const double v = convertedAt(converted, t);
                // Values are whole percents: half a percent either way.
                ASSERT_TRUE(v >= lo - 0.5 - 1e-9 && v <= hi + 0.5 + 1e-9)
                    << "at " << t << " ms the converted curve is " << v << " %, the file's moves from "
                    << lo << " to " << hi << " % within 1 ms of it";
            }
        }
    }
    EXPECT_GT(curves, 0u);
}

}  // namespace
}  // namespace qvx_toolkit
