/*
 * Shows a message box on an X connection of its own and turns keys, clicks and closing into the
 * index of a button. Opening converts the strings to Latin-1, measures them with the font that
 * will draw them and maps a window of the resulting size. The layout is then fixed, and drawing
 * and hit testing read the same rectangles. Polling and waiting feed events to one handler, which
 * yields an index once an answer is given. An answer does not take the box down; destroying the
 * object does.
 */
#include "platform/win/x_message_box.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>

namespace platform::win {

namespace {

// The core fonts speak Latin-1: UTF-8 letters outside it show as '?'.
std::string to_latin1(const std::string& utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    unsigned cp = c;
    std::size_t len = 1;
    // A two-byte sequence carries 5 + 6 bits: C3 A9 gives (3 << 6) | 0x29 = 0xE9, which is é in
    // Latin-1 as well. The length test keeps a lead byte at the very end from reading past the
    // string; it falls through to '?'.
    if (c >= 0xC0 && c < 0xE0 && i + 1 < utf8.size()) {
      cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
      len = 2;
    } else if (c >= 0xE0) {
      cp = '?';
      // The whole sequence is skipped, so one character shows as one '?'. A sequence cut short
      // moves i past the end, which simply ends the loop.
      len = c >= 0xF0 ? 4 : 3;
    } else if (c >= 0x80) {
      cp = '?';
    }
    // Two-byte sequences reach beyond Latin-1 too: C5 81 decodes to 0x141 and becomes '?'.
    out += static_cast<char>(cp < 256 ? cp : '?');
    i += len;
  }
  return out;
}

// The result has at least one line, even for empty text, and a trailing newline adds an empty one.
// Carriage returns are dropped, so CRLF counts as a single break.
std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else if (c != '\r') {
      line += c;
    }
  }
  lines.push_back(line);
  return lines;
}

// Pixel measures relative to the window. The rectangles are in the order of the labels, so an
// index into one serves for the other and is also the answer returned.
struct Layout {
  int width = 0, height = 0, line_height = 0, ascent = 0;
  std::vector<XRectangle> buttons;
};

constexpr int kMargin = 16, kButtonGap = 10, kButtonPad = 14;

Layout lay_out(XFontStruct* font, const std::vector<std::string>& lines, const std::vector<std::string>& labels) {
  Layout l;
  l.ascent = font->ascent;
  l.line_height = font->ascent + font->descent + 2;
  int text_width = 0;
  for (const auto& s : lines) text_width = std::max(text_width, XTextWidth(font, s.c_str(), static_cast<int>(s.size())));
  const int button_height = l.line_height + 10;
  int row = 0;
  std::vector<int> widths;
  for (const auto& s : labels) {
    const int w = std::max(70, XTextWidth(font, s.c_str(), static_cast<int>(s.size())) + 2 * kButtonPad);
    widths.push_back(w);
    // The gap is counted only before the second and later buttons: two of 70 px make a row of 70 +
    // 10 + 70 = 150.
    row += w + (row > 0 ? kButtonGap : 0);
  }
  // The content is at least 200 px wide, so the box is at least 232. The 150 px row then starts at
  // (232 - 150) / 2 = 41, with the second button at 121.
  l.width = std::max({text_width, row, 200}) + 2 * kMargin;
  const int text_height = static_cast<int>(lines.size()) * l.line_height;
  l.height = kMargin + text_height + kMargin + button_height + kMargin;
  int x = (l.width - row) / 2;
  const int y = kMargin + text_height + kMargin;
  for (int w : widths) {
    l.buttons.push_back({static_cast<short>(x), static_cast<short>(y), static_cast<unsigned short>(w),
                         static_cast<unsigned short>(button_height)});
    x += w + kButtonGap;
  }
  return l;
}

