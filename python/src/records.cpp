#include "python/src/records.h"

#include "python/src/record_support.h"
#include "toolkit/output/output_files.h"

namespace py = pybind11;

namespace qvx_python {

// The inputs go in first, so that the staged outputs know which files must not be replaced.
// Nothing appears at the target until commit. write is called before this function returns, which
// is why the callers can capture their locals by reference.
void saveOutput(const std::string &path, const std::vector<std::string> &inputs,
                std::function<void(qvx_toolkit::OutputSink &)> write) {
    qvx_toolkit::StagedOutputs outputs(inputs);
    outputs.add(path, std::move(write));
    outputs.commit();
}


// Registers the three classes, which pybind11 has to know before a bound function can return a
// Profile, Motor or Clip.
void bindRecords(py::module_ &m) {
    bindProfile(m);
    bindMotor(m);
    bindClip(m);
}

}  // namespace qvx_python
