#pragma once
// The page framework: the table of pages, the draw dispatch, the help title of each page,
// the scratchpad messages, and the rules of the EXEC, MSG and FS annunciators.

#include <cstdint>
#include <string>
#include <string_view>

#include "fmc/core/kit/page_state.h"
#include "fmc/core/kit/sim_actions.h"

namespace lunavex {

struct Fmc;

// One row of the page table: a range of page ids, the routine that draws it, the EXEC bit
// that lights the annunciator on it and its help title. "first_only" limits the bit or the
// title to the first id of the range (CLB 900, DES 1100, ARRIVALS 500, ...).
struct PageEntry {
  PageId first;
  PageId last;
  void (*draw)(Fmc&);  // nullptr: nothing is drawn, not even the scratchpad
  std::uint8_t exec_bit;
  bool exec_bit_first_only;
  const char* help_title;
  bool help_title_first_only;
};

// The row of the table that holds the page id, or nullptr for an id no page uses.
const PageEntry* find_page(PageId id);

// Draws the page shown. Called by the renderer when it redraws the page, never by anyone else.
void update_cdu(Fmc& fmc);

// The help title of the page shown ("" when it has none).
std::string help_title(const Fmc& fmc);

// The EXEC bit of a page id (0 when the page executes nothing).
std::uint8_t exec_bit_of_page(PageId id);

// The EXEC annunciator: lit or dark, or Keep when the light keeps its state (a HOLD page
// whose hold is already executed).
enum class ExecLight { Dark, Lit, Keep };
ExecLight exec_light_rule(const Fmc& fmc);

// The MSG annunciator: the scratchpad, blanks cut at both ends, is one of the messages.
bool msg_light_rule(std::string_view scratchpad);

// The FS annunciator: some shared block of the gauge module is not linked.
bool fs_light_rule(const Fmc& fmc);

// The exact text of a message, and whether a text is one of the messages (case counts).
const char* message_text(FmcMessage message);
bool is_fmc_message(std::string_view text);

// A rejected entry or a reported result: the user's text is kept for CLR and the message
// takes the scratchpad.
void reject(Fmc& fmc, FmcMessage message);

// What the simulator actions need of the pages: the scratchpad, its messages and the change
// queue of the program they run in.
class PageSimActionServices final : public SimActionServices {
 public:
  explicit PageSimActionServices(Fmc& fmc) : fmc_(fmc) {}
  void show_message(std::string_view message) override;
  std::string scratchpad() const override;
  void restore_scratchpad() override;
  void beep() override;

 private:
  Fmc& fmc_;
};

}  // namespace lunavex
