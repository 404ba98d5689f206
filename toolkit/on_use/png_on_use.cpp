// PNG plots for a front end that loads cairo on use.
#include "toolkit/on_use/module_loader.h"
#include "toolkit/on_use/png_module.h"
#include "toolkit/plot/png_writer.h"

namespace qvx_toolkit {

bool pngSupported() { return true; }

void writeScenePng(const PlotScene &scene, OutputSink &sink) {
    static_cast<const PngModuleFunctions *>(loadModuleTable(kPngModuleFile, kPngModuleEntry, kPngModuleLayout))
        ->writeScenePng(scene, sink);
}

}  // namespace qvx_toolkit
