// Many clips on many devices, on every core. Each pair is checked on its
// own thread of a pool; the library renders one clip at a time (its working
// state is process-wide), the simulations run side by side.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "toolkit/check/clip_check.h"
#include "toolkit/clip_files/clip_files.h"

namespace qvx_toolkit {

struct NamedDevice {
    std::string name;
    std::string profilePath, motorPath;  // empty: built-in
    Device device;
};

// "NAME=PROFILE,MOTOR", either file may be left empty for the built-in one;
// the files are loaded and checked. InputError naming the option's value.
NamedDevice parseDeviceOption(const std::string &value);
NamedDevice namedDevice(const std::string &name, const std::string &profilePath,
                        const std::string &motorPath);


struct BatchCell {
    std::size_t clip = 0, device = 0;
    bool checked = false;
    ClipCheck check;    // when checked
    std::string error;  // why it could not be checked
};

struct BatchResult {
    std::vector<std::string> clips;
    std::vector<std::string> devices;
    std::vector<BatchCell> cells;  // clip by clip, each on every device in order
    std::size_t failures() const;
    std::size_t warnings() const;
};

// `jobs` threads (0: one per core); `progress` is called after every cell
// with the number done and the total, from the thread that did it, one call at a time.
BatchResult checkBatch(const std::vector<std::string> &clipPaths,
                       const std::vector<NamedDevice> &devices, const CheckOptions &options,
                       unsigned jobs = 0,
                       const std::function<void(std::size_t, std::size_t)> &progress = {});

}  // namespace qvx_toolkit
