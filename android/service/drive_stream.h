// A plan's drive as one stream of samples: its segments rendered one ahead
// of the one playing, added where they pause and crossfaded where one
// carries on the other's drive, and scaled by the amplitude of on().
#pragma once

#include <quorvantelix.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "android/service/effect_plan.h"

namespace qvx_android {

class DriveStream {
public:
    // lowestHz bounds the carrier's period, the range in which a carried-on
    // clip is lined up in phase with the one it takes over from.
    DriveStream(Plan plan, const DevPara &profile, const LmpPara &motor, int32_t rate,
                double lowestHz);

    // Up to count samples from the stream's position; fewer (0 at the end)
    // when it is over. Renders the next segment once one starts playing
    // (the second after the first buffer).
    std::size_t fill(float *out, std::size_t count);
    bool done() const { return position_ >= lengthSamples(); }
    int64_t position() const { return position_; }
    // The plan's length, moved by the (under half a period) shifts that
    // lined up its joins.
    int64_t lengthSamples() const;

    // From the next sample, reach `gain` over rampSamples by a raised cosine.
    void setGain(double gain, int64_t rampSamples);
    double gain() const { return gainTo_; }

    const Plan &plan() const { return plan_; }

private:
    struct Rendered {
        std::vector<float> drive;
        int64_t place = 0;  // output sample of the clip's time 0
        bool joins = false;
        int64_t handover = 0;
        bool present = false;
    };

    void renderNext();
    float mixAt(int64_t sample) const;
    double gainAt(int64_t sample) const;

    Plan plan_;
    const DevPara *profile_;
    const LmpPara *motor_;
    int32_t rate_;
    int64_t searchSamples_;
    int64_t crossfadeSamples_;
    int64_t nextIndex_ = 0;
    int64_t position_ = 0;
    int64_t drift_ = 0;
    Rendered current_, next_;
    double gainFrom_ = 1.0, gainTo_ = 1.0;
    int64_t rampStart_ = 0, rampSamples_ = 0;
};

}  // namespace qvx_android
