#include "toolkit/output/progress.h"

#include <unistd.h>

namespace qvx_toolkit {

namespace {

// Redrawn at most this often: a terminal line is cheap, but not free.
constexpr std::chrono::milliseconds kRedraw(100);

}  // namespace

Progress::Progress(std::string label, std::FILE *out)
    : Progress(std::move(label), out, ::isatty(::fileno(out)) == 1) {}

Progress::Progress(std::string label, std::FILE *out, bool terminal,
                   std::chrono::milliseconds delay)
    : label_(std::move(label)),
      out_(out),
      terminal_(terminal),
      start_(Clock::now()),
      lastDrawn_(start_),
      delay_(delay) {}

Progress::~Progress() {
    if (shown_) {
        std::fputs("\r\033[K", out_);  // back to the line's start, erased
        std::fflush(out_);
    }
}

void Progress::update(double done, double total) {
    // Written as a negation so that a NaN total is turned away along with zero and negative ones.
    if (!terminal_ || !(total > 0)) return;
    const Clock::time_point now = Clock::now();
    // With a delay of 1000 ms, calls at 1000, 1050 and 1100 ms draw, skip and draw.
    if (now - start_ < delay_ || (shown_ && now - lastDrawn_ < kRedraw)) return;
    const double percent = done >= total ? 100.0 : done < 0 ? 0.0 : 100.0 * done / total;
    std::fprintf(out_, "\r\033[Kquorvantelix: %s: %3.0f %%", label_.c_str(), percent);
    std::fflush(out_);
    shown_ = true;
    lastDrawn_ = now;
}

}  // namespace qvx_toolkit
