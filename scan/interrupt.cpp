#include "scan/interrupt.h"

#include <csignal>

namespace {

std::atomic<bool> requested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void on_interrupt(int) {
  requested.store(true, std::memory_order_relaxed);
}

} // namespace

std::atomic<bool>& interrupt_requested() {
  return requested;
}

void catch_interrupts() {
  struct sigaction action {};
  action.sa_handler = on_interrupt;
  sigemptyset(&action.sa_mask);
  // Restart reads and writes the signal lands in; the flag does the rest.
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
}
