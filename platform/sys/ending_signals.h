#pragma once
// Interrupt (Ctrl-C), terminate and hang-up as requests to end the program in order. Made first
// thing in main, before any thread starts: the signals are then held for the whole process, and
// the event loop asks now and then whether one came, so the program ends through its own exit
// path on its own thread, never in the middle of a drawing or a write.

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

}  // namespace platform
