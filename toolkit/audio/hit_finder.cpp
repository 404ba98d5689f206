#include "toolkit/audio/hit_finder.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace qvx_toolkit {

namespace {

// Digital silence, below any level a rise is counted from.
constexpr double kSilenceDb = -200.0;

struct Candidate {
    std::size_t step;
    double meanSquare;
    std::size_t sample;  // where the hit lies
    bool inNoise;
};

}  // namespace

HitLevel hitLevel(const std::vector<float> &energy, int32_t rate) {
    HitLevel l;
    l.step = std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(rate / 1000.0)));
    const std::size_t steps = (energy.size() + l.step - 1) / l.step;
    // Mean squares per millisecond (the analytic energy is twice the mean square).
    std::vector<double> prefix(steps + 1, 0.0);
    l.msMeanSquare.resize(steps);
    for (std::size_t k = 0; k < steps; ++k) {
        const std::size_t from = k * l.step, to = std::min(energy.size(), from + l.step);
        double sum = 0;
        for (std::size_t i = from; i < to; ++i) sum += energy[i];
        l.msMeanSquare[k] = sum / (2.0 * static_cast<double>(to - from));
        prefix[k + 1] = prefix[k] + l.msMeanSquare[k];
    }
    const auto half = static_cast<std::size_t>(kHitLevelMs / 2);
    l.meanSquare.resize(steps);
    l.db.resize(steps);
    for (std::size_t k = 0; k < steps; ++k) {
        const std::size_t from = k >= half ? k - half : 0, to = std::min(steps, k + half + 1);
        l.meanSquare[k] = (prefix[to] - prefix[from]) / static_cast<double>(to - from);
        l.db[k] = std::max(kSilenceDb, 10.0 * std::log10(l.meanSquare[k]));
    }
    return l;
}

std::vector<double> hitRiseDb(const HitLevel &level, double gapMs) {
    const auto gap = static_cast<std::size_t>(std::llround(gapMs));
    std::vector<double> rise(level.db.size());
    // The lowest of the window by a queue of rising minima: a gap of 10 s
    // over a 40 s sound stays linear in its length.
    std::deque<std::size_t> lows;
    for (std::size_t k = 0; k < rise.size(); ++k) {
        while (!lows.empty() && level.db[lows.back()] >= level.db[k]) lows.pop_back();
        lows.push_back(k);
        if (lows.front() + gap < k) lows.pop_front();
        rise[k] = level.db[k] - level.db[lows.front()];
    }
    return rise;
}

namespace {

// The loudest millisecond of the kHitLevelMs window about step k, to the
// sample: where in the window the hit peaks.
std::size_t peakSample(const std::vector<float> &energy, std::size_t step, std::size_t k) {
    const auto half = static_cast<std::size_t>(kHitLevelMs / 2);
    const std::size_t from = k >= half ? (k - half) * step : 0;
    const std::size_t to = std::min(energy.size(), (k + half + 1) * step);
    if (to <= from) return std::min(energy.size() - 1, k * step);
    // A sliding sum over `step` samples: the sample that ends the loudest
    // millisecond, less half a millisecond, is its centre.
    double sum = 0, best = -1;
    std::size_t bestAt = from;
    for (std::size_t i = from; i < to; ++i) {
        sum += energy[i];
        if (i >= from + step) sum -= energy[i - step];
        if (i + 1 >= from + std::min(step, to - from) && sum > best) {
            best = sum;
            bestAt = i + 1 >= step / 2 ? i + 1 - step / 2 : 0;
        }
    }
    return std::max(from, std::min(bestAt, to - 1));
}

}  // namespace

