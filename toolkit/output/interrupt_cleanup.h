// Temporary files that an interrupt must not leave behind. A staged output
// is written under a temporary name until it is renamed into place; if the
// process is ended by SIGINT, SIGTERM, SIGHUP or SIGQUIT meanwhile, the
// handler installed here removes every temporary still registered and then
// lets the signal end the process as it would have.
//
// The handler is installed only for signals whose disposition is the
// default: a process that handles or ignores a signal itself (an embedding
// interpreter, say) keeps its own way of dealing with it.
#pragma once

#include <signal.h>

#include <string>

namespace qvx_toolkit {

// Registers `path` for removal on an interrupt; returns a slot for
// releaseTemporary, or -1 when every slot is taken (the file is then only
// removed by the caller, as before). Thread-safe.
int registerTemporary(const std::string &path);

// The file is renamed or removed: the interrupt no longer concerns it.
void releaseTemporary(int slot);

// Holds the interrupts off this thread while alive, so that a file can be
// created and registered with no interrupt falling in between.
class InterruptsHeld {
  public:
    InterruptsHeld();
    ~InterruptsHeld();
    InterruptsHeld(const InterruptsHeld &) = delete;
    InterruptsHeld &operator=(const InterruptsHeld &) = delete;

  private:
    sigset_t previous_;
};

}  // namespace qvx_toolkit
