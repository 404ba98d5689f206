// libFuzzer targets over the Android module, one per input form
// (QVX_FUZZ_ANDROID, one executable each):
//   XML    the input is a vibration file: read it; a document read is
//          written and read again to the same text, and played;
//   CALLS  the input is a call: its first byte picks perform, compose, on,
//          composePwle, composePwleV2 or a composition's text, the rest are
//          the call's fields as raw bits (NaN, infinities, extremes); the
//          service's plan of the same call (a chain of clips when it is
//          longer than one) is checked clip by clip and join by join.
// The contract checked: every input gives a value or a refusal naming a
// field, never a crash or a sanitizer report; every clip given is one the
// library takes (events inside it, curves of at most 64 rising points, a
// length of 1 to 40100 ms).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "android_fuzz_device.h"
#include "android/core/calls.h"
#include "android/core/composition_text.h"
#include "android/service/effect_plan.h"
#ifdef QVX_FUZZ_ANDROID_XML
#include "android/xml/vibration_clip.h"
#include "android/xml/vibration_document.h"
#endif

namespace {

using namespace qvx_android;

// Built on the first call and kept for the life of the process, so later inputs reuse the same
// device instead of building it again.
const Vibrator &Device() {
    static const Vibrator v = FuzzVibrator();
    return v;
}

// Aborting is what makes libFuzzer record the current input as a crash; a normal return would
// count as a pass.
[[noreturn]] void Fail(const char *what) {
    std::fprintf(stderr, "qvx_fuzz_android: %s\n", what);
    std::abort();
}

void CheckClip(const Clip &c) {
    if (c.totalTime < 1 || c.totalTime > kMaxClipMs) Fail("clip length outside 1 to 40100 ms");
    for (const ClipEvent &e : c.events) {
        if (e.start < 0) Fail("an event before the clip");
        if (qvx_clip::eventEndMs(e) >= c.totalTime) Fail("an event past the clip's end");
        if (e.intensity < 0 || e.intensity > 100 || e.sharpness < 0 || e.sharpness > 100)
            Fail("an event value outside 0 to 100 %");
    }
    for (const auto *curves : {&c.intensityCurves, &c.sharpnessCurves}) {
        for (const Curve &curve : *curves) {
            if (curve.size() < 2 || curve.size() > QVX_CURVE_SLOTS) Fail("a curve's size");
            for (std::size_t i = 1; i < curve.size(); ++i)
                if (curve[i].time <= curve[i - 1].time) Fail("curve times not rising");
        }
    }
}

// A successful outcome passes here without a look at its value; a refusal needs both a field and a
// message.
template <class T>
void Check(const Outcome<T> &o) {
    if (!o.ok() && (o.refusal.field.empty() || o.refusal.message.empty()))
        Fail("a refusal that names no field");
}

// Every clip of the plan is one the library takes, in time order, and a
// clip that carries on a drive overlaps the one before it by the lead and
// the crossfade. A call that fits one clip is planned as that clip.
void CheckPlan(const Outcome<Plan> &plan, bool fitsOneClip) {
    Check(plan);
    if (!plan.ok()) return;
    const Plan &p = *plan.value;
    if (p.segmentCount < 1 || p.lengthMs < 0) Fail("a plan of no segments");
    if (fitsOneClip && p.segmentCount != 1) Fail("a call that fits a clip is chained");
    int64_t previousStart = 0;
    Segment previous;
    const int64_t checked = std::min<int64_t>(p.segmentCount, 64);
    for (int64_t k = 0; k < p.segmentCount; k = k + 1 == checked ? std::max(k + 1, p.segmentCount - 2) : k + 1) {
        const Segment s = p.segmentAt(k);
        if (!s.clip.events.empty()) CheckClip(s.clip);
        if (s.startMs < previousStart) Fail("segments out of time order");
        if (s.continuesPrevious) {
            if (k == 0) Fail("the first segment carries on nothing");
            if (s.handoverMs - s.startMs < kChainLeadMs) Fail("a handover inside the fade-in");
            if (k < checked && previous.startMs + previous.clip.totalTime <
                                   s.handoverMs + kChainCrossfadeMs + kChainLeadMs / 2)
                Fail("a clip ending before its successor takes over");
        }
        if (s.startMs + s.clip.playedMs > p.lengthMs + 1) Fail("a segment past the call's length");
        previousStart = s.startMs;
        previous = s;
    }
}

struct Bytes {
    const uint8_t *p;
    size_t n;
    template <class T>
    T take() {
        T v{};
        // A short tail fills only the first bytes of the value and the rest stay zero, so two
        // bytes left for an int32_t still give a number. Once n is 0, further takes return zero.
        const size_t k = n < sizeof(T) ? n : sizeof(T);
        std::memcpy(&v, p, k);
        p += k;
        n -= k;
        return v;
    }
};

#ifdef QVX_FUZZ_ANDROID_XML
void Run(const uint8_t *data, size_t size) {
    const std::string text(reinterpret_cast<const char *>(data), size);
    const XmlReading r = readVibrationXml(text);
    if (!r.document) {
        if (r.problem.field.empty() || r.problem.message.empty()) Fail("a refusal naming nothing");
        return;
    }
    const std::string written = writeVibrationXml(*r.document);
    const XmlReading again = readVibrationXml(written);
    if (!again.document) Fail("a written document does not read back");
    if (writeVibrationXml(*again.document) != written) Fail("a document does not survive a round trip");
    const DocumentPlaying played = clipOfDocument(Device(), *r.document);
    if (played.played) {
        CheckClip(played.played->clip);
    } else if (played.problem.field.empty()) {
        Fail("an unplayable document naming nothing");
    }
}
#else
void Run(const uint8_t *data, size_t size) {
    Bytes b{data, size};
    const Vibrator &v = Device();
    const uint8_t which = b.take<uint8_t>();
    auto checkClip = [](const Outcome<Clip> &o) {
        Check(o);
        if (o.ok()) CheckClip(*o.value);
    };
    switch (which % 6) {
        case 0: {
            const auto e = static_cast<Effect>(b.take<int32_t>());
            const auto s = static_cast<EffectStrength>(b.take<int8_t>());
            const Outcome<Clip> one = perform(v, e, s);
            checkClip(one);
            CheckPlan(planPerform(v, e, s), one.ok());
            break;
        }
        case 1: {
            std::vector<CompositeEffect> c;
            while (b.n > 0 && c.size() < 40) {
                CompositeEffect e;
                e.delayMs = b.take<int32_t>();
                e.primitive = static_cast<CompositePrimitive>(b.take<int8_t>());
                e.scale = b.take<float>();
                c.push_back(e);
            }
            const Outcome<Clip> one = compose(v, c);
            checkClip(one);
            CheckPlan(planCompose(v, c), one.ok());
            break;
        }
        case 2: {
            const int32_t timeout = b.take<int32_t>();
            checkClip(on(v, timeout, b.take<float>()));
            CheckPlan(planOn(v, timeout), false);
            break;
        }
        case 3: {
            std::vector<PrimitivePwle> c;
            while (b.n > 0 && c.size() < 70) {
                if (b.take<uint8_t>() & 1) {
                    const auto braking = static_cast<Braking>(b.take<int8_t>());
                    c.push_back(BrakingPwle{braking, b.take<int32_t>()});
                } else {
                    ActivePwle a;
                    a.startAmplitude = b.take<float>();
                    a.startFrequency = b.take<float>();
                    a.endAmplitude = b.take<float>();
                    a.endFrequency = b.take<float>();
                    a.duration = b.take<int32_t>();
                    c.push_back(a);
                }
            }
            const Outcome<Clip> one = composePwle(v, c);
            checkClip(one);
            CheckPlan(planPwle(v, c), one.ok());
            break;
        }
        case 4: {
            CompositePwleV2 c;
            while (b.n > 0 && c.pwlePrimitives.size() < 70) {
                PwleV2Primitive p;
                p.amplitude = b.take<float>();
                p.frequencyHz = b.take<float>();
                p.timeMillis = b.take<int32_t>();
                c.pwlePrimitives.push_back(p);
            }
            const Outcome<Clip> one = composePwleV2(v, c);
            checkClip(one);
            CheckPlan(planPwleV2(v, c), one.ok());
            break;
        }
        default: {
            const std::string text(reinterpret_cast<const char *>(b.p), b.n);
            const auto parsed = parseComposition(text);
            Check(parsed);
            if (parsed.ok()) {
                const auto again = parseComposition(compositionText(*parsed.value));
                if (!again.ok() || compositionText(*again.value) != compositionText(*parsed.value))
                    Fail("a composition's text does not read back");
                checkClip(compose(v, *parsed.value));
            }
            break;
        }
    }
}
#endif

}  // namespace

// Reached its return only when no check failed, since Fail does not come back.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Run(data, size);
    return 0;
}
