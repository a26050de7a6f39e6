#pragma once
// Interrupt (Ctrl-C), terminate, hang-up, alarm and the two user signals as requests to end the
// program in order. Made first thing in main, before any thread starts: the signals are then
// held for the whole process, and the event loop asks whether one came (now and then, or when
// the descriptor says one is there), so the program ends through its own exit path on its own
// thread, never in the middle of a drawing or a write (and never with its shared objects left
// behind, as each signal's default action would leave them). A broken pipe is ignored: the
// write that met it fails and says so instead.

namespace platform {

class EndingSignals {
 public:
  EndingSignals();
  ~EndingSignals();
  EndingSignals(const EndingSignals&) = delete;
  EndingSignals& operator=(const EndingSignals&) = delete;

  // True once one of the signals has arrived (it is taken, so each arrives once).
  bool arrived() { return take() != 0; }
  // The signal that arrived (taken), 0 for none.
  int take();
  // A descriptor that has something to read while one of the signals waits to be taken, for
  // an event loop to wait on; -1 where the system gives none (the loop asks now and then).
  int descriptor() const { return fd_; }

 private:
  int fd_ = -1;
};

// Whether one of the ending signals waits to be taken, held by this thread; nothing is taken.
// A long load or a write that waits on a reader asks it, to stop early and let the program end.
bool ending_signal_pending();

}  // namespace platform
