// Output files appear whole or not at all: each is written to a temporary
// name beside its target and renamed only once every output of the command
// has been written.
#pragma once

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace qvx_cli {

class StagedOutputs {
  public:
    // `write` fills the file at the temporary path it is given, throwing on failure.
    using Writer = std::function<void(const std::string &tempPath)>;

    void add(const std::string &path, Writer write);
    // Writes all, then renames all; on any failure removes every temporary
    // and rethrows.
    void commit();
    ~StagedOutputs();

  private:
    void discardPending();

    struct Item {
        std::string path, temp;
        Writer write;
    };
    std::vector<Item> items_;
    std::vector<std::string> pending_;
};

// Truncating stream on the path; InputError naming it when it cannot open.
std::ofstream openOutputFile(const std::string &path, std::ios::openmode mode);

void writeBytesFile(const std::string &path, const std::vector<unsigned char> &bytes);
void writeTextFile(const std::string &path, const std::string &text);

}  // namespace qvx_cli
