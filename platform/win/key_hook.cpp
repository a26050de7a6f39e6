// The keyboard hook across processes: the holder named on the root window, keys forwarded to it
// and answered, and the keys held as the hook saw them.

#include "platform/win/key_hook.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>

#include <chrono>
#include <thread>
#include <utility>

#include "platform/win/scan_codes.h"

namespace platform::win {

CrossProcessKeyHook::CrossProcessKeyHook(XWindows& x, std::string session, std::function<bool(WindowHandle)> is_ours)
    : x_(x), session_(std::move(session)), is_ours_(std::move(is_ours)) {}

CrossProcessKeyHook::~CrossProcessKeyHook() {
  if (reply_box_) XDestroyWindow(x_.display(), reply_box_);
}

void CrossProcessKeyHook::set_hook(KeyHook hook) {
  hook_ = std::move(hook);
  publish_hook(static_cast<bool>(hook_));
}

void CrossProcessKeyHook::decide(KeyHookEvent& event) {
  if (hook_) {
    auto hook = hook_;
    hook(event);
  } else {
    forward_key(event);
  }
}

void CrossProcessKeyHook::note_own_key(int scan_code, bool down, bool repeat) {
  if (down && !repeat) toggle_lock_key(scan_code);
  own_keys_[static_cast<std::size_t>(scan_code)] = down ? 0x80 : 0;
}

void CrossProcessKeyHook::reread_held_keys() {
  Display* d = x_.display();
  if (!d) return;
  char server[32] = {};
  XQueryKeymap(d, server);
  for (int code = 1; code < static_cast<int>(own_keys_.size()); ++code) {
    const auto i = static_cast<std::size_t>(code);
    if (own_keys_[i] == 0 && forwarded_keys_[i] == 0) continue;
    const int key = x_keycode_of_scan_code(code);
    if (key <= 0 || key >= 256) continue;
    if ((server[key / 8] & (1 << (key % 8))) == 0) own_keys_[i] = forwarded_keys_[i] = 0;
  }
}

// Kept from the key events as they are dispatched (SDL's own table runs ahead of them: it
// already holds the release of a key whose press is still being handled).
KeyState CrossProcessKeyHook::key_state() const {
  KeyState state = forwarded_keys_;
  for (std::size_t i = 0; i < state.size(); ++i) state[i] |= own_keys_[i];
  return state;
}

// The keyboard's Scroll Lock light where the server drives one from a modifier or control;
// otherwise (the usual X keymap binds Scroll_Lock to nothing, so its light never changes) the
// key's own toggle as the keyboard hook saw it.
bool CrossProcessKeyHook::scroll_lock_on() const {
  if (Display* d = x_.display()) {
    Bool on = False;
    XkbIndicatorMapRec map{};
    if (XkbGetNamedIndicator(d, XInternAtom(d, "Scroll Lock", False), nullptr, &on, &map, nullptr) &&
        (map.mods.mask != 0 || map.ctrls != 0 || (map.which_groups != 0 && map.groups != 0)))
      return on;
  }
  return scroll_toggle_;
}

bool CrossProcessKeyHook::take(const XEvent& e) {
  if (e.type == ClientMessage && hook_box_ && e.xclient.window == hook_box_ &&
      e.xclient.message_type == atom("COCKPIT_KEY")) {
    answer_forwarded_key(e.xclient);
    return true;
  }
  const WindowHandle h = e.xany.window;
  if (e.type == DestroyNotify && e.xdestroywindow.window == h && key_windows_.erase(h) != 0) reread_held_keys();
  return false;
}

Atom CrossProcessKeyHook::atom(const char* name) const { return XInternAtom(x_.display(), name, False); }

// The root property that names the desktop's hook holder: a window of its own connection.
Atom CrossProcessKeyHook::hook_property() const {
  return XInternAtom(x_.display(), ("COCKPIT_KEY_HOOK" + session_).c_str(), False);
}

void CrossProcessKeyHook::publish_hook(bool on) {
  if (!on && !hook_box_) return;
  Display* d = x_.display();
  if (!d) return;
  const ::Window root = DefaultRootWindow(d);
  if (on && !hook_box_) {
    hook_box_ = XCreateWindow(d, root, -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent, 0, nullptr);
  }
  if (on) {
    const unsigned long id = hook_box_;
    XChangeProperty(d, root, hook_property(), XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&id), 1);
  } else if (hook_box_) {
    if (hook_holder() == hook_box_) XDeleteProperty(d, root, hook_property());
    XDestroyWindow(d, hook_box_);
    hook_box_ = 0;
  }
  XFlush(d);
}