std::vector<Hit> findHits(const HitLevel &level, const std::vector<float> &energy,
                          const std::vector<std::size_t> &onsets, const HitRules &rules,
                          const std::vector<bool> &inNoise) {
    const std::size_t step = level.step, steps = level.db.size();
    if (steps == 0 || energy.empty()) return {};
    const std::vector<double> &db = level.db, &meanSquare = level.meanSquare;
    // Two hits lie a gap apart at the closest: each must stand out from the
    // level within a gap about it, and a slow swell, whose level hardly
    // changes within a gap of its top, is no hit.
    const auto gap = std::max<std::size_t>(1, static_cast<std::size_t>(std::llround(rules.minGapMs)));
    const double floorSquare = rules.floorLevel * rules.floorLevel;
    const double clearlyStronger = std::pow(10.0, kPeakToleranceDb / 10.0);
    const auto pulseGap = std::max<std::size_t>(1, static_cast<std::size_t>(std::llround(rules.pulseGapMs)));
    const bool pulses = rules.pulseRiseDb > 0 && rules.pulseGapMs > 0;
    auto noiseAt = [&](std::size_t k) { return k < inNoise.size() && inNoise[k]; };
    std::vector<Candidate> candidates;
    auto consider = [&](std::size_t k, std::size_t sample) {
        if (meanSquare[k] >= floorSquare && meanSquare[k] > 0) candidates.push_back({k, meanSquare[k], sample, noiseAt(k)});
    };
    // How far the level falls on each side of the peak at k within `reach`
    // steps or until it rises past the peak, the higher of the two lows.
    auto prominence = [&](std::size_t k, std::size_t reach) {
        // The sound starts out of silence: a hit at its very start rises
        // from nothing, as the hand feels it.
        double leftLow = k < reach ? kSilenceDb : db[k], rightLow = db[k];
        for (std::size_t j = k; j > 0 && k - j < reach;) {
            --j;
            if (db[j] > db[k]) break;
            leftLow = std::min(leftLow, db[j]);
        }
        for (std::size_t j = k + 1; j < steps && j - k <= reach; ++j) {
            if (db[j] > db[k]) break;
            rightLow = std::min(rightLow, db[j]);
        }
        return db[k] - std::max(leftLow, rightLow);
    };
    for (std::size_t k = 0; k < steps; ++k) {
        const bool risen = k == 0 || db[k] > db[k - 1];
        const bool falls = k + 1 == steps || db[k] >= db[k + 1];
        if (!risen || !falls) continue;
        if (prominence(k, gap) >= rules.minRiseDb ||
            (pulses && noiseAt(k) && prominence(k, pulseGap) >= rules.pulseRiseDb)) {
            consider(k, peakSample(energy, step, k));
        }
    }
    const auto search = static_cast<std::size_t>(kPeakSearchMs);
    const auto half = static_cast<std::size_t>(kHitLevelMs / 2);
    for (std::size_t onset : onsets) {
        const std::size_t at = std::min(onset / step, steps - 1);
        const std::size_t end = std::min(steps, at + search + 1);
        const double top = *std::max_element(db.begin() + static_cast<std::ptrdiff_t>(at),
                                             db.begin() + static_cast<std::ptrdiff_t>(end));
        // The first step within kPeakToleranceDb of the top: a tone
        // beating with the tail before it may swell a little later, which
        // the hand does not tell from the attack.
        std::size_t peak = at;
        while (peak + 1 < end && db[peak] < top - kPeakToleranceDb) ++peak;
        while (peak + 1 < end && db[peak + 1] > db[peak]) ++peak;
        const std::size_t from = at >= gap ? at - gap : 0;
        const double low = at < gap ? kSilenceDb
                                    : *std::min_element(db.begin() + static_cast<std::ptrdiff_t>(from),
                                                        db.begin() + static_cast<std::ptrdiff_t>(at + 1));
        if (db[peak] - low < rules.minRiseDb * kOnsetRiseShare) continue;
        // On the millisecond level the attack shows sooner than on the
        // hit level's window: the first millisecond near the loudest.
        const std::size_t msEnd = std::min(steps, peak + half + 1);
        const double msTop = *std::max_element(level.msMeanSquare.begin() + static_cast<std::ptrdiff_t>(at),
                                               level.msMeanSquare.begin() + static_cast<std::ptrdiff_t>(msEnd));
        std::size_t first = at;
        while (first + 1 < msEnd && level.msMeanSquare[first] < msTop / clearlyStronger) ++first;
        consider(peak, std::min(energy.size() - 1, first * step + step / 2));
    }

    // In time order; within the gap of the one kept before, the later
    // replaces it only when it stands above it as a hit stands above its
    // surroundings: then the earlier was a pre-echo, which must not cost the
    // hit that follows it. A swell of a tone beating with the hit's ring is
    // no new hit. In a noise, pulses follow one another as closely as a
    // mechanism strokes.
    const double preEcho = std::pow(10.0, rules.minRiseDb / 10.0);
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate &a, const Candidate &b) { return a.step < b.step; });
    std::vector<Candidate> kept;
    for (const Candidate &c : candidates) {
        const bool bothInNoise = pulses && !kept.empty() && c.inNoise && kept.back().inNoise;
        if (!kept.empty() && c.step < kept.back().step + (bothInNoise ? pulseGap : gap)) {
            if (c.meanSquare > kept.back().meanSquare * (bothInNoise ? 1.0 : preEcho)) kept.back() = c;
            continue;
        }
        kept.push_back(c);
    }
    std::vector<Hit> hits;
    for (const Candidate &c : kept) {
        Hit h;
        h.sample = c.sample;
        h.level = std::sqrt(c.meanSquare);
        hits.push_back(h);
    }
    return hits;
}

}  // namespace qvx_toolkit
