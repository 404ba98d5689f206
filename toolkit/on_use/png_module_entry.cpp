#include "toolkit/on_use/png_module.h"
#include "toolkit/plot/png_writer.h"

extern "C" __attribute__((visibility("default"))) const qvx_toolkit::PngModuleFunctions *
qvx_png_module_functions() {
    static const qvx_toolkit::PngModuleFunctions functions{qvx_toolkit::kPngModuleLayout,
                                                           &qvx_toolkit::writeScenePng};
    return &functions;
}
