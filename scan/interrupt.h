// Ctrl-C (SIGINT) asks the run to stop soon: the handler only raises a
// flag, which the workers check between steps and the command after each
// distance, so files are never left half-written.
#pragma once

#include <atomic>

// The flag the handler raises; lock-free, so a signal handler may set it.
std::atomic<bool>& interrupt_requested();

// Installs the handler for SIGINT.
void catch_interrupts();

// The exit status of a program ended by SIGINT, as shells report it.
inline constexpr int interrupted_status = 130;
