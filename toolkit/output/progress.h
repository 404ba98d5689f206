// Progress of long work (a big CSV file, a batch of renders), shown on the
// terminal as one line on stderr that is redrawn in place and cleared when
// the work ends. It shows only when stderr is a terminal and the work has
// already taken a while, so quick runs, pipes and logs stay clean.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>

namespace qvx_toolkit {

class Progress {
  public:
    // `label` names the work ("writing a.csv"). The line appears once
    // `delay` has passed; by default only on a terminal.
    explicit Progress(std::string label, std::FILE *out = stderr);
    Progress(std::string label, std::FILE *out, bool terminal,
             std::chrono::milliseconds delay = std::chrono::milliseconds(1000));
    Progress(const Progress &) = delete;
    Progress &operator=(const Progress &) = delete;
    ~Progress();  // clears the line

    // `done` of `total` units; cheap enough to call for every unit.
    void update(double done, double total);

    bool shown() const { return shown_; }

  private:
    using Clock = std::chrono::steady_clock;
    std::string label_;
    std::FILE *out_;
    bool terminal_;
    Clock::time_point start_, lastDrawn_;
    std::chrono::milliseconds delay_;
    bool shown_ = false;
};

}  // namespace qvx_toolkit
