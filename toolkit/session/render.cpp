#include "toolkit/session/render.h"

#include <quorvantelix.h>

#include "clip/library_clip.h"
#include "toolkit/log/log_capture.h"

namespace qvx_toolkit {

namespace {

RenderResult render(std::mutex *callLock, const Clip &clip, const DevPara &profile,
                    const LmpPara &motor, bool echoLog, bool keepLog = true) {
    const qvx_clip::LibraryClip packed = qvx_clip::toLibraryClip(clip);
    const int64_t count = outputSampleCount(clip);
    RenderResult r;
    // Zero-filled: the renderer adds every event into what it finds.
    r.samples.assign(static_cast<std::size_t>(count > 0 ? count : 0), 0.0f);
    std::unique_lock<std::mutex> held;
    if (callLock) held = std::unique_lock<std::mutex>(*callLock);
    logCaptureBegin(echoLog, keepLog);
    const qvx::CallOutcome outcome = qvx::RenderClip(&packed.para, &profile, &motor, r.samples.data());
    r.log = logCaptureEnd();
    if (held) held.unlock();
    if (keepLog || echoLog) r.walk = reportWalk(outcome, r.log);
    return r;
}

}  // namespace

RenderResult renderClip(const Clip &clip, const DevPara &profile, const LmpPara &motor,
                        bool echoLog) {
    return render(nullptr, clip, profile, motor, echoLog);
}

RenderResult renderClipUnder(std::mutex &callLock, const Clip &clip, const DevPara &profile,
                             const LmpPara &motor, bool echoLog) {
    return render(&callLock, clip, profile, motor, echoLog);
}

std::vector<float> renderSamplesUnder(std::mutex &callLock, const Clip &clip,
                                      const DevPara &profile, const LmpPara &motor) {
    return render(&callLock, clip, profile, motor, false, false).samples;
}

}  // namespace qvx_toolkit
