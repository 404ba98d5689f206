#include "plot/frequency_map_plot.h"

#include <algorithm>
#include <cmath>

#include "output/simulation_report.h"

namespace qvx_toolkit {

namespace {

const Rgba kLibrary{0.05, 0.25, 0.65};
const Rgba kMotor{0.8, 0.4, 0.1};

}  // namespace

PlotScene frequencyMapPlot(const std::string &title,
                           const std::vector<qvx_sim::FrequencyMapPoint> &map,
                           double deviceMassKg) {
    PlotScene s;
    s.items.push_back(rect(0, 0, s.width, s.height, {1, 1, 1}));
    double lo = map.empty() ? 0 : map.front().frequencyHz,
           hi = map.empty() ? 1 : map.back().frequencyHz;
    if (hi <= lo) hi = lo + 1;
    double peak = 0;
    for (const auto &p : map) peak = std::max({peak, p.maxOutputAccelerationG, p.motorAtUmaxG});
    const double yStep = niceStep(std::max(peak, 1e-3), 5);
    const double yMax = std::max(yStep, std::ceil(peak * 1.05 / yStep) * yStep);
    Frame f{80, 84, s.width - 150, s.height - 154, lo, hi, 0, yMax};
    axes(s, f, "frequency (Hz)", "peak device acceleration (g)", yStep);

    auto curve = [&](double qvx_sim::FrequencyMapPoint::*field, Rgba color) {
        std::vector<double> xy;
        for (const auto &p : map) {
            xy.push_back(f.px(p.frequencyHz));
            xy.push_back(f.py(p.*field));
            s.items.push_back(rect(f.px(p.frequencyHz) - 2, f.py(p.*field) - 2, 4, 4, color));
        }
        s.items.push_back(line(xy, color, 1.5));
    };
    curve(&qvx_sim::FrequencyMapPoint::motorAtUmaxG, kMotor);
    curve(&qvx_sim::FrequencyMapPoint::maxOutputAccelerationG, kLibrary);

    s.items.push_back(text(f.left, 24, title, 15, -1));
    s.items.push_back(text(f.left, 44, simulationAssumptions(deviceMassKg), 11, -1));
    const double lx = f.left + f.width;
    s.items.push_back(rect(lx - 380, 54, 12, 10, kLibrary));
    s.items.push_back(text(lx - 364, 63, "full-intensity continuous event", 11));
    s.items.push_back(rect(lx - 170, 54, 12, 10, kMotor));
    s.items.push_back(text(lx - 154, 63, "sine at Umax", 11));
    return s;
}

}  // namespace qvx_toolkit
