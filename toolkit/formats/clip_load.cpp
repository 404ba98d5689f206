// From a JSON clip document to a clip the library can take.
#include "toolkit/formats/clip_load.h"

#include <string>

#include "toolkit/clip/counted.h"
#include "toolkit/clip/input_error.h"
#include "toolkit/formats/clip_events.h"
#include "toolkit/formats/curve_split.h"
#include "toolkit/formats/unsupported_keys.h"

namespace qvx_toolkit {

// Replaces each curve by the pieces splitCurve returns. Pieces of one curve stay neighbours in the
// list, which the exporters depend on when they join adjacent pieces again. Each split gets its
// own note, while the dropped curves share one.
static void splitAll(std::vector<Curve> &curves, const char *kind, ImportReport &report) {
    std::vector<Curve> out;
    std::size_t dropped = 0, split = 0;
    for (const auto &c : curves) {
        if (c.size() < 2) {
            ++dropped;  // the library ignores a curve without two rising points
            continue;
        }
        auto pieces = splitCurve(c);
        if (pieces.size() > 1) {
            ++split;
            report.notes.push_back(std::string(kind) + " curve of " + std::to_string(c.size()) +
                                   " points split into " + std::to_string(pieces.size()) +
                                   " pieces of at most 64, neighbours sharing two points so no "
                                   "instant falls between them");
        }
        out.insert(out.end(), pieces.begin(), pieces.end());
    }
    if (dropped > 0) {
        report.notes.push_back(
            counted(static_cast<long long>(dropped), std::string(kind) + " curve") +
            " of fewer than two points dropped: they cannot act");
    }
    curves.swap(out);
}

void finishClip(Clip &clip, const std::string &path, const ClipOptions &options,
                ImportReport &report) {
    for (std::size_t i = 0; i < clip.events.size(); ++i)
        if (clip.events[i].fileIndex < 0) clip.events[i].fileIndex = static_cast<int32_t>(i);
    splitAll(clip.intensityCurves, "intensity", report);
    splitAll(clip.sharpnessCurves, "sharpness", report);
    requireSomethingToRender(clip, path, report);
    dropZeroLengthEvents(clip, path, report);

    if (options.durationMs) {
        if (*options.durationMs < 1 || *options.durationMs > kMaxClipMs) {
            throw InputError(options.durationName + ": " + std::to_string(*options.durationMs) +
                             " is out of range; valid range 1 to " + std::to_string(kMaxClipMs) +
                             " (ms)");
        }
        cutEventsToLength(clip, *options.durationMs, path, report);
        clip.totalTime = *options.durationMs;
    } else if (clip.totalTime == 0) {
        int64_t length = clipLengthForEvents(clip);
        if (length > kMaxClipMs) {
            throw InputError(path + ": the clip lasts " + std::to_string(length) +
                             " ms to its last event's end; clips longer than 40.1 s (" +
                             std::to_string(kMaxClipMs) +
                             " ms) are refused "
                             "(--duration renders a shorter part)");
        }
        clip.totalTime = static_cast<int32_t>(length);
        report.notes.push_back("clip length " + std::to_string(length) +
                               " ms: the last event's end (a transient spans " +
                               std::to_string(qvx_clip::kTransientSpanMs) + " ms) plus 1 ms");
    }
    if (options.rate) {
        if (*options.rate < kMinRate || *options.rate > kMaxRate) {
            throw InputError(options.rateName + ": " + std::to_string(*options.rate) +
                             " is out of range; valid range " + std::to_string(kMinRate) + " to " +
                             std::to_string(kMaxRate) + " (Hz)");
        }
        clip.fs = *options.rate;
    } else if (clip.fs == 0) {
        clip.fs = kDefaultRate;
    }
    clip.asStored = options.keepOrder;
    if (options.keepOrder) {
        report.notes.push_back(
            "events kept in the order given (--keep-order): the library renders them in that "
            "order and ends its walk at the first that does not fit");
    } else {
        orderEventsForMixing(clip, report);
    }
}

Clip readJsonClip(const std::string &path, std::string text, JsonClipImport import,
                  const ClipOptions &options, ImportReport &report, const json *parsed) {
    const std::size_t commas = blankTrailingCommas(text);
    json own;
    const json &doc = parsed ? *parsed : (own = parseJsonText(text, path));
    warnDuplicateKeys(text, path, report);
    warnUnsupportedKeys(doc, path, report);
    Clip clip = import(doc, path, report);
    if (commas > 0) {
        report.notes.push_back(counted(static_cast<long long>(commas), "trailing comma") +
                               " before a closing bracket ignored");
    }
    finishClip(clip, path, options, report);
    return clip;
}

}  // namespace qvx_toolkit