void draw(Display* d, ::Window w, GC gc, XFontStruct* font, const Layout& l, const std::vector<std::string>& lines,
          const std::vector<std::string>& labels, int enter_index) {
  const unsigned long black = BlackPixel(d, DefaultScreen(d));
  const unsigned long white = WhitePixel(d, DefaultScreen(d));
  // Clears with the same pixel value as the window's background, then repaints everything; no
  // partial redraw is attempted.
  XSetForeground(d, gc, 0xE8E8E8);
  XFillRectangle(d, w, gc, 0, 0, static_cast<unsigned>(l.width), static_cast<unsigned>(l.height));
  XSetForeground(d, gc, black);
  // XDrawString takes the baseline and not the top of the text, hence the added ascent.
  for (std::size_t i = 0; i < lines.size(); ++i)
    XDrawString(d, w, gc, kMargin, kMargin + static_cast<int>(i) * l.line_height + l.ascent, lines[i].c_str(),
                static_cast<int>(lines[i].size()));
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const XRectangle& b = l.buttons[i];
    XSetForeground(d, gc, white);
    XFillRectangle(d, w, gc, b.x, b.y, b.width, b.height);
    XSetForeground(d, gc, black);
    XDrawRectangle(d, w, gc, b.x, b.y, b.width, b.height);
    // A second outline, 2 px inside the first, marks the button that Enter chooses.
    if (static_cast<int>(i) == enter_index) XDrawRectangle(d, w, gc, b.x + 2, b.y + 2, b.width - 4u, b.height - 4u);
    const int tw = XTextWidth(font, labels[i].c_str(), static_cast<int>(labels[i].size()));
    // The line height includes 2 px of spacing below the glyphs; the extra 1 moves the label down
    // by half of that to centre it.
    XDrawString(d, w, gc, b.x + (b.width - tw) / 2, b.y + (b.height - l.line_height) / 2 + l.ascent + 1,
                labels[i].c_str(), static_cast<int>(labels[i].size()));
  }
  XFlush(d);
}

}  // namespace

struct XMessageBox::Impl {
  Display* d = nullptr;
  XFontStruct* font = nullptr;
  ::Window w = 0;
  GC gc = nullptr;
  Atom delete_window = 0;
  std::vector<std::string> lines, labels;
  Layout l;
  int on_enter = 0, on_escape = 0, pressed = -1;

  // The right and bottom edges are excluded: a button at x 41 with width 70 takes 41 to 110.
  // Returns -1 between buttons.
  int button_at(int px, int py) const {
    for (std::size_t i = 0; i < l.buttons.size(); ++i) {
      const XRectangle& b = l.buttons[i];
      if (px >= b.x && px < b.x + b.width && py >= b.y && py < b.y + b.height) return static_cast<int>(i);
    }
    return -1;
  }

  std::optional<int> handle(XEvent& e) {
    switch (e.type) {
      case MapNotify:
        // Without a window manager nobody else gives the box the keyboard.
        XSetInputFocus(d, w, RevertToParent, CurrentTime);
        break;
      case Expose:
        // Expose events come in runs with a falling count; drawing at 0 repaints once per run.
        if (e.xexpose.count == 0) draw(d, w, gc, font, l, lines, labels, on_enter);
        break;
      case KeyPress: {
        const KeySym sym = XLookupKeysym(&e.xkey, 0);
        if (sym == XK_Return || sym == XK_KP_Enter) return on_enter;
        if (sym == XK_Escape) return on_escape;
        break;
      }
      case ButtonPress:
        if (e.xbutton.button == Button1) pressed = button_at(e.xbutton.x, e.xbutton.y);
        break;
      case ButtonRelease: {
        // A click counts only when press and release hit the same button, so sliding off before
        // letting go cancels it. Any release clears the press.
        const int hit = pressed;
        pressed = -1;
        if (e.xbutton.button == Button1 && hit >= 0 && button_at(e.xbutton.x, e.xbutton.y) == hit) return hit;
        break;
      }
      case ClientMessage:
        // The window manager's close request arrives as a message and leaves the window in place;
        // it is answered like Escape.
        if (static_cast<Atom>(e.xclient.data.l[0]) == delete_window) return on_escape;
        break;
      case DestroyNotify: return on_escape;
      default: break;
    }
    return std::nullopt;
  }
};

