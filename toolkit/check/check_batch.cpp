#include "toolkit/check/check_batch.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>

#include "toolkit/clip/input_error.h"
#include "toolkit/clip_files/clip_files.h"
#ifdef QVX_TOOLKIT_HAVE_ANDROID
#include "toolkit/android/android_clips.h"
#endif

namespace qvx_toolkit {

namespace fs = std::filesystem;

namespace {

// A format read for each device apart (the platform's vibration files,
// whose levels are the device's own) is read once per cell.
bool playsPerDevice(const std::string &path) {
    try {
        return clipFormatOf(readClipText(path)).playsPerDevice;
    } catch (const InputError &) {
        return false;  // the clip's own loader reports the file
    }
}

}  // namespace

NamedDevice namedDevice(const std::string &name, const std::string &profilePath,
                        const std::string &motorPath) {
    return {name, profilePath, motorPath, loadDevice(profilePath, motorPath)};
}

NamedDevice parseDeviceOption(const std::string &value) {
    // The comma is sought after the equals sign, so "a=p,m" splits into a, p and m, and "a=,"
    // leaves both files empty for the built-in ones. Further commas belong to the motor path.
    const std::size_t eq = value.find('='), comma = value.find(',', eq == std::string::npos ? 0 : eq);
    if (eq == std::string::npos || eq == 0 || comma == std::string::npos) {
        throw InputError("--device " + value + ": expected NAME=PROFILE,MOTOR");
    }
    return namedDevice(value.substr(0, eq), value.substr(eq + 1, comma - eq - 1),
                       value.substr(comma + 1));
}

std::size_t BatchResult::failures() const {
    return static_cast<std::size_t>(
        std::count_if(cells.begin(), cells.end(), [](const BatchCell &c) { return !c.checked; }));
}

std::size_t BatchResult::warnings() const {
    std::size_t n = 0;
    // Cells that could not be checked add nothing here; failures() counts them.
    for (const BatchCell &c : cells) n += c.checked ? c.check.warnings.size() : 0;
    return n;
}

BatchResult checkBatch(const std::vector<std::string> &clipPaths,
                       const std::vector<NamedDevice> &devices, const CheckOptions &options,
                       unsigned jobs, const std::function<void(std::size_t, std::size_t)> &progress) {
    BatchResult result;
    result.clips = clipPaths;
    for (const NamedDevice &d : devices) result.devices.push_back(d.name);
    for (std::size_t c = 0; c < clipPaths.size(); ++c) {
        for (std::size_t d = 0; d < devices.size(); ++d) result.cells.push_back({c, d, false, {}, ""});
    }
    // Each clip is read once, by the first cell that needs it.
    std::vector<std::once_flag> loaded(clipPaths.size());
    std::vector<std::optional<Clip>> clips(clipPaths.size());
    std::vector<std::string> loadErrors(clipPaths.size());
    std::vector<std::vector<std::string>> conversionWarnings(clipPaths.size());
    std::vector<bool> perDevice(clipPaths.size());
    for (std::size_t c = 0; c < clipPaths.size(); ++c) perDevice[c] = playsPerDevice(clipPaths[c]);
#ifdef QVX_TOOLKIT_HAVE_ANDROID
    // Measured here, one device after another, before any worker renders:
    // measuring renders through the library and runs the simulator, which
    // take no lock of their own.
    std::vector<std::optional<qvx_android::Vibrator>> vibrators(devices.size());
    std::vector<std::string> vibratorErrors(devices.size());
    if (std::find(perDevice.begin(), perDevice.end(), true) != perDevice.end()) {
        for (std::size_t d = 0; d < devices.size(); ++d) {
            try {
                vibrators[d] = vibratorFor(*devices[d].device.profile, devices[d].device.motor,
                                           kDefaultRate);
            } catch (const InputError &e) {
                vibratorErrors[d] = e.what();
            }
        }
    }
#endif

    std::atomic<std::size_t> next{0};
    std::mutex progressMutex;
    std::size_t done = 0;
    const auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < result.cells.size();) {
            BatchCell &cell = result.cells[i];
#ifdef QVX_TOOLKIT_HAVE_ANDROID
            if (perDevice[cell.clip]) {
                std::optional<Clip> own;  // read for this cell's device
                std::vector<std::string> ownWarnings;
                try {
                    if (!vibrators[cell.device]) throw InputError(vibratorErrors[cell.device]);
                    ImportReport report;
                    ClipOptions clipOptions;
                    clipOptions.keepOrder = options.keepOrder;
                    const ClipDevice device{
                        [&](int32_t) { return *vibrators[cell.device]; }};
                    own = loadClip(clipPaths[cell.clip], clipOptions, report, device);
                    ownWarnings = report.warnings;
                } catch (const InputError &e) {
                    cell.error = e.what();
                }
                if (own) {
                    try {
                        cell.check = checkClip(*own, clipPaths[cell.clip], devices[cell.device].device,
                                               devices[cell.device].name, options);
                        cell.check.conversionWarnings = ownWarnings;
                        cell.checked = true;
                    } catch (const InputError &e) {
                        cell.error = e.what();
                    }
                }
                std::lock_guard<std::mutex> lock(progressMutex);
                ++done;
                if (progress) progress(done, result.cells.size());
                continue;
            }
#endif
            std::call_once(loaded[cell.clip], [&] {
                try {
                    ImportReport report;
                    ClipOptions clipOptions;
                    clipOptions.keepOrder = options.keepOrder;
                    clips[cell.clip] = loadClip(clipPaths[cell.clip], clipOptions, report);
                    conversionWarnings[cell.clip] = report.warnings;
                } catch (const InputError &e) {
                    loadErrors[cell.clip] = e.what();
                }
            });
            if (!clips[cell.clip]) {
                cell.error = loadErrors[cell.clip];
            } else {
                try {
                    cell.check = checkClip(*clips[cell.clip], clipPaths[cell.clip],
                                           devices[cell.device].device, devices[cell.device].name,
                                           options);
                    cell.check.conversionWarnings = conversionWarnings[cell.clip];
                    cell.checked = true;
                } catch (const InputError &e) {
                    cell.error = e.what();
                } catch (const std::exception &e) {
                    cell.error = clipPaths[cell.clip] + ": internal error: " + e.what();
                }
            }
            std::lock_guard<std::mutex> lock(progressMutex);
            ++done;
            if (progress) progress(done, result.cells.size());
        }
    };
    if (jobs == 0) jobs = std::max(1u, std::thread::hardware_concurrency());
    jobs = static_cast<unsigned>(std::min<std::size_t>(jobs, result.cells.size()));
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < jobs; ++t) pool.emplace_back(work);
    work();
    for (std::thread &t : pool) t.join();
    return result;
}

}  // namespace qvx_toolkit
