#include "toolkit/session/render.h"

#include <quorvantelix.h>

#include "clip/library_clip.h"
#include "toolkit/log/log_capture.h"
#include "toolkit/session/accent_mix.h"

namespace qvx_toolkit {

namespace {

std::vector<float> renderLayer(const Clip &clip, bool continuous, const DevPara &profile,
                               const LmpPara &motor, std::size_t size) {
    Clip layer = clip;  // same length, rate and curves: each event maps as in the whole clip
    layer.events.clear();
    for (const ClipEvent &e : clip.events)
        if (isContinuousType(e.type) == continuous) layer.events.push_back(e);
    const qvx_clip::LibraryClip packed = qvx_clip::toLibraryClip(layer);
    std::vector<float> samples(size, 0.0f);
    logCaptureBegin(false, false);
    qvx::RenderClip(&packed.para, &profile, &motor, samples.data());
    logCaptureEnd();
    return samples;
}

// Transients before every continuous event, the order the tools mix in; a
// buzz stored before its click is a clip kept in its file's order, which
// plays as the library plays what is stored.
bool inMixingOrder(const Clip &clip) {
    bool continuousSeen = false;
    for (const ClipEvent &e : clip.events) {
        if (isContinuousType(e.type)) continuousSeen = true;
        else if (continuousSeen) return false;
    }
    return true;
}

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
    // The walk and its log stay those of the whole clip in one call; the
    // layers are rendered only when that walk took every event.
    const WalkReport walk = reportWalk(outcome, r.log);
    const bool wholeWalk = !walk.refused && !walk.fixedWave && !walk.ended &&
                           walk.eventsRendered == static_cast<int>(clip.events.size());
    if (wholeWalk && !clip.asStored && inMixingOrder(clip) &&
        clicksLieOnBuzz(clip, r.samples.size())) {
        const std::vector<float> buzz = renderLayer(clip, true, profile, motor, r.samples.size());
        const std::vector<float> clicks = renderLayer(clip, false, profile, motor, r.samples.size());
        r.samples = mixAccents(clip, buzz, clicks, motor);
    }
    if (held) held.unlock();
    if (keepLog || echoLog) r.walk = walk;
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
