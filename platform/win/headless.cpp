/*
 * Simulates a window system in memory for one process, with other processes' windows beside its
 * own in one map keyed by handle. Time is a counter that advance(), run() and sleep() move; timers
 * fire against it, and posted tasks run between ticks. Window operations look a handle up with
 * find(), which gives null for an unknown one. Handlers and watchers run directly inside the
 * operation that causes them, while invalidate() and the child-list actions go through post() and
 * wait for the loop. Callbacks are copied before they are called, since they may change or destroy
 * the window that holds them.
 */
#include "platform/win/headless.h"

#include <algorithm>

#include "platform/win/scan_codes.h"

namespace platform::win {

// The calendar starts at noon UTC on 1 July 2004, whatever the host's clock says.
HeadlessSystem::HeadlessSystem(ProcessId pid)
    : pid_(pid), wall_at_zero_(std::chrono::sys_days{std::chrono::year{2004} / 7 / 1} + std::chrono::hours{12}) {}

HeadlessSystem::~HeadlessSystem() = default;

// ---- clock and loop ----

std::chrono::system_clock::time_point HeadlessSystem::wall_now() const { return wall_at_zero_ + now_; }

// Stores the calendar time that belongs to clock zero: setting 10:00:00 when now_ is 5 s stores
// 09:59:55, so wall_now() gives 10:00:00 and moves on with the clock.
void HeadlessSystem::set_wall_clock(std::chrono::system_clock::time_point at) { wall_at_zero_ = at - now_; }

void HeadlessSystem::run_posted() {
  // Tasks posted while these run wait for the next round, so a task that posts itself again
  // cannot hold the loop.
  auto round = std::move(posted_);
  // A moved-from deque has no promised content, so it is emptied before the tasks post into it.
  posted_.clear();
  for (auto& task : round) task();
}

void HeadlessSystem::advance(Duration step) {
  // A negative step counts as zero: it cannot turn the clock back, but timers already due still
  // fire.
  if (step < Duration{0}) step = Duration{0};
  const Duration target = now_ + step;
  descriptors_.serve();
  run_posted();
  // One timer fires per turn and the next due time is asked for again, as a tick may add, stop or
  // shift timers. For a step of 100 ms from 0 with timers due at 40 and 130, the first fires with
  // now_ at 40, the second waits, and the clock ends at 100.
  while (!quit_) {
    auto due = timers_.next_due();
    if (!due || *due > target) break;
    // An overdue timer fires at the present time; the clock is not set back to its due time.
    if (*due > now_) now_ = *due;
    timers_.fire_one_due(now_);
    run_posted();
  }
  // A handler that advanced the clock itself may have taken it past the target.
  now_ = std::max(now_, target);
  // This round runs even after quit(), which stops only the ticks.
  run_posted();
}

// Handles what is due at the present time without moving the clock. Unlike in advance(), tasks
// posted by a tick here wait for the next call.
void HeadlessSystem::do_events() {
  descriptors_.serve();
  run_posted();
  while (!quit_ && timers_.fire_one_due(now_)) {
  }
}

int HeadlessSystem::run() {
  // The limit counts from this call, not from clock zero.
  const Duration limit = now_ + run_limit;
  run_posted();
  while (!quit_) {
    auto due = timers_.next_due();
    // With no timer due, moving the clock would bring nothing, so the run ends. Watched
    // descriptors are served only inside advance() and do not keep the loop going.
    if (!due || *due > limit) return -1;
    advance(std::max(Duration{0}, *due - now_));
  }
  return exit_code_;
}

void HeadlessSystem::quit(int exit_code) {
  if (quit_) return;  // the first request decides the exit code
  // Nothing here clears the flag, so a later run() does one round of posted tasks and returns the
  // same exit code.
  quit_ = true;
  exit_code_ = exit_code;
}

TimerId HeadlessSystem::set_timer(Duration interval, std::function<void()> tick, bool enabled) {
  const TimerId id = timers_.add(now_, interval, std::move(tick), enabled);
  timer_log_.push_back({now_, id, interval, false});
  return id;
}

void HeadlessSystem::kill_timer(TimerId id) {
  // Logged before the removal, while the table can still give the interval.
  timer_log_.push_back({now_, id, timers_.interval(id), true});
  timers_.remove(id);
}

MessageBoxResult HeadlessSystem::message_box(std::string_view text, std::string_view title,
                                             MessageBoxButtons buttons, MessageBoxIcon icon) {
  message_boxes_.push_back({std::string(text), std::string(title), buttons, icon});
  // Queued answers are used in order and are not checked against the buttons of the box.
  if (!answers_.empty()) {
    const auto answer = answers_.front();
    answers_.pop_front();
    return answer;
  }
  return buttons == MessageBoxButtons::YesNo ? MessageBoxResult::Yes : MessageBoxResult::Ok;
}

// A notice is recorded as an OK box; it takes no queued answer, as nobody waits for it.
void HeadlessSystem::notice_box(std::string_view text, std::string_view title) {
  message_boxes_.push_back({std::string(text), std::string(title), MessageBoxButtons::Ok, MessageBoxIcon::Plain});
}

// ---- windows ----

std::shared_ptr<HeadlessSystem::Window> HeadlessSystem::find(WindowHandle h) const {
  // The shared pointer lets a caller go on using a window that a handler has meanwhile taken out
  // of the map.
  auto it = windows_.find(h);
  return it == windows_.end() ? nullptr : it->second;
}

// Makes one zero word per pixel, so 4 by 3 gives 12, and drops the old contents. A negative side
// counts as 0.
static void resize_pixels(std::vector<std::uint32_t>& pixels, const Rect& r) {
  pixels.assign(static_cast<std::size_t>(std::max(0, r.width)) * static_cast<std::size_t>(std::max(0, r.height)), 0);
}

WindowHandle HeadlessSystem::create_window(const WindowSpec& spec, WindowHandlers handlers) {
  // The desktop has no entry in windows_, so a top-level window is asked for with parent 0, not
  // with the desktop's handle.
  if (spec.parent != 0 && !find(spec.parent)) return 0;
  auto w = std::make_shared<Window>();
  // Handles only count up and are not reused, so walking the map goes in order of creation; the
  // searches depend on this to return the oldest match.
  w->handle = ++last_handle_;
  w->pid = pid_;
  w->window_class = spec.window_class;
  w->title = spec.title;
  w->rect = spec.rect;
  w->visible = spec.visible;
  w->ours = true;
  w->parent = spec.parent == 0 ? kDesktop : spec.parent;
  // Only a top-level window keeps an owner.
  w->owner = spec.parent == 0 ? spec.owner : 0;
  w->handlers = std::move(handlers);
  resize_pixels(w->pixels, w->rect);
  windows_.emplace(w->handle, w);
  children_changed(w->parent);
  return w->handle;
}

WindowHandle HeadlessSystem::owner_of(WindowHandle window) const {
  const auto w = find(window);
  return w ? w->owner : 0;
}

WindowHandle HeadlessSystem::add_foreign_window(ProcessId pid, std::string window_class, std::string title, Rect rect,
                                                WindowHandle parent) {
  if (parent != 0 && !find(parent)) return 0;
  // The ours flag stays false, so mouse input, present() and destroy_window() leave this window
  // alone, while its watcher still gets notices.
  auto w = std::make_shared<Window>();
  w->handle = ++last_handle_;
  w->pid = pid;
  w->window_class = std::move(window_class);
  w->title = std::move(title);
  w->rect = rect;
  w->visible = true;
  w->parent = parent == 0 ? kDesktop : parent;
  windows_.emplace(w->handle, w);
  children_changed(w->parent);
  return w->handle;
}

void HeadlessSystem::notify(const std::shared_ptr<Window>& w, WindowNotice notice) {
  if (w->watcher) {
    auto watcher = w->watcher;  // the watcher may replace itself
    watcher(w->handle, notice);
  }
}

void HeadlessSystem::children_changed(WindowHandle parent) {
  auto p = find(parent);
  if (!p || !p->children_changed) return;
  // Each change posts its own call, so two changes before the next round run the action twice. The
  // parent is looked up again in the task, as it may be gone by then.
  post([this, parent] {
    auto still = find(parent);
    if (!still || !still->children_changed) return;
    auto changed = still->children_changed;  // the action may replace itself
    changed();
  });
}

void HeadlessSystem::watch_children(WindowHandle parent, std::function<void()> changed) {
  if (auto p = find(parent)) p->children_changed = std::move(changed);
}

// Removes a window and what is inside it, children first. When dying names a process, children in
// its save set move to the desktop with their own children still inside; 0 means that no save set
// applies.
void HeadlessSystem::remove_tree(WindowHandle h, ProcessId dying) {
  auto w = find(h);
  if (!w) return;
  children_changed(w->parent);
  // The handles are gathered first, since the recursion erases entries from windows_.
  std::vector<WindowHandle> children;
  for (const auto& [ch, c] : windows_)
    if (c->parent == h) children.push_back(ch);
  for (auto ch : children) {
    auto c = find(ch);
    if (dying != 0 && c->save_set_of == dying) {
      // Saved by the dying holder: back onto the desktop where it was on the screen.
      const auto at = window_rect(ch);
      // The screen position has to be read before this link changes: a child at 10,20 inside a
      // top-level window at 100,50 lands at 110,70.
      c->parent = kDesktop;
      c->save_set_of = 0;
      if (at) c->rect = *at;
    } else {
      remove_tree(ch, dying);
    }
  }
  windows_.erase(h);
  // Focus and front are cleared without calling a focus handler. The watcher hears last, when
  // window_exists() already gives false.
  if (focus_ == h) focus_ = 0;
  if (front_ == h) front_ = 0;
  notify(w, WindowNotice::Destroyed);
}

void HeadlessSystem::destroy_window(WindowHandle window) {
  auto w = find(window);
  if (w && w->ours) destroy(w);
}

void HeadlessSystem::remove_foreign_window(WindowHandle window) {
  auto w = find(window);
  if (w && !w->ours) destroy(w);
}

// Child windows of other processes are first moved to the desktop at their screen position,
// because remove_tree() with 0 would erase them too.
void HeadlessSystem::destroy(const std::shared_ptr<Window>& w) {
  for (const auto child : child_windows(w->handle)) {
    auto c = find(child);
    if (c == nullptr || c->pid == w->pid) continue;
    const auto at = window_rect(child);
    set_parent(child, 0, at ? at->left : 0, at ? at->top : 0);
  }
  remove_tree(w->handle, 0);
}

void HeadlessSystem::close_window(WindowHandle window) {
  if (!find(window)) return;
  // The request is logged even when no close handler will run, as for another process's window.
  // Nothing here removes the window; that is left to the handler.
  close_requests_.push_back(window);
  request_close(window);
}

void HeadlessSystem::sleep(Duration duration) {
  // Only the clock moves: timers that come due during the sleep wait for the next advance(),
  // do_events() or run().
  now_ += duration;
  if (on_sleep_) {
    auto handler = on_sleep_;
    handler();
  }
}

void HeadlessSystem::end_process(ProcessId pid) {
  // The list is a snapshot, and removing one window may already have removed a later one inside
  // it, hence the check.
  for (auto h : windows_of(pid))
    if (find(h)) remove_tree(h, pid);
}

void HeadlessSystem::add_to_save_set_of(ProcessId holder, WindowHandle window) {
  // A window is in one save set at a time; a later holder replaces the earlier one.
  if (auto w = find(window)) w->save_set_of = holder;
}

std::vector<WindowHandle> HeadlessSystem::windows_of(ProcessId pid) const {
  std::vector<WindowHandle> out;
  for (const auto& [h, w] : windows_)
    if (w->pid == pid) out.push_back(h);
  return out;
}

void HeadlessSystem::set_title(WindowHandle window, std::string_view title) {
  if (auto w = find(window)) w->title = std::string(title);
}

void HeadlessSystem::show_window(WindowHandle window, bool visible) {
  if (auto w = find(window)) w->visible = visible;
}

bool HeadlessSystem::window_visible(WindowHandle window) const {
  auto w = find(window);
  return w && w->visible;
}

void HeadlessSystem::set_cursor(WindowHandle window, PointerShape cursor) {
  if (auto w = find(window)) w->cursor = cursor;
}

PointerShape HeadlessSystem::cursor(WindowHandle window) const {
  auto w = find(window);
  return w ? w->cursor : PointerShape::Arrow;
}

std::string HeadlessSystem::title(WindowHandle window) const {
  auto w = find(window);
  return w ? w->title : std::string();
}

std::string HeadlessSystem::window_class(WindowHandle window) const {
  auto w = find(window);
  return w ? w->window_class : std::string();
}

void HeadlessSystem::present(WindowHandle window, const PixelView& pixels, Rect area) {
  auto w = find(window);
  if (!w || !w->ours || !pixels.data) return;
  // Counts the call even when clipping leaves nothing to copy.
  ++presents_;
  // Clips the area to both the source and the window: columns -5 to 15 for a window 10 wide, with
  // a source at least as wide, give x0 = 0 and x1 = 10.
  const int x0 = std::max({0, area.left}), y0 = std::max({0, area.top});
  const int x1 = std::min({area.right(), pixels.width, w->rect.width});
  const int y1 = std::min({area.bottom(), pixels.height, w->rect.height});
  for (int y = y0; y < y1; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(pixels.data + static_cast<std::ptrdiff_t>(y) * pixels.stride);
    // When the area lies wholly to one side, x1 can be less than x0; the max then makes the range
    // empty instead of reversed. The source steps by its stride, the window's buffer by rect.width
    // words.
    std::copy(row + x0, row + std::max(x0, x1), w->pixels.begin() + static_cast<std::ptrdiff_t>(y) * w->rect.width + x0);
  }
}

std::uint32_t HeadlessSystem::pixel(WindowHandle window, int x, int y) const {
  auto w = find(window);
  if (!w || x < 0 || y < 0 || x >= w->rect.width || y >= w->rect.height) return 0;
  return w->pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w->rect.width) + static_cast<std::size_t>(x)];
}

