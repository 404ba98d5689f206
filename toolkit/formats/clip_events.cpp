#include "toolkit/formats/clip_events.h"

#include <algorithm>
#include <vector>

#include "toolkit/clip/counted.h"
#include "toolkit/clip/input_error.h"

namespace qvx_toolkit {

namespace {

std::string describe(const ClipEvent &e) {
    return std::string(isContinuousType(e.type) ? "continuous" : "transient") + " at " +
           std::to_string(e.start) + " ms";
}

// "a, b, c and 4 more": long lists stay one readable line.
std::string listed(const std::vector<std::string> &items) {
    // With eight items, six are named and the text ends in "and 2 more".
    constexpr std::size_t kListed = 6;
    std::string out;
    for (std::size_t i = 0; i < items.size() && i < kListed; ++i) {
        out += (i > 0 ? ", " : "") + items[i];
    }
    if (items.size() > kListed) out += " and " + std::to_string(items.size() - kListed) + " more";
    return out;
}

// A transient always plays; a continuous event only when it lasts.
bool playsForSomeTime(const ClipEvent &e) { return !isContinuousType(e.type) || e.duration > 0; }

// Only the first event counts, so a fixed-wave event further back changes nothing here. The empty
// check must come first, because front() on an empty vector is undefined.
bool leadsFixedWave(const Clip &clip) {
    return !clip.events.empty() && clip.events.front().type == kTypeFixedWave;
}

}  // namespace

void orderEventsForMixing(Clip &clip, ImportReport &report) {
    // The sorted range starts after a leading fixed-wave event, so no comparison can move it.
    const auto first = clip.events.begin() + (leadsFixedWave(clip) ? 1 : 0);
    // Same rule as cutEventsToLength: the renderer shaves half a millisecond
    // off the clip's length.
    const auto fits = [&](const ClipEvent &e) { return eventEndMs(e) <= clip.totalTime - 1; };
    const auto mixOrder = [&](const ClipEvent &a, const ClipEvent &b) {
        // The first rule that differs decides. With a totalTime of 200, a buzz over 0 to 100 ms
        // and a click at 50 ms both fit, so the click goes first; a buzz ending at 200 ms misses
        // the limit of 199 and goes last.
        if (fits(a) != fits(b)) return fits(a);
        if (!fits(a)) return a.start < b.start;
        const bool ac = isContinuousType(a.type), bc = isContinuousType(b.type);
        if (ac != bc) return bc;  // transients first
        return a.start < b.start;
    };
    if (std::is_sorted(first, clip.events.end(), mixOrder)) return;
    const std::vector<ClipEvent> before(first, clip.events.end());
    std::stable_sort(first, clip.events.end(), mixOrder);
    std::size_t moved = 0;
    // Counts the places that now hold another start or type: swapping one buzz and one click
    // counts as 2.
    for (std::size_t i = 0; i < before.size(); ++i) {
        const ClipEvent &now = first[static_cast<std::ptrdiff_t>(i)];
        if (before[i].start != now.start || before[i].type != now.type) ++moved;
    }
    report.notes.push_back(
        counted(static_cast<long long>(moved), "event") +
        " moved: transients are stored before continuous events, each in start order (the "
        "library rescales what an earlier event left in a later one's span, and a buzz stored "
        "before the click on it would fall to the click's level; --keep-order keeps the file's "
        "order)");
}

void cutEventsToLength(Clip &clip, int32_t lengthMs, const std::string &path,
                       ImportReport &report) {
    if (leadsFixedWave(clip)) return;  // the fixed-wave path renders no event
    // An event fits when its span ends a millisecond before the clip does:
    // the renderer shaves half a millisecond off the clip's length.
    const int64_t lastEnd = static_cast<int64_t>(lengthMs) - 1;
    std::vector<ClipEvent> kept;
    std::vector<std::string> shortened, dropped;
    // With lengthMs 100, lastEnd is 99: a buzz from 50 to 130 ms keeps its start and gets a
    // duration of 49, while one starting at 99 is dropped, as 0 ms would be left of it.
    for (const ClipEvent &e : clip.events) {
        if (eventEndMs(e) <= lastEnd) {
            kept.push_back(e);
        } else if (isContinuousType(e.type) && e.start < lastEnd) {
            ClipEvent cut = e;
            cut.duration = static_cast<int32_t>(lastEnd - e.start);
            shortened.push_back(describe(e) + ": duration shortened from " +
                                std::to_string(e.duration) + " to " + std::to_string(cut.duration) +
                                " ms");
            kept.push_back(cut);
        } else {
            dropped.push_back(describe(e));
            report.droppedByDuration.push_back(e);
        }
    }
    if (shortened.empty() && dropped.empty()) return;
    // clip.events is still the uncut list here, so the length quoted is the one before the cut;
    // the swap has to stay last.
    std::string w = path + ": --duration " + std::to_string(lengthMs) +
                    " ms cuts the clip (it runs to " + std::to_string(clipLengthForEvents(clip)) +
                    " ms)";
    if (!shortened.empty()) w += "; " + listed(shortened);
    if (!dropped.empty()) w += "; dropped, not fitting before the end: " + listed(dropped);
    // front() is valid here, since a clip without events has already returned above. Adding 1 to
    // the event's end gives the shortest length that would hold it.
    if (kept.empty()) {
        throw InputError(path + ": nothing to render: --duration " + std::to_string(lengthMs) +
                         " ms leaves no event that fits (the first, " +
                         describe(clip.events.front()) + ", needs " +
                         std::to_string(eventEndMs(clip.events.front()) + 1) + " ms)");
    }
    report.warnings.push_back(w);
    clip.events.swap(kept);
}

void requireSomethingToRender(const Clip &clip, const std::string &path,
                              const ImportReport &report) {
    if (leadsFixedWave(clip)) return;
    if (std::any_of(clip.events.begin(), clip.events.end(), playsForSomeTime)) return;
    std::string why;
    // Events still in the list at this point are all continuous and without a positive duration.
    // The skipped count is consulted only when the list is empty.
    if (!clip.events.empty()) {
        why = "every event lasts 0 ms";
    } else if (report.eventsSkipped > 0) {
        why = "every event (" + std::to_string(report.eventsSkipped) +
              ") is of a type without an equivalent here";
    } else {
        why = "the clip has no events";
    }
    throw InputError(path + ": nothing to render: " + why);
}

void dropZeroLengthEvents(Clip &clip, const std::string &path, ImportReport &report) {
    if (leadsFixedWave(clip)) return;
    std::vector<std::string> dropped;
    // remove_if may copy its predicate, so the names go into a list captured by reference. It
    // tests each event once, so none is listed twice.
    const auto lastsNothing = [&](const ClipEvent &e) {
        if (playsForSomeTime(e)) return false;
        dropped.push_back(describe(e));
        return true;
    };
    clip.events.erase(std::remove_if(clip.events.begin(), clip.events.end(), lastsNothing),
                      clip.events.end());
    if (dropped.empty()) return;
    // The library would end its walk at the first of them, losing every
    // event after it; they play nothing themselves.
    report.warnings.push_back(path + ": dropped, lasting 0 ms: " + listed(dropped));
}

}  // namespace qvx_toolkit