std::unique_ptr<XMessageBox> XMessageBox::open(const std::string& title, const std::string& text,
                                               const std::vector<std::string>& buttons, int enter_index,
                                               int escape_index) {
  // Without a button there is no index to return, and the clamps at the end would get an upper
  // bound of -1.
  if (buttons.empty()) return nullptr;
  Display* d = XOpenDisplay(nullptr);
  if (!d) return nullptr;
  XFontStruct* font = XLoadQueryFont(d, "fixed");
  if (!font) {
    XCloseDisplay(d);
    return nullptr;
  }
  // The constructor is private, so make_unique cannot reach it. Once d is stored, the box's
  // destructor owns the connection and the font, and returning early needs no clean-up by hand.
  std::unique_ptr<XMessageBox> box(new XMessageBox);
  Impl& m = *box->impl_;
  m.d = d;
  m.font = font;
  m.lines = split_lines(to_latin1(text));
  for (const auto& b : buttons) m.labels.push_back(to_latin1(b));
  m.l = lay_out(font, m.lines, m.labels);
  const Layout& l = m.l;
  const int screen = DefaultScreen(d);
  // A box larger than the screen starts at the top left corner instead of at a negative position.
  const int x = std::max(0, (DisplayWidth(d, screen) - l.width) / 2);
  const int y = std::max(0, (DisplayHeight(d, screen) - l.height) / 2);
  const ::Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), x, y, static_cast<unsigned>(l.width),
                                         static_cast<unsigned>(l.height), 1, BlackPixel(d, screen), 0xE8E8E8);
  m.w = w;
  // XClassHint wants writable strings, hence the local copy. Name and class are both set to it.
  std::string cls = "MessageBox";
  XClassHint hint{cls.data(), cls.data()};
  XSetClassHint(d, w, &hint);
  // The title is stored twice: in Latin-1 as the classic name, and in the original UTF-8 for
  // window managers that read _NET_WM_NAME.
  const std::string latin_title = to_latin1(title);
  XStoreName(d, w, latin_title.c_str());
  XChangeProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), XInternAtom(d, "UTF8_STRING", False), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
  const Atom dialog = XInternAtom(d, "_NET_WM_WINDOW_TYPE_DIALOG", False);
  XChangeProperty(d, w, XInternAtom(d, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&dialog), 1);
  m.delete_window = XInternAtom(d, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(d, w, &m.delete_window, 1);
  XSizeHints size{};
  size.flags = PMinSize | PMaxSize | PPosition;
  size.x = x;
  size.y = y;
  // Equal minimum and maximum ask the window manager for a fixed size, as the layout is computed
  // once and not redone.
  size.min_width = size.max_width = l.width;
  size.min_height = size.max_height = l.height;
  XSetWMNormalHints(d, w, &size);
  // Events are selected before the window is mapped; otherwise the first MapNotify and Expose
  // could be missed, leaving the box without focus or unpainted.
  XSelectInput(d, w, ExposureMask | KeyPressMask | ButtonPressMask | ButtonReleaseMask | StructureNotifyMask);
  m.gc = XCreateGC(d, w, 0, nullptr);
  XSetFont(d, m.gc, font->fid);
  XMapRaised(d, w);
  XFlush(d);
  const int last = static_cast<int>(buttons.size()) - 1;
  // Out-of-range indices are pulled to the nearest button: with three buttons, -1 becomes 0 and 5
  // becomes 2.
  m.on_enter = std::clamp(enter_index, 0, last);
  m.on_escape = std::clamp(escape_index, 0, last);
  return box;
}

XMessageBox::XMessageBox() : impl_(std::make_unique<Impl>()) {}

// The server resources are released while the connection is still open, so closing it comes last.
// A box that never got a connection has nothing to free.
XMessageBox::~XMessageBox() {
  Impl& m = *impl_;
  if (!m.d) return;
  XFreeGC(m.d, m.gc);
  XFreeFont(m.d, m.font);
  XDestroyWindow(m.d, m.w);
  XCloseDisplay(m.d);
}

std::optional<int> XMessageBox::poll() {
  Impl& m = *impl_;
  // Stops at the first answer and leaves later events queued for another call.
  while (XPending(m.d) > 0) {
    XEvent e;
    XNextEvent(m.d, &e);
    if (auto answer = m.handle(e)) return answer;
  }
  return std::nullopt;
}

int XMessageBox::wait() {
  Impl& m = *impl_;
  for (;;) {
    XEvent e;
    XNextEvent(m.d, &e);
    if (auto answer = m.handle(e)) return *answer;
  }
}

std::optional<int> show_x_message_box(const std::string& title, const std::string& text,
                                      const std::vector<std::string>& buttons, int enter_index, int escape_index) {
  auto box = XMessageBox::open(title, text, buttons, enter_index, escape_index);
  if (!box) return std::nullopt;
  // The index is taken before the box goes out of scope, which removes it from the screen.
  return box->wait();
}

}  // namespace platform::win
