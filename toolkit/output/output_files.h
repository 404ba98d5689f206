// Output files appear whole or not at all, and never in an input's place.
// Every output of a command is planned and checked before anything is
// written; files that are replaced are written under temporary names beside
// them and renamed only once every output has been written.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "toolkit/output/output_sink.h"
#include "toolkit/output/output_target.h"

namespace qvx_toolkit {

class StagedOutputs {
  public:
    // Fills one output through the sink; OutputFailure or InputError on failure.
    using Writer = std::function<void(OutputSink &)>;

    // `inputs`: the files the command reads, which no output may replace.
    explicit StagedOutputs(std::vector<std::string> inputs = {});
    StagedOutputs(const StagedOutputs &) = delete;
    StagedOutputs &operator=(const StagedOutputs &) = delete;
    ~StagedOutputs();

    void add(const std::string &path, Writer write);
    // Writes all, then renames all; on any failure removes every temporary
    // and throws FileError naming the output, with the system's errno when
    // the cause is the system's (0 otherwise).
    void commit();

  private:
    struct Item {
        OutputTarget target;
        Writer write;
        std::string temp;
    };
    void stage(Item &item);
    void writeInPlace(Item &item);
    [[noreturn]] void fail(const Item &item, const std::string &cause, int errorNumber);
    [[noreturn]] void failErrno(const Item &item, int errorNumber);
    void discardPending();

    std::vector<std::string> inputs_;
    std::vector<Item> items_;
    struct Temporary {
        std::string name;
        int interruptSlot;  // registered for removal on SIGINT/SIGTERM
    };
    void releasePending();

    std::vector<Temporary> pending_;
};

}  // namespace qvx_toolkit