void HeadlessSystem::invalidate(WindowHandle window) {
  // Each call posts its own paint, so two calls paint twice. paint() looks the window up when it
  // runs and skips one destroyed in between.
  post([this, window] { paint(window); });
}

void HeadlessSystem::paint(WindowHandle window) {
  auto w = find(window);
  if (!w) return;
  if (w->ours && w->handlers.paint) {
    auto handler = w->handlers.paint;
    handler();
  }
  notify(w, WindowNotice::Painted);
}

void HeadlessSystem::request_close(WindowHandle window) {
  auto w = find(window);
  if (w && w->ours && w->handlers.close) {
    auto handler = w->handlers.close;
    handler();
  }
}

void HeadlessSystem::begin_move(WindowHandle window) {
  // The request is only recorded; the window's rect stays as it is.
  if (find(window)) interactions_.push_back({window, false, ResizeEdge::Left});
}

void HeadlessSystem::begin_resize(WindowHandle window, ResizeEdge edge) {
  if (find(window)) interactions_.push_back({window, true, edge});
}

bool HeadlessSystem::matches(const Window& w, std::string_view window_class, std::string_view title) const {
  // An empty class or title matches any window, so with both empty the first window looked at is
  // taken.
  return (window_class.empty() || w.window_class == window_class) && (title.empty() || w.title == title);
}

