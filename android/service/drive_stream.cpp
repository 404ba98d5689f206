#include "android/service/drive_stream.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "android/service/render_lock.h"

namespace qvx_android {

namespace {

constexpr double kPi = 3.14159265358979323846;

int64_t samplesOf(int64_t ms, int32_t rate) { return ms * rate / 1000; }

float sampleOf(const std::vector<float> &drive, int64_t index) {
    return index >= 0 && index < static_cast<int64_t>(drive.size())
               ? drive[static_cast<std::size_t>(index)]
               : 0.0f;
}

// Raised cosine from 0 to 1 as r goes from 0 to 1: no step in level or slope.
double rise(double r) { return (1.0 - std::cos(kPi * std::clamp(r, 0.0, 1.0))) / 2.0; }

}  // namespace

DriveStream::DriveStream(Plan plan, const DevPara &profile, const LmpPara &motor, int32_t rate,
                         double lowestHz)
    : plan_(std::move(plan)),
      profile_(&profile),
      motor_(&motor),
      rate_(rate),
      searchSamples_(static_cast<int64_t>(std::ceil(rate / std::max(lowestHz, 1.0)))),
      crossfadeSamples_(samplesOf(kChainCrossfadeMs, rate)) {
    // Only the first clip before the first sample: the second (chains
    // start it seconds in) is rendered once the first buffer is out.
    renderNext();
    if (next_.present) current_ = std::move(next_), next_ = {};
}

int64_t DriveStream::lengthSamples() const {
    return (plan_.lengthMs * rate_ + 999) / 1000 + drift_;
}

void DriveStream::renderNext() {
    if (nextIndex_ >= plan_.segmentCount) return;
    Segment s = plan_.segmentAt(nextIndex_++);
    Rendered r;
    r.drive = renderLocked(s.clip, *profile_, *motor_);
    r.place = samplesOf(s.startMs, rate_) + drift_;
    r.joins = s.continuesPrevious && current_.present;
    r.handover = samplesOf(s.handoverMs, rate_) + drift_;
    r.present = true;
    if (r.joins) {
        // Line the new clip's carrier up with the playing one's over the
        // crossfade and two periods after it; of the lags that match as
        // well, the one that keeps the chain closest to its own time.
        const int64_t span = crossfadeSamples_ + 2 * searchSamples_;
        std::vector<double> scores;
        double bestScore = 0;
        for (int64_t lag = -searchSamples_; lag <= searchSamples_; ++lag) {
            double dot = 0, energy = 0;
            for (int64_t j = r.handover; j < r.handover + span; ++j) {
                const double b = sampleOf(r.drive, j - r.place - lag);
                dot += sampleOf(current_.drive, j - current_.place) * b;
                energy += b * b;
            }
            const double score = energy > 0 ? dot / std::sqrt(energy) : 0.0;
            scores.push_back(score);
            bestScore = std::max(bestScore, score);
        }
        int64_t chosen = 0;
        bool found = false;
        for (int64_t lag = -searchSamples_; lag <= searchSamples_; ++lag) {
            const double score = scores[static_cast<std::size_t>(lag + searchSamples_)];
            if (bestScore > 0 && score >= 0.98 * bestScore &&
                (!found || std::llabs(drift_ + lag) < std::llabs(drift_ + chosen))) {
                chosen = lag;
                found = true;
            }
        }
        r.place += chosen;
        drift_ += chosen;
    }
    next_ = std::move(r);
}

float DriveStream::mixAt(int64_t s) const {
    const float here = sampleOf(current_.drive, s - current_.place);
    if (!next_.present || s < next_.place) return here;
    const float there = sampleOf(next_.drive, s - next_.place);
    if (!next_.joins) return here + there;
    if (s < next_.handover) return here;
    const double w =
        rise(static_cast<double>(s - next_.handover) / static_cast<double>(crossfadeSamples_));
    return static_cast<float>((1.0 - w) * here + w * there);
}

double DriveStream::gainAt(int64_t s) const {
    if (rampSamples_ <= 0 || s >= rampStart_ + rampSamples_) return gainTo_;
    const double r = static_cast<double>(s - rampStart_) / static_cast<double>(rampSamples_);
    return gainFrom_ + (gainTo_ - gainFrom_) * rise(r);
}

void DriveStream::setGain(double gain, int64_t rampSamples) {
    gainFrom_ = gainAt(position_);
    gainTo_ = gain;
    rampStart_ = position_;
    rampSamples_ = std::max<int64_t>(0, rampSamples);
}

std::size_t DriveStream::fill(float *out, std::size_t count) {
    if (!next_.present && position_ > 0) renderNext();
    std::size_t n = 0;
    while (n < count && position_ < lengthSamples()) {
        const int64_t s = position_;
        if (next_.present) {
            const bool handedOver =
                next_.joins ? s >= next_.handover + crossfadeSamples_
                            : s >= current_.place + static_cast<int64_t>(current_.drive.size()) &&
                                  s >= next_.place;
            if (handedOver) {
                current_ = std::move(next_);
                next_ = {};
                current_.joins = false;
                renderNext();
            }
        }
        out[n++] = static_cast<float>(mixAt(s) * gainAt(s));
        ++position_;
    }
    return n;
}

}  // namespace qvx_android
