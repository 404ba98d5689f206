#include "toolkit/output/interrupt_cleanup.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <mutex>

namespace qvx_toolkit {

namespace {

// A command stages one temporary per output, a handful at most; threads of
// an embedding program may stage a few more at once.
constexpr int kSlots = 32;

enum SlotState : int { kFree = 0, kFilling = 1, kArmed = 2 };

// Plain storage the handler can read without allocating or locking: a path
// is copied in while the slot is kFilling and only read once it is kArmed.
struct Slot {
    std::atomic<int> state{kFree};
    char path[PATH_MAX];
};

Slot g_slots[kSlots];

static_assert(std::atomic<int>::is_always_lock_free, "the handler reads the states lock-free");

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Async-signal-safe: atomics, unlink and raise only. The disposition was
// reset to the default on entry (SA_RESETHAND), so the signal raised again
// ends the process once this handler returns, with the status it would
// have had.
extern "C" void removeTemporariesAndDie(int signalNumber) {
    const int savedErrno = errno;
    for (Slot &slot : g_slots) {
        if (slot.state.load(std::memory_order_acquire) == kArmed) ::unlink(slot.path);
    }
    errno = savedErrno;
    ::raise(signalNumber);
}

void installHandlers() {
    for (int signalNumber : kSignals) {
        struct sigaction current;
        if (::sigaction(signalNumber, nullptr, &current) != 0) continue;
        const bool byDefault = !(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_DFL;
        if (!byDefault) continue;
        struct sigaction action;
        std::memset(&action, 0, sizeof action);
        action.sa_handler = removeTemporariesAndDie;
        sigemptyset(&action.sa_mask);
        // Every signal of the set is held off while one is handled, so two
        // arriving together do not unlink twice or interrupt the loop.
        for (int other : kSignals) sigaddset(&action.sa_mask, other);
        action.sa_flags = SA_RESETHAND;
        ::sigaction(signalNumber, &action, nullptr);
    }
}

// An absolute name: the handler must find the file whatever the working
// directory is by then.
bool absoluteName(const std::string &path, char (&out)[PATH_MAX]) {
    std::string full = path;
    if (full.empty() || full[0] != '/') {
        char cwd[PATH_MAX];
        if (::getcwd(cwd, sizeof cwd) == nullptr) return false;
        full = std::string(cwd) + "/" + path;
    }
    if (full.size() >= PATH_MAX) return false;
    std::memcpy(out, full.c_str(), full.size() + 1);
    return true;
}

}  // namespace

int registerTemporary(const std::string &path) {
    static std::once_flag installed;
    std::call_once(installed, installHandlers);
    for (int i = 0; i < kSlots; ++i) {
        int expected = kFree;
        if (!g_slots[i].state.compare_exchange_strong(expected, kFilling,
                                                      std::memory_order_acquire)) {
            continue;
        }
        if (!absoluteName(path, g_slots[i].path)) {
            g_slots[i].state.store(kFree, std::memory_order_release);
            return -1;
        }
        g_slots[i].state.store(kArmed, std::memory_order_release);
        return i;
    }
    return -1;
}

void releaseTemporary(int slot) {
    if (slot >= 0 && slot < kSlots) g_slots[slot].state.store(kFree, std::memory_order_release);
}

InterruptsHeld::InterruptsHeld() {
    sigset_t interrupts;
    sigemptyset(&interrupts);
    for (int signalNumber : kSignals) sigaddset(&interrupts, signalNumber);
    ::pthread_sigmask(SIG_BLOCK, &interrupts, &previous_);
}

InterruptsHeld::~InterruptsHeld() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace qvx_toolkit