WindowHandle HeadlessSystem::find_window(std::string_view window_class, std::string_view title) const {
  for (const auto& [h, w] : windows_)
    if (w->parent == kDesktop && matches(*w, window_class, title)) return h;
  return 0;
}

// The class is compared exactly here: an empty one is no wildcard, unlike in matches().
WindowHandle HeadlessSystem::find_own_window(std::string_view window_class) const {
  for (const auto& [h, w] : windows_)
    if (w->ours && w->parent == kDesktop && w->window_class == window_class) return h;
  return 0;
}

WindowHandle HeadlessSystem::find_child_window(WindowHandle parent, std::string_view window_class,
                                               std::string_view title) const {
  // The desktop is let through by its handle, as find() does not know it.
  if (!find(parent) && parent != kDesktop) return 0;
  // Breadth first, in order of creation: the nearest match wins.
  std::vector<WindowHandle> level{parent};
  while (!level.empty()) {
    std::vector<WindowHandle> next;
    for (const auto& [h, w] : windows_) {
      if (std::find(level.begin(), level.end(), w->parent) == level.end()) continue;
      if (matches(*w, window_class, title)) return h;
      // A window that does not match joins the next level, so its children are looked at only
      // after the whole present level.
      next.push_back(h);
    }
    level = std::move(next);
  }
  return 0;
}

