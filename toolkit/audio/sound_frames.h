// A sound cut into short frames: its level and its brightness over time,
// which the continuous layer follows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qvx_toolkit {

// Frames of about 5 ms: fine enough for a curve a hand can follow, coarse
// enough to keep a minute of sound to 12000 spectra.
constexpr double kFrameMs = 5.0;

struct SoundFrames {
    std::size_t hop = 0;             // samples per frame
    std::vector<float> level;        // RMS of each frame's analytic envelope, full scale 1
    std::vector<float> centroidHz;   // spectral centroid about the frame's centre; NaN if silent
    std::vector<float> flatness;     // spectral flatness there, 0..1; 0 if silent
};

// The shape of a spectrum: where its weight lies, and how evenly it is spread.
struct SpectrumShape {
    float centroidHz;  // NaN when the band holds no energy
    // Geometric over arithmetic mean of the power in the band: about 0.56
    // for white noise (under a Hann window), near 0 for a tone or a chord.
    float flatness;
};

// Spectra of windowed stretches of a sound, restricted to a band (FFTW,
// single precision). One plan per analyser, so one analyser serves a whole
// sound.
class SpectrumAnalyser {
  public:
    SpectrumAnalyser(int32_t rate, double lowHz, double highHz);
    ~SpectrumAnalyser();
    SpectrumAnalyser(const SpectrumAnalyser &) = delete;
    SpectrumAnalyser &operator=(const SpectrumAnalyser &) = delete;

    std::size_t size() const { return size_; }
    // Magnitude-weighted mean frequency of the band, of the `size()` samples
    // from `first` (zeros outside the sound) under a Hann window. NaN when
    // the band holds no energy there.
    float centroidFrom(const std::vector<float> &samples, std::ptrdiff_t first);
    // The centroid as above and the flatness, of one spectrum.
    SpectrumShape shapeFrom(const std::vector<float> &samples, std::ptrdiff_t first);

  private:
    void transform(const std::vector<float> &samples, std::ptrdiff_t first);
    float centroid() const;

    std::size_t size_;
    std::size_t firstBin_, lastBin_;
    float binHz_;
    std::vector<float> window_;
    float *time_;
    void *spectrum_;  // fftwf_complex[size_/2 + 1]
    void *plan_;
};

// `energy`: analyticEnergy(samples). Centroids count the band lowHz-highHz
// (0 for no high edge).
SoundFrames analyseFrames(const std::vector<float> &samples, const std::vector<float> &energy,
                          int32_t rate, double lowHz, double highHz);

}  // namespace qvx_toolkit
