#include "toolkit/plot/plot_file.h"

#include "toolkit/clip/file_names.h"
#include "toolkit/clip/input_error.h"
#include "toolkit/output/output_target.h"
#include "toolkit/plot/png_writer.h"
#include "toolkit/plot/svg_writer.h"

namespace qvx_toolkit {

void checkPlotTarget(const std::string &path) {
    const std::string ext = outputFormat(path, ".svg");
    if (ext == ".svg") return;
    if (ext == ".png") {
        if (!pngSupported())
            throw InputError(path + ": this build writes no PNG (built without cairo); use .svg");
        return;
    }
    throw InputError(path + ": unknown plot format; valid: .svg or .png");
}

void writeScene(const PlotScene &scene, OutputSink &sink, const std::string &targetName) {
    // Runs before the sink is touched, so a refused name throws with nothing written; past it the
    // format is either .png or .svg.
    checkPlotTarget(targetName);
    if (outputFormat(targetName, ".svg") == ".png") {
        writeScenePng(scene, sink);
    } else {
        sink.write(sceneToSvg(scene));
    }
}

}  // namespace qvx_toolkit