bool HeadlessSystem::window_exists(WindowHandle window) const { return find(window) != nullptr; }

ProcessId HeadlessSystem::window_process(WindowHandle window) const {
  auto w = find(window);
  return w ? w->pid : 0;
}

std::optional<Rect> HeadlessSystem::window_rect(WindowHandle window) const {
  auto w = find(window);
  if (!w) return std::nullopt;
  // Adds the offsets of the parents up to the top-level window, where the walk ends because find()
  // gives null for the desktop. A window at 5,5 in one at 10,20 in one at 100,50 gives 115,75.
  Rect r = w->rect;
  for (auto p = find(w->parent); p; p = find(p->parent)) {
    r.left += p->rect.left;
    r.top += p->rect.top;
  }
  return r;
}

bool HeadlessSystem::move_window(WindowHandle window, Rect rect) {
  auto w = find(window);
  if (!w) return false;
  rect.width = std::max(0, rect.width);
  rect.height = std::max(0, rect.height);
  // Compared before the new rect is stored. A call that changes nothing sends no notices but still
  // returns true.
  const bool moved = rect.left != w->rect.left || rect.top != w->rect.top;
  const bool sized = rect.width != w->rect.width || rect.height != w->rect.height;
  w->rect = rect;
  // A new size clears what was presented; a plain move keeps it.
  if (sized) resize_pixels(w->pixels, rect);
  auto handlers = w->handlers;
  if (moved) {
    if (w->ours && handlers.moved) handlers.moved(rect.left, rect.top);
    notify(w, WindowNotice::Moved);
  }
  if (sized) {
    if (w->ours && handlers.sized) handlers.sized(rect.width, rect.height);
    notify(w, WindowNotice::Sized);
  }
  return true;
}

