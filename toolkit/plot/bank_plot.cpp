#include "toolkit/plot/bank_plot.h"

#include <algorithm>
#include <cmath>

namespace qvx_toolkit {

namespace {}  // namespace

PlotScene bankPlot(const std::string &title, const DevPara &p, const PlotView &view) {
    PlotScene s;
    s.width = view.width > 0 ? view.width : 1200;
    s.height = view.height > 0 ? view.height : 900;
    s.items.push_back(rect(0, 0, s.width, s.height, {1, 1, 1}));
    const double textWidth = s.width - 80;
    double y = wrappedText(s, 70, 26, title, 15, textWidth, 19);
    // The class a transient plays follows its duration, except in bank mode.
    const bool bankMode = (p.flags & 1) != 0;
    y = wrappedText(s, 70, y,
                    std::string("stored displacement waves at 24000 Hz, as the renderer reads "
                                "them: relative values (no unit), scaled to each transient's "
                                "drive when it plays; one colour per bank entry, by its native "
                                "frequency; ") +
                        (bankMode ? "bank mode: every transient plays class 1"
                                  : "a transient of 3 ms plays class 3, of 4 ms class 2, of 6 ms "
                                    "class 1, of any other duration (0 ms among them) class 0"),
                    11, textWidth, 15);
    // The count comes from the profile, so it is held to the array size before it bounds the loops
    // below. With 0 entries the panels are drawn empty.
    const int n = std::clamp(p.WaveNum, 0, QVX_BANK_SIZE);
    double tMax = 1, yMax = 0;
    for (int c = 0; c < QVX_WAVE_CLASSES; ++c) {
        for (int i = 0; i < n; ++i) {
            // The stored length is limited in the same way, to keep k inside the wave. At 24
            // samples per millisecond, 480 samples last 20 ms.
            double len = std::clamp<double>(p.awaveLen[c][i], 0, QVX_BANK_WAVE_LEN);
            tMax = std::max(tMax, len / 24.0);
            for (int k = 0; k < static_cast<int>(len); ++k)
                yMax = std::max(yMax, static_cast<double>(std::fabs(p.awaveBank[c][i][k])));
        }
    }
    // A bank holding only zeros would give an axis of no height, so it gets a scale of 1.
    if (!(yMax > 0)) yMax = 1;
    const auto [fromMs, toMs] = shownRangeMs(view, tMax);

    // The entries' key, at the right of the first panel.
    const Rgba kEntryInk = kInk;
    const auto colorOf = [n](int i) {
        // Runs from blue for the first entry to red for the last; with five entries, entry 2 has
        // hue 0.5. A single entry takes 0, which avoids dividing by n - 1 = 0.
        const double hue = n > 1 ? static_cast<double>(i) / (n - 1) : 0;
        return Rgba{0.1 + 0.8 * hue, 0.3, 0.9 - 0.8 * hue};
    };
    const double top = y + 10;
    // The page grows where a smaller one would squeeze the panels flat.
    s.height = std::max(s.height, top + 10 + QVX_WAVE_CLASSES * 120.0);
    s.items.front().xy[3] = s.height;  // the background
    // Computed after the page has grown, which leaves at least 120 per panel and so at least 50
    // for the frame once 70 is taken for title and labels.
    const double panel = (s.height - top - 10) / QVX_WAVE_CLASSES;
    for (int c = 0; c < QVX_WAVE_CLASSES; ++c) {
        // The frame ends 160 short of the page's right edge, and the key starts at 150, so a wider
        // frame would run under the key.
        Frame f{70,   top + c * panel + 24, s.width - 230, panel - 70, fromMs,
                toMs, -yMax * 1.05,         yMax * 1.05};
        axes(s, f, "time (ms)", "class " + std::to_string(c) + ": relative displacement",
             tickStep(2 * yMax * 1.05, f.height, 4));
        // Only samples inside the shown range are drawn: from 1.01 ms the first is 25 (24.24
        // rounded up), and up to 2 ms the last is 48, as the end index 49 is exclusive.
        const int first = static_cast<int>(std::ceil(fromMs * 24.0));
        for (int i = 0; i < n; ++i) {
            std::vector<double> xy;
            int len = static_cast<int>(std::clamp<double>(p.awaveLen[c][i], 0, QVX_BANK_WAVE_LEN));
            const int last = std::min(len, static_cast<int>(std::floor(toMs * 24.0)) + 1);
            for (int k = std::max(first, 0); k < last; ++k)
                xy.insert(xy.end(), {f.px(k / 24.0), f.py(p.awaveBank[c][i][k])});
            // An entry with no samples in the shown range adds no line but keeps its row in the
            // key.
            if (!xy.empty()) s.items.push_back(line(xy, colorOf(i), 1.0));
        }
    }
    const double kx = s.width - 150, ky = top + 24;
    s.items.push_back(text(kx, ky - 4, "entry: frequency", 11, -1, kEntryInk));
    for (int i = 0; i < n; ++i) {
        s.items.push_back(rect(kx, ky + 6 + i * 18, 12, 10, colorOf(i)));
        s.items.push_back(text(kx + 16, ky + 15 + i * 18,
                               std::to_string(i) + ": " + shortNumber(p.awaveFreq[i]) + " Hz", 11));
    }
    return s;
}

}  // namespace qvx_toolkit
