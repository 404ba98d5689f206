#include "toolkit/session/render.h"

#include <quorvantelix.h>

#include "clip/library_clip.h"
#include "toolkit/log/log_capture.h"

namespace qvx_toolkit {

RenderResult renderClip(const Clip &clip, const DevPara &profile, const LmpPara &motor,
                        bool echoLog) {
    const qvx_clip::LibraryClip packed = qvx_clip::toLibraryClip(clip);
    const int64_t count = outputSampleCount(clip);
    RenderResult r;
    // Zero-filled: the renderer adds every event into what it finds.
    r.samples.assign(static_cast<std::size_t>(count > 0 ? count : 0), 0.0f);
    logCaptureBegin(echoLog);
    const qvx::CallOutcome outcome = qvx::RenderClip(&packed.para, &profile, &motor, r.samples.data());
    r.log = logCaptureEnd();
    r.walk = reportWalk(outcome, r.log);
    return r;
}

}  // namespace qvx_toolkit
