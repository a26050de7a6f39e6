#pragma once
// Interrupt (Ctrl-C), terminate, hang-up, alarm and the two user signals as requests to end the
// program in order. Made first thing in main, before any thread starts: the signals are then
// held for the whole process, and the event loop asks now and then whether one came, so the
// program ends through its own exit path on its own thread, never in the middle of a drawing or
// a write (and never with its shared objects left behind, as each signal's default action would
// leave them). A broken pipe is ignored: the write that met it fails and says so instead.

namespace platform {

class EndingSignals {
 public:
  EndingSignals();
  EndingSignals(const EndingSignals&) = delete;
  EndingSignals& operator=(const EndingSignals&) = delete;

  // True once one of the signals has arrived (it is taken, so each arrives once).
  bool arrived() { return take() != 0; }
  // The signal that arrived (taken), 0 for none.
  int take();
};

// Whether one of the ending signals waits to be taken, held by this thread; nothing is taken.
// A long load or a write that waits on a reader asks it, to stop early and let the program end.
bool ending_signal_pending();

}  // namespace platform