::Window CrossProcessKeyHook::hook_holder() const {
  Display* d = x_.display();
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  ::Window holder = 0;
  if (XGetWindowProperty(d, DefaultRootWindow(d), hook_property(), 0, 1, False, XA_WINDOW, &type, &format, &count,
                         &after, &data) == Success &&
      data) {
    if (type == XA_WINDOW && format == 32 && count == 1) holder = static_cast<::Window>(*reinterpret_cast<unsigned long*>(data));
    XFree(data);
  }
  return holder;
}

// Sends a key of our windows to the desktop's hook holder and waits briefly for its answer.
void CrossProcessKeyHook::forward_key(KeyHookEvent& event) {
  Display* d = x_.display();
  if (!d) return;
  const ::Window holder = hook_holder();
  if (holder == 0 || holder == hook_box_ || !x_window_exists(d, holder)) return;
  if (!reply_box_) reply_box_ = XCreateWindow(d, DefaultRootWindow(d), -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent, 0, nullptr);
  const long sequence = ++key_sequence_;
  XEvent m{};
  m.xclient.type = ClientMessage;
  m.xclient.window = holder;
  m.xclient.message_type = atom("COCKPIT_KEY");
  m.xclient.format = 32;
  m.xclient.data.l[0] = sequence;
  m.xclient.data.l[1] = (event.scan_code & 0xFF) | (event.down ? 0x100 : 0) | ((event.shift & 0xFF) << 16);
  m.xclient.data.l[2] = static_cast<long>(event.process);
  m.xclient.data.l[3] = static_cast<long>(event.window);
  m.xclient.data.l[4] = static_cast<long>(reply_box_);
  XSendEvent(d, holder, False, NoEventMask, &m);
  XFlush(d);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
  while (std::chrono::steady_clock::now() < deadline) {
    while (XPending(d) > 0) {
      XEvent e;
      XNextEvent(d, &e);
      if (e.type == ClientMessage && e.xclient.window == reply_box_ && e.xclient.message_type == atom("COCKPIT_KEY_ANSWER")) {
        if (e.xclient.data.l[0] == sequence) {
          event.consumed = e.xclient.data.l[1] != 0;
          return;
        }
        continue;  // the late answer to a key that was already let through
      }
      x_.put_aside(e);  // for the next pass of the loop
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// A key forwarded by another process: our hook decides, the sender hears whether it was consumed.
void CrossProcessKeyHook::answer_forwarded_key(const XClientMessageEvent& m) {
  KeyHookEvent k;
  k.scan_code = static_cast<int>(m.data.l[1] & 0xFF);
  k.down = (m.data.l[1] & 0x100) != 0;
  k.shift = static_cast<int>((m.data.l[1] >> 16) & 0xFF);
  k.process = m.data.l[2];
  k.window = static_cast<WindowHandle>(m.data.l[3]);
  // SDL sees only the keys of our own windows: the keyboard state the hook reads must hold
  // the forwarded key too.
  auto& held = forwarded_keys_[static_cast<std::size_t>(k.scan_code)];
  if (k.down && held == 0) toggle_lock_key(k.scan_code);
  held = k.down ? 0x80 : 0;
  if (k.down) watch_key_window(k.window);
  if (hook_) {
    auto hook = hook_;
    hook(k);
  }
  const ::Window reply_to = static_cast<::Window>(m.data.l[4]);
  Display* d = x_.display();
  if (!d || reply_to == 0) return;
  XEvent a{};
  a.xclient.type = ClientMessage;
  a.xclient.window = reply_to;
  a.xclient.message_type = atom("COCKPIT_KEY_ANSWER");
  a.xclient.format = 32;
  a.xclient.data.l[0] = m.data.l[0];
  a.xclient.data.l[1] = k.consumed ? 1 : 0;
  XSendEvent(d, reply_to, False, NoEventMask, &a);
  XFlush(d);
}

// The end of another process's window that a forwarded key went down in is noticed, so that
// the keys are read again then.
void CrossProcessKeyHook::watch_key_window(WindowHandle window) {
  Display* d = x_.display();
  if (!d || window == 0 || is_ours_(window) || key_windows_.count(window) != 0) return;
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, static_cast<::Window>(window), &a)) return;
  XSelectInput(d, static_cast<::Window>(window), a.your_event_mask | StructureNotifyMask);
  XFlush(d);
  key_windows_.insert(window);
}

// A press (not a repeat) of Scroll Lock turns its toggle over.
void CrossProcessKeyHook::toggle_lock_key(int scan_code) {
  if (scan_code == scan::scroll_lock) scroll_toggle_ = !scroll_toggle_;
}

}  // namespace platform::win
