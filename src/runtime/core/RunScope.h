#pragma once
// State that lives for one run of the app (singletons, run counters). Each piece registers how to
// reset itself the first time it is used; rt::Runtime resets them all when a run stops and before a
// new one starts, so a restart (and every test) begins as a fresh process would.
#include <functional>

namespace rt::run {

// Registers `reset` under `key` (the state's address); registering a key again does nothing.
void onReset(const void* key, std::function<void()> reset);
// Runs every registered reset, in the order registered.
void resetAll();

}  // namespace rt::run