// Returns the previous parent, which for a top-level window is the desktop's handle, so 0 means
// the call failed. The position is within the new parent, and the size stays.
WindowHandle HeadlessSystem::set_parent(WindowHandle window, WindowHandle new_parent, int x, int y) {
  auto w = find(window);
  if (!w) return 0;
  if (new_parent == 0) new_parent = kDesktop;
  if (new_parent != kDesktop) {
    // A window cannot go inside itself or one of its own children.
    for (auto p = find(new_parent); p; p = find(p->parent))
      if (p->handle == window) return 0;
    if (!find(new_parent)) return 0;
  }
  const WindowHandle previous = w->parent;
  w->parent = new_parent;
  w->rect.left = x;
  w->rect.top = y;
  // Both parents are told; when they are the same window, its action is posted twice.
  children_changed(previous);
  children_changed(new_parent);
  return previous;
}

// Gives 0 for a top-level window as well as for an unknown one, where set_parent() returns the
// desktop's handle for the former.
WindowHandle HeadlessSystem::parent_of(WindowHandle window) const {
  auto w = find(window);
  return !w || w->parent == kDesktop ? 0 : w->parent;
}

// Lists direct children only, as a copy, so a caller such as destroy() can move windows while
// walking it.
std::vector<WindowHandle> HeadlessSystem::child_windows(WindowHandle parent) const {
  std::vector<WindowHandle> out;
  if (!find(parent) && parent != kDesktop) return out;
  for (const auto& [h, w] : windows_)
    if (w->parent == parent) out.push_back(h);
  return out;
}

