#pragma once
// A cockpit for tests: an FMC of its own, driven the way a pilot drives it. Keys are pressed
// by the names printed on them ("1L", "EXEC", "A", "CLR", "LEGS", "SP", "+/-", "BRT"), text
// is typed key by key, and what the pilot would see is read back.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fmc/fmc.h"
#include "platform/os.h"

namespace lunavex::testing {

class Cockpit {
 public:
  Cockpit();
  ~Cockpit();
  Cockpit(const Cockpit&) = delete;
  Cockpit& operator=(const Cockpit&) = delete;

  Fmc& fmc() { return *fmc_; }

  // One press and release of a CDU key, as a click on it does. Throws std::invalid_argument
  // for a name that is no key of the CDU.
  void press(std::string_view key);
  // Presses BRT or DIM and keeps it held for `repeats` further steps of the hold, then lets go.
  void hold(std::string_view key, int repeats);
  // The double click's second press: repeats the last character key.
  void double_click();
  // Types text with the letter, digit, "/", "." and SP keys.
  void type(std::string_view text);

  const std::string& scratchpad() const { return fmc_->core.pages.scratchpad; }
  void set_scratchpad(std::string text) { fmc_->core.pages.scratchpad = std::move(text); }
  PageId page() const { return fmc_->core.pages.page_id; }
  void show_page(PageId id) { fmc_->core.pages.page_id = id; }

  bool exec_lit() const;
  bool msg_lit() const;
  // The queued changes, as "BLOCK field" texts in queue order.
  std::vector<std::string> queued() const;

  // Reading the screen's rows comes with the renderer's display list.

 private:
  std::unique_ptr<platform::Os> os_;
  std::unique_ptr<Fmc> fmc_;
};

}  // namespace lunavex::testing
