#pragma once
// The keyboard hook across processes and the keys held as it saw them. Private to the real
// window system (sdl_system.cpp).
//
// One process of a session holds the desktop's hook: a root property names a window of its own
// connection. Every other process of the session sends each key of its windows there and waits
// briefly for the answer (consumed or not); the holder's hook decides.

#include <X11/Xlib.h>

#include <functional>
#include <set>
#include <string>

#include "platform/win/system.h"
#include "platform/win/x_windows.h"

namespace platform::win {

class CrossProcessKeyHook {
 public:
  // `is_ours` tells the windows of this window system from other processes' windows.
  CrossProcessKeyHook(XWindows& x, std::string session, std::function<bool(WindowHandle)> is_ours);
  CrossProcessKeyHook(const CrossProcessKeyHook&) = delete;
  CrossProcessKeyHook& operator=(const CrossProcessKeyHook&) = delete;
  ~CrossProcessKeyHook();

  // Our hook: while there is one we hold the desktop's hook, otherwise keys go to its holder.
  void set_hook(KeyHook hook);
  bool holding() const { return hook_box_ != 0; }
  // Gives up the desktop's hook (the hook itself is kept).
  void withdraw() { publish_hook(false); }

  // The hook's decision on a key of our windows: our hook's, or the holder's.
  void decide(KeyHookEvent& event);

  // A key of our windows as SDL dispatched it.
  void note_own_key(int scan_code, bool down, bool repeat);
  // The keys held as the X server has them: a key the tables hold that the server reports up is
  // released. A release is lost when the window that had the keyboard goes away or the focus
  // moves on; without this every lower key code would resolve to the key left down.
  void reread_held_keys();
  KeyState key_state() const;
  bool scroll_lock_on() const;

  // A key forwarded to our hook is answered, and the end of a window a forwarded key went down
  // in has the keys read again; true when `e` was the hook's alone.
  bool take(const XEvent& e);

 private:
  Atom atom(const char* name) const;
  Atom hook_property() const;
  void publish_hook(bool on);
  ::Window hook_holder() const;
  void forward_key(KeyHookEvent& event);
  void answer_forwarded_key(const XClientMessageEvent& m);
  void watch_key_window(WindowHandle window);
  void toggle_lock_key(int scan_code);

  XWindows& x_;
  std::string session_;  // the cockpit session whose processes share the keyboard hook
  std::function<bool(WindowHandle)> is_ours_;
  KeyHook hook_;
  ::Window hook_box_ = 0;   // receives the keys other processes forward while we hold the hook
  ::Window reply_box_ = 0;  // receives the holder's answers to the keys we forward
  long key_sequence_ = 0;
  KeyState own_keys_{};        // keys of our windows held now, by scan code
  KeyState forwarded_keys_{};  // keys of other processes' windows held now, by scan code
  std::set<WindowHandle> key_windows_;  // other processes' windows a forwarded key went down in
  bool scroll_toggle_ = false;  // Scroll Lock's toggle, from the presses the hook saw
};

}  // namespace platform::win
