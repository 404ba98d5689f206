#include "simulation.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>

#include "library_lock.h"
#include "numpy_arrays.h"
#include "toolkit/output/simulation_json.h"
#include "toolkit/output/simulation_report.h"
#include "toolkit/session/clip_simulation.h"
#include "rendering.h"
#include "sim/simulation.h"

namespace py = pybind11;

namespace qvx_python {

namespace {

struct Simulation {
    double rate = 0;
    double deviceMassG = 0;
    std::string model;  // the device and model, as the tool states them
    std::size_t driveSamples = 0;
    py::dict traces;  // name -> float32 array
    py::dict summary;  // as the tool's JSON "summary"
    py::list events;   // as the tool's JSON "events" (a bare drive's without their type)
};

// The figures as the tool's JSON gives them, key for key: one name per
// figure across the tool, check() and simulate(), times in ms, None where
// the figure has no finite value.
py::object fromJson(const qvx_toolkit::json &j) {
    return py::module_::import("json").attr("loads")(j.dump());
}

// `events` as the tool's JSON gives them; a bare drive's are numbered in
// their order, without their type.
Simulation wrap(qvx_sim::Simulation &&s, const qvx_toolkit::json &events) {
    Simulation out;
    qvx_sim::Trace &t = s.trace;
    out.rate = t.rate;
    out.deviceMassG = t.deviceMassKg * 1000.0;
    out.model = qvx_toolkit::simulationAssumptions(t.deviceMassKg);
    out.driveSamples = t.driveSamples;
    out.traces["voltage_v"] = adoptVector(std::move(t.voltageV));
    out.traces["current_a"] = adoptVector(std::move(t.currentA));
    out.traces["force_n"] = adoptVector(std::move(t.forceN));
    out.traces["displacement_mm"] = adoptVector(std::move(t.displacementMm));
    out.traces["velocity_m_per_s"] = adoptVector(std::move(t.velocityMPerS));
    out.traces["acceleration_m_per_s2"] = adoptVector(std::move(t.accelerationMPerS2));
    out.traces["device_acceleration_g"] = adoptVector(std::move(t.deviceAccelerationG));
    out.traces["power_w"] = adoptVector(std::move(t.powerW));
    out.summary = fromJson(qvx_toolkit::clipSummaryJson(s.summary)).cast<py::dict>();
    out.events = fromJson(events).cast<py::list>();
    return out;
}

// As the tool: the mass in grams, the limit given here or else the motor's
// (its JSON's displacementLimitMm), each checked under the argument's name.
qvx_sim::SimulationOptions optionsFor(const Motor &motor, double deviceMassG, bool settle,
                                      std::optional<double> displacementLimitMm) {
    qvx_sim::SimulationOptions options;
    options.deviceMassKg = qvx_toolkit::deviceMassFromGrams(deviceMassG, "device_mass_g");
    options.settle = settle;
    options.displacementLimitMm =
        displacementLimitMm
            ? qvx_toolkit::checkedDisplacementLimit(*displacementLimitMm, "displacement_limit_mm")
            : motor.displacementLimitMm;
    return options;
}

Simulation simulateDrive(std::vector<float> drive, double rate, const Motor &motor,
                         double deviceMassG, bool settle, std::vector<std::size_t> starts,
                         std::optional<double> displacementLimitMm) {
    const qvx_sim::SimulationOptions options = optionsFor(motor, deviceMassG, settle, displacementLimitMm);
    // FFTW's planner is process-wide state too.
    qvx_sim::Simulation s =
        withEngine([&] { return qvx_sim::simulate(drive, rate, motor.record, options, starts); });
    qvx_toolkit::json events = qvx_toolkit::json::array();
    for (std::size_t i = 0; i < s.events.size(); ++i) {
        qvx_toolkit::json e = {{"index", i}};
        e.update(qvx_toolkit::eventFiguresJson(s.events[i]));
        events.push_back(std::move(e));
    }
    return wrap(std::move(s), events);
}

Simulation simulateRender(const Render &r, double deviceMassG, bool settle,
                          std::optional<double> displacementLimitMm) {
    std::vector<float> drive(r.samples.data(), r.samples.data() + r.samples.size());
    if (r.clip && r.profile) {
        // A clip's events overlap: each is measured on its own contribution,
        // numbered as its file lists it, as the tool's render --simulate and
        // check measure it.
        const qvx_sim::SimulationOptions options =
            optionsFor(r.motor, deviceMassG, settle, displacementLimitMm);
        qvx_toolkit::RenderResult full;
        full.samples = std::move(drive);
        full.log = r.log;
        full.walk = r.walk;
        const std::string motorName = r.motor.file.empty() ? "motor" : r.motor.file;
        qvx_toolkit::ClipSimulation s = withEngine([&] {
            return qvx_toolkit::simulateRenderedEvents(
                r.clip->clip, full, *r.profile, r.motor.record, motorName, options.deviceMassKg,
                options.displacementLimitMm, true, options.settle);
        });
        const qvx_toolkit::json events = qvx_toolkit::simulationEventsJson(r.clip->clip, s.simulation);
        return wrap(std::move(s.simulation), events);
    }
    // Only the events that added to the output have windows of their own.
    std::vector<std::size_t> starts(
        r.eventStarts.begin(),
        r.eventStarts.begin() +
            std::min<std::size_t>(r.eventStarts.size(),
                                  static_cast<std::size_t>(std::max(r.walk.eventsRendered, 0))));
    return simulateDrive(std::move(drive), r.rate, r.motor, deviceMassG, settle, std::move(starts),
                         displacementLimitMm);
}

// Both arrays arrive as plain handles, so pybind11 converts nothing and requireArray() gets the
// caller's own object, with the argument's Python name and the expected shape.
Simulation simulateArray(py::handle samples, double rate, const Motor &motor, double deviceMassG,
                         bool settle, py::handle eventStarts,
                         std::optional<double> displacementLimitMm) {
    auto a = requireArray<float>(samples, "drive", {kAnyLength});
    std::vector<float> drive(a.data(), a.data() + a.size());
    // Stays empty when event_starts is None.
    std::vector<std::size_t> starts;
    if (!eventStarts.is_none()) {
        auto s = requireArray<uint64_t>(eventStarts, "event_starts", {kAnyLength});
        starts.assign(s.data(), s.data() + s.size());
    }
    return simulateDrive(std::move(drive), rate, motor, deviceMassG, settle,
                         std::move(starts), displacementLimitMm);
}

}  // namespace

void bindSimulation(py::module_ &m) {
    // No constructor is bound, so Python code gets a Simulation only from simulate().
    py::class_<Simulation> c(
        m, "Simulation",
        R"(The actuator run forwards on a drive signal, and what a lab would measure.

Traces are float32 arrays, one entry per sample at ``rate`` Hz from the first
drive sample (past ``drive_samples`` the coil is held at 0 V while the
motion rings down): ``displacement_mm``, ``velocity_m_per_s`` and
``acceleration_m_per_s2`` of the moving mass relative to the device,
``device_acceleration_g``, ``voltage_v``, ``current_a``, ``force_n`` and
``power_w``. ``summary`` holds the whole-clip figures and ``events`` one
dict per rendered event, each with the keys of the tool's
``render --simulate --json`` (times in ms, None for a figure with no finite
value): ``startMs``, ``windowEndMs``, ``peakDeviceAccelerationGs``,
``riseTimeMs``, ``peakDurationMs``, ``ringDownMs``, ``ringingRatioDb``,
``stillRingingAtWindowEnd``, ... and under ``figures`` the assessment's:
``sensationLevelDb`` (SL), ``primaryToResidualDb`` (PRR),
``figureOfMeritDbPerMs`` (FOMS), ``dominantFrequencyHz``, ...)");
    c.def_readonly("rate", &Simulation::rate, "Sample rate of the traces, Hz.");
    c.def_readonly("device_mass_g", &Simulation::deviceMassG, "Mass of the device, g.");
    c.def_readonly("model", &Simulation::model,
                   "What was simulated, as the tool says it: \"simulated on a 180 g device: ...\".");
    c.def_readonly("drive_samples", &Simulation::driveSamples,
                   "The drive's own length; later samples are the settling tail.");
    c.def_readonly("traces", &Simulation::traces, "Every trace by name.");
    c.def_readonly("summary", &Simulation::summary, "Whole-clip figures.");
    c.def_readonly("events", &Simulation::events,
                   "Per-event metrics: for a render, in the file's order and numbered as the file "
                   "lists them, each measured on its own contribution; for a bare drive, from each "
                   "event start to the next.");
    const struct {
        const char *name, *doc;
    } traces[] = {
        {"voltage_v", "Coil voltage, V: the drive times Umax (float32 view of the trace)."},
        {"current_a", "Coil current, A."},
        {"force_n", "Force on the moving mass from the coil, N."},
        {"displacement_mm", "Displacement of the moving mass relative to the device, mm."},
        {"velocity_m_per_s", "Velocity of the moving mass relative to the device, m/s."},
        {"acceleration_m_per_s2", "Acceleration of the moving mass relative to the device, m/s^2."},
        {"device_acceleration_g", "Acceleration of the device the actuator is mounted in, g."},
        {"power_w", "Electrical power into the coil, W (voltage times current)."},
    };
    for (const auto &t : traces) {
        const std::string key = t.name;
        c.def_property_readonly(
            t.name, [key](const Simulation &s) { return s.traces[key.c_str()]; }, t.doc);
    }
    c.def("__repr__", [](const Simulation &s) {
        const py::object peak = s.summary["peakDeviceAccelerationGs"];
        char text[200];
        std::snprintf(text, sizeof text,
                      "<Simulation: %zu samples at %g Hz (%zu of drive), %g g device, %zu events, "
                      "peak %.4g g>",
                      static_cast<std::size_t>(py::len(s.traces["voltage_v"])), s.rate, s.driveSamples,
                      s.deviceMassG, static_cast<std::size_t>(py::len(s.events)),
                      peak.is_none() ? std::nan("") : peak.cast<double>());
        return std::string(text);
    });
    c.def_property_readonly(
        "time_s",
        [](const Simulation &s) {
            const auto n = py::len(s.traces["voltage_v"]);
            return py::module_::import("numpy").attr("arange")(n) / py::float_(s.rate);
        },
        "Time of every trace sample, s (float64).");

    // The device a clip plays in, as check judges it: a typical phone.
    const double phoneMassG = qvx_sim::kTypicalPhoneMassKg * 1000.0;
    m.def("simulate", &simulateRender, py::arg("render"),
          py::arg("device_mass_g") = phoneMassG, py::arg("settle") = true,
          py::arg("displacement_limit_mm") = py::none(),
          R"(Runs the rendered drive through a forward model of the render's motor.

``device_mass_g`` (grams, as the tool's --device-mass) is the mass the
actuator is mounted in, by default 180 g, a typical phone's (as check and the
tool; 100 for the datasheet's test jig), at most 10 kg; ``model`` states it; with
``settle`` the trace goes on past the drive until the ring-down has fallen
by 60 dB (at most 2 s). ``displacement_limit_mm`` is the motor's excursion
limit from its datasheet, by default the motor's ``displacementLimitMm``
(from its JSON file): the summary gives the peak displacement's share of it
(None when neither is given; the motor record's X_limit caps the transient
drive in volts and is no excursion). Metrics are given for every event that
was rendered, each measured on its own contribution (events overlap: a click
on a buzz is measured as what it adds), in the file's order and numbered as
the file lists them, as the tool's ``render --simulate --json`` gives them. ValueError for a motor the model cannot run, a device mass
out of range or a displacement limit that is not positive.)");
    m.def("simulate", &simulateArray, py::arg("drive"), py::arg("rate"), py::arg("motor"),
          py::arg("device_mass_g") = phoneMassG, py::arg("settle") = true,
          py::arg("event_starts") = py::none(), py::arg("displacement_limit_mm") = py::none(),
          R"(The same for any drive: float32 samples (fractions of Umax) at ``rate`` Hz, with
optional event starts (uint64 sample indices) to measure.)");
}

}  // namespace qvx_python
