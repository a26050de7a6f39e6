#pragma once
// What a page author includes: the page ids, the page's state, the texts and lines a page
// draws, the change queue, the scratchpad's messages and `reject`, the shell's redraw, and
// the descriptor by which a page family tells the CDU shell what it does.
//
// A page family is one file with one descriptor:
//
//   constinit const PageDescriptor kIdentPage{
//       .name = "IDENT",
//       .ids = page::kIdentFamily,
//       .draw = ident_page_draw,
//       .line_keys = {kNoKey, kNoKey, kNoKey, kNoKey, kNoKey, go_to(page::kInitRef),
//                     kNoKey, kNoKey, kNoKey, kNoKey, handler(ident_lsk_5r), go_to(page::kPosInit)},
//       .help = {"Indentification", "Ident"},
//   };
//
// and one line in the shell's page list (fmc/core/shell/page_list.cpp).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "fmc/core/kit/link_blocks.h"
#include "fmc/core/kit/page_ids.h"
#include "fmc/core/kit/page_state.h"
#include "fmc/core/kit/page_text.h"
#include "fmc/core/kit/screen.h"
#include "fmc/core/kit/shell_calls.h"
#include "fmc/core/kit/sim_actions.h"

namespace lunavex {

struct Fmc;

// ---------------------------------------------------------------------------------------
// Scratchpad messages

// The exact text of a message, and whether a text is one of the messages (case counts).
const char* message_text(FmcMessage message);
bool is_fmc_message(std::string_view text);

// A message takes the scratchpad and the user's text is kept for CLR; a message over a message
// keeps the text kept before, so CLR always brings the entry back and never a message.
void show_scratchpad_message(Fmc& fmc, std::string_view message);

// A rejected entry or a reported result: show_scratchpad_message with the message's text.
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

// ---------------------------------------------------------------------------------------
// The page descriptor

// PREV PAGE and NEXT PAGE.
enum class PageStep { Prev, Next };

// Steps the page id within base .. base + count - 1; no family wraps round.
void step_in_family(PageId& id, PageStep step, PageId base, int count);

// What a line-select key does on a page: calls the page's handler, or shows another page.
struct LineKey {
  void (*call)(Fmc&) = nullptr;
  PageId go_to = -1;
};
constexpr LineKey handler(void (*call)(Fmc&)) { return {call, -1}; }
constexpr LineKey go_to(PageId page) { return {nullptr, page}; }
inline constexpr LineKey kNoKey{};

// Where a column of the descriptor holds: on every id of the family, or on its first only
// (CLB's keys act on 900 only; its page draws 900..999).
enum class On : std::uint8_t { Family, First };

// The help of a page: its title over the help box and its file in the Help folder (without
// folder and extension: "Legs" is Help\Legs.rtf). nullptr: none.
struct HelpText {
  const char* title = nullptr;
  const char* file = nullptr;
};

struct PageDescriptor {
  const char* name = "";                // the page's name, for messages and tests
  PageFamily ids{};                     // the ids the family serves
  void (*draw)(Fmc&) = nullptr;         // nullptr: nothing is drawn, not even the scratchpad
  std::array<LineKey, 12> line_keys{};  // 1L..6L, then 1R..6R
  On line_keys_on = On::Family;
  void (*page_step)(Fmc&, PageStep) = nullptr;  // PREV/NEXT; nullptr: they do nothing
  void (*exec)(Fmc&) = nullptr;         // EXEC, called only while exec_bit is set
  On exec_on = On::Family;
  std::uint8_t exec_bit = 0;            // the pending modification EXEC carries out here
  On exec_light_on = On::Family;        // where that bit lights the EXEC annunciator
  bool exec_image = false;              // the pressed EXEC key shows its lit image while the bit waits
  HelpText help{};
  On help_on = On::Family;
  HelpText (*help_variant)(const Fmc&) = nullptr;  // a help that follows the page's mode; a null title: the plain help
};

// True when the column `on` of a family holds on id.
constexpr bool holds_on(On on, PageId id, PageFamily ids) {
  return in_family(id, ids) && (on == On::Family || id == ids.first);
}

// The descriptor of the family that holds id, searched in the shell's list in dispatch
// order; nullptr for an id no family serves (and before the shell is installed).
const PageDescriptor* find_page(const Fmc& fmc, PageId id);

// The help of the page shown: its variant when the page has one in force, else its help where
// the help column holds; null title and file for a page without help.
HelpText page_help(const Fmc& fmc);

}  // namespace lunavex
