#include "plot/bank_plot.h"

#include <algorithm>
#include <cmath>

namespace qvx_toolkit {

PlotScene bankPlot(const std::string &title, const DevPara &p) {
    PlotScene s;
    s.height = 860;
    s.items.push_back(rect(0, 0, s.width, s.height, {1, 1, 1}));
    s.items.push_back(text(70, 26, title, 15));
    const int n = std::clamp(p.WaveNum, 0, QVX_BANK_SIZE);
    double tMax = 1, yMax = 0;
    for (int c = 0; c < QVX_WAVE_CLASSES; ++c) {
        for (int i = 0; i < n; ++i) {
            double len = std::clamp<double>(p.awaveLen[c][i], 0, QVX_BANK_WAVE_LEN);
            tMax = std::max(tMax, len / 24.0);
            for (int k = 0; k < static_cast<int>(len); ++k)
                yMax = std::max(yMax, static_cast<double>(std::fabs(p.awaveBank[c][i][k])));
        }
    }
    if (!(yMax > 0)) yMax = 1;
    const double panel = (s.height - 60) / QVX_WAVE_CLASSES;
    for (int c = 0; c < QVX_WAVE_CLASSES; ++c) {
        Frame f{70,   50 + c * panel + 14, s.width - 230, panel - 60, 0,
                tMax, -yMax * 1.05,        yMax * 1.05};
        axes(s, f, "time (ms)", "class " + std::to_string(c) + " displacement (mm)",
             niceStep(2 * yMax, 4));
        for (int i = 0; i < n; ++i) {
            double hue = n > 1 ? static_cast<double>(i) / (n - 1) : 0;
            Rgba color{0.1 + 0.8 * hue, 0.3, 0.9 - 0.8 * hue};
            std::vector<double> xy;
            int len = static_cast<int>(std::clamp<double>(p.awaveLen[c][i], 0, QVX_BANK_WAVE_LEN));
            for (int k = 0; k < len; ++k)
                xy.insert(xy.end(), {f.px(k / 24.0), f.py(p.awaveBank[c][i][k])});
            if (!xy.empty()) s.items.push_back(line(xy, color, 1.0));
            if (c == 0) {
                s.items.push_back(rect(s.width - 150, 60 + i * 18, 12, 10, color));
                s.items.push_back(
                    text(s.width - 134, 69 + i * 18, shortNumber(p.awaveFreq[i]) + " Hz", 11));
            }
        }
    }
    return s;
}

}  // namespace qvx_toolkit