void HeadlessSystem::bring_to_front(WindowHandle window) {
  auto w = find(window);
  if (!w || !w->ours) return;
  w->visible = true;
  // Set before the focus changes, so that focus handlers already see the new front window.
  front_ = window;
  set_focus(window);
}

void HeadlessSystem::set_focus(WindowHandle window) {
  if (window != 0 && !find(window)) return;
  if (focus_ == window) return;
  auto old = find(focus_);
  // Changed before either handler runs, so focused_window() gives the new window in both. A window
  // of 0 just takes the focus away.
  focus_ = window;
  if (old && old->ours && old->handlers.focus) {
    auto handler = old->handlers.focus;
    handler(false);
  }
  // Looked up only now, as the handler above may have destroyed the window.
  auto now_focused = find(window);
  if (now_focused && now_focused->ours && now_focused->handlers.focus) {
    auto handler = now_focused->handlers.focus;
    handler(true);
  }
}

void HeadlessSystem::watch_window(WindowHandle window, WindowWatcher watcher) {
  if (auto w = find(window)) w->watcher = std::move(watcher);
}

// ---- input ----

void HeadlessSystem::mouse_down(WindowHandle window, int button, int x, int y, int shift) {
  auto w = find(window);  // kept alive while its handlers run
  if (!w || !w->ours) return;
  const auto handlers = w->handlers;
  w->clicks.press(handlers, {button, shift, x, y}, now_);
}

void HeadlessSystem::mouse_up(WindowHandle window, int button, int x, int y, int shift) {
  auto w = find(window);
  if (!w || !w->ours) return;
  const auto handlers = w->handlers;
  w->clicks.release(handlers, {button, shift, x, y});
}

void HeadlessSystem::mouse_move(WindowHandle window, int x, int y, int shift) {
  auto w = find(window);
  if (!w || !w->ours) return;
  const auto handlers = w->handlers;
  w->clicks.move(handlers, {0, shift, x, y});
}

void HeadlessSystem::click(WindowHandle window, int button, int x, int y, int shift) {
  // Each half looks the window up afresh, so if a press handler destroys it, the release does
  // nothing.
  mouse_down(window, button, x, y, shift);
  mouse_up(window, button, x, y, shift);
}

void HeadlessSystem::key(bool down, int scan_code, int shift) {
  if (scan_code <= 0 || scan_code > 255) return;
  // The key state and Scroll Lock change before the hook runs, so a key that the hook consumes
  // still counts in both.
  keys_[static_cast<std::size_t>(scan_code)] = down ? 0x80 : 0;
  // Toggles on the press only; a second press without a release between them toggles again.
  if (down && scan_code == scan::scroll_lock) scroll_lock_ = !scroll_lock_;
  KeyHookEvent e;
  e.down = down;
  e.scan_code = scan_code;
  e.shift = shift;
  e.window = focus_;
  e.process = window_process(focus_);
  deliver_key(e);
}

void HeadlessSystem::key_down(int scan_code, int shift) { key(true, scan_code, shift); }
void HeadlessSystem::key_up(int scan_code, int shift) { key(false, scan_code, shift); }

void HeadlessSystem::deliver_key(KeyHookEvent& event) {
  // The hook comes first: an event marked as consumed is neither logged in keys_passed_ nor given
  // to a window.
  if (hook_) {
    auto hook = hook_;
    hook(event);
  }
  if (event.consumed) return;
  keys_passed_.push_back(event);
  // The target comes from the event, not from focus_, so a direct caller can send a key to a
  // window without the focus. Keys for another process's window, or for none, end here after being
  // logged.
  auto w = find(event.window);
  if (!w || !w->ours) return;
  const auto handlers = w->handlers;
  const KeyEvent k{event.scan_code, event.shift};
  if (event.down && handlers.key_down) handlers.key_down(k);
  if (!event.down && handlers.key_up) handlers.key_up(k);
}

}  // namespace platform::win
