// The RTF subset reader.
#include "platform/win/rich_text.h"

#include <cctype>
#include <string>

#include "runtime/cp1252.h"
#include "runtime/file_read.h"

namespace platform::win {

namespace {

// The defaults are those of \plain and of the outermost group: 24 half-points are 12 points.
struct CharFormat {
  bool bold = false;
  int half_points = 24;
  int colour_index = 0;  // 0: automatic
};

// The state that braces scope. An opening brace copies the enclosing group's state and a closing
// brace drops the copy, so a change made inside a group ends with it.
struct Group {
  CharFormat format;
  // Nested groups inherit this and nothing clears it within a group, so a skipped destination
  // hides everything down to its closing brace.
  bool skip = false;       // a destination that is not shown
  bool colour_table = false;
  int unicode_skip = 1;    // \ucN: characters that follow \uN as its stand-in
};

// Destinations whose contents are not text of the document.
bool skipped_destination(std::string_view word) {
  // Names are compared whole and with case, so \f or \footnote is not taken for one of these.
  static constexpr std::string_view kSkipped[] = {
      "fonttbl", "stylesheet", "info",   "pict",     "header",    "footer",   "headerl",  "headerr",
      "footerl", "footerr",    "object", "listtable", "listoverridetable", "rsidtbl", "generator",
      "xmlnstbl", "themedata", "colorschememapping", "latentstyles", "datastore", "filetbl", "revtbl"};
  for (auto w : kSkipped)
    if (w == word) return true;
  return false;
}

// A single pass over the text with a stack of groups. It keeps only a view of the input, which
// must outlive it, and parse() moves the result out, so a Parser serves for one text.
class Parser {
 public:
  explicit Parser(std::string_view in) : in_(in) {}

  RichDocument parse() {
    std::size_t p = 0;
    while (p < in_.size() && std::isspace(static_cast<unsigned char>(in_[p]))) ++p;
    // A text shorter than five characters yields a shorter piece and fails the comparison too.
    // Reading then starts at the brace itself, so the document's group goes on the stack like any
    // other.
    if (in_.substr(p, 5) != "{\\rtf") throw RichTextError("not a rich text: it does not begin with {\\rtf");
    pos_ = p;
    while (pos_ < in_.size()) {
      const char ch = in_[pos_];
      if (ch == '{') {
        ++pos_;
        // Tested before the push, so the stack never holds more than kMaxRichTextDepth groups.
        if (stack_.size() >= static_cast<std::size_t>(kMaxRichTextDepth)) throw RichTextError("groups nested too deeply");
        // The conditional expression makes a copy of the top group first, so the vector may
        // reallocate while it grows.
        stack_.push_back(stack_.empty() ? Group{} : stack_.back());
        // Only the table's own group defines colours. A group nested in it still inherits skip, so
        // its text stays hidden.
        stack_.back().colour_table = false;
      } else if (ch == '}') {
        ++pos_;
        if (stack_.empty()) throw RichTextError("a group closes that was never opened");
        stack_.pop_back();
        if (stack_.empty()) break;  // the document's own group has ended
      } else if (ch == '\\') {
        ++pos_;
        control();
      } else if (ch == '\r' || ch == '\n') {
        // Bare line breaks only lay out the source; a paragraph ends at \par or at an escaped line
        // break.
        ++pos_;
      } else {
        ++pos_;
        if (stack_.empty()) throw RichTextError("text outside the document's group");
        // Tested before add_char, which would drop the semicolon because the table's group is also
        // marked skip.
        if (stack_.back().colour_table) {
          if (ch == ';') finish_colour();
        } else {
          add_char(ch);
        }
      }
    }
    if (!stack_.empty()) throw RichTextError("the text ends inside a group");
    // Trailing white space and NUL bytes are accepted after the last brace; anything else is
    // refused, a surplus closing brace included.
    for (; pos_ < in_.size(); ++pos_)
      if (in_[pos_] != '\0' && !std::isspace(static_cast<unsigned char>(in_[pos_])))
        throw RichTextError("text after the end of the document's group");
    // A last paragraph without \par still shows; an empty trailing one does not.
    if (!doc_.paragraphs.empty() && doc_.paragraphs.back().runs.empty() && !open_paragraph_) doc_.paragraphs.pop_back();
    return std::move(doc_);
  }

 private:
  // The reference points into stack_, so it holds only until the next push or pop.
  Group& group() {
    if (stack_.empty()) throw RichTextError("control word outside the document's group");
    return stack_.back();
  }

  // Called with pos_ just past the backslash. Letters form a control word with an optional number;
  // any other character is a symbol of its own.
  void control() {
    if (pos_ >= in_.size()) throw RichTextError("the text ends after a backslash");
    const char ch = in_[pos_];
    if (std::isalpha(static_cast<unsigned char>(ch))) {
      const std::size_t start = pos_;
      while (pos_ < in_.size() && std::isalpha(static_cast<unsigned char>(in_[pos_]))) ++pos_;
      const std::string_view word = in_.substr(start, pos_ - start);
      std::optional<long> number;
      if (pos_ < in_.size() && (in_[pos_] == '-' || std::isdigit(static_cast<unsigned char>(in_[pos_])))) {
        const std::size_t num_start = pos_;
        ++pos_;
        while (pos_ < in_.size() && std::isdigit(static_cast<unsigned char>(in_[pos_])) && pos_ - num_start < 10) ++pos_;
        // Up to ten characters are taken, so a ten-digit value can overflow where long has 32
        // bits; that also ends as 0 instead of escaping as another exception type.
        try {
          number = std::stol(std::string(in_.substr(num_start, pos_ - num_start)));
        } catch (const std::exception&) {
          number = 0;  // a lone '-'
        }
      }
      // Just one space is dropped: "\cf0  to" still yields " to".
      if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;  // the delimiter belongs to the word
      word_action(word, number);
      return;
    }
    ++pos_;
    switch (ch) {
      case '\\': case '{': case '}': add_char(ch); break;
      case '~': add_char('\xA0'); break;
      case '_': add_char('-'); break;
      case '-': break;  // optional hyphen
      // Hides the group before its destination word is read, so destinations missing from kSkipped
      // are hidden as well.
      case '*': group().skip = true; break;
      case '\r': case '\n': paragraph_end(); break;
      case '\'': {
        // Both digits must be present before either is read.
        if (pos_ + 2 > in_.size()) throw RichTextError("the text ends inside a \\' escape");
        const auto hex = [](char h) -> int {
          if (h >= '0' && h <= '9') return h - '0';
          h = static_cast<char>(std::tolower(static_cast<unsigned char>(h)));
          if (h >= 'a' && h <= 'f') return h - 'a' + 10;
          return -1;
        };
        const int hi = hex(in_[pos_]), lo = hex(in_[pos_ + 1]);
        if (hi < 0 || lo < 0) throw RichTextError("a \\' escape without two hex digits");
        pos_ += 2;
        // \'e9 gives 14 * 16 + 9 = 233, a Windows-1252 byte that goes into the text unchanged.
        add_char(static_cast<char>(hi * 16 + lo));
        break;
      }
      default: break;  // other control symbols have no meaning here
    }
  }

  // The order of the tests matters: destinations first, then the words of a colour table, and only
  // then formatting, so words inside the table never touch the group's format.
  void word_action(std::string_view word, std::optional<long> number) {
    Group& g = group();
    if (skipped_destination(word)) {
      g.skip = true;
      return;
    }
    if (word == "colortbl") {
      g.colour_table = true;
      g.skip = true;  // its text is not document text; the colours are read below
      // A later table replaces an earlier one instead of extending it.
      colours_.clear();
      current_ = {};
      return;
    }
    if (g.colour_table) {
      const int v = static_cast<int>(number.value_or(0));
      // current_set_ tells an explicit black, \red0\green0\blue0, from an entry that names no
      // colour at all.
      if (word == "red") current_.r = clamp_byte(v), current_set_ = true;
      if (word == "green") current_.g = clamp_byte(v), current_set_ = true;
      if (word == "blue") current_.b = clamp_byte(v), current_set_ = true;
      return;
    }
    CharFormat& f = g.format;
    if (word == "par") {
      paragraph_end();
    } else if (word == "line") {
      add_char('\n');
    } else if (word == "tab") {
      add_char('\t');
    } else if (word == "plain") {
      f = CharFormat{};
    } else if (word == "b") {
      f.bold = !number || *number != 0;
    } else if (word == "fs") {
      // A missing or out-of-range size leaves the current one in force.
      if (number && *number > 0 && *number <= 3276) f.half_points = static_cast<int>(*number);
    } else if (word == "cf") {
      // Limited before narrowing to int; whether the table has such an entry is checked in
      // add_char.
      f.colour_index = number ? static_cast<int>(std::max(0L, std::min(*number, 10000L))) : 0;
    } else if (word == "uc") {
      g.unicode_skip = number ? static_cast<int>(std::max(0L, std::min(*number, 10L))) : 1;
    } else if (word == "u") {
      long code = number.value_or('?');
      if (code < 0) code += 65536;
      const std::string bytes = runtime::utf8_to_cp1252(utf8_of(static_cast<char32_t>(code)));
      for (char b : bytes) add_char(b);
      skip_fallback(g.unicode_skip);
    }
    // \pard and every other word: nothing to do for what we show.
  }

  // Clamped before narrowing: 300 becomes 255, where a bare cast would give 44.
  static std::uint8_t clamp_byte(int v) { return static_cast<std::uint8_t>(std::max(0, std::min(v, 255))); }

  static std::string utf8_of(char32_t c) {
    std::string out;
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
  }

  // The characters after \uN that stand in for it in older readers: plain characters or \'hh.
  void skip_fallback(int count) {
    for (int i = 0; i < count && pos_ < in_.size(); ++i) {
      if (in_[pos_] == '\\' && pos_ + 1 < in_.size() && in_[pos_ + 1] == '\'') {
        // A \'hh escape counts as one character. The step may pass the end of a cut-off text, and
        // the check after the loop brings pos_ back.
        pos_ += 4;
      } else if (in_[pos_] == '{' || in_[pos_] == '}' || in_[pos_] == '\\') {
        // Braces and other control words are never swallowed, so the group balance survives a
        // missing fallback.
        return;
      } else {
        ++pos_;
      }
    }
    if (pos_ > in_.size()) pos_ = in_.size();
  }

  // Called at each semicolon. In "{\colortbl;\red255\green0\blue0;}" the first one stores an empty
  // entry 0, the automatic colour, and the second stores red as entry 1.
  void finish_colour() {
    colours_.push_back(current_set_ ? std::optional<draw::Colour>(current_) : std::nullopt);
    current_ = {};
    current_set_ = false;
  }

  void ensure_paragraph() {
    if (!open_paragraph_) {
      doc_.paragraphs.emplace_back();
      open_paragraph_ = true;
    }
  }

  // Makes a paragraph if none is open, so two \par in a row leave an empty one between. Closing
  // only clears the flag; the next character starts a new paragraph.
  void paragraph_end() {
    if (stack_.empty() || stack_.back().skip) return;
    ensure_paragraph();
    open_paragraph_ = false;
  }

  void add_char(char ch) {
    const Group& g = group();
    if (g.skip) return;
    ensure_paragraph();
    RichRun run;
    run.bold = g.format.bold;
    // Division by 2.0 keeps odd sizes: \fs21 is 10.5 points.
    run.points = g.format.half_points / 2.0;
    const int ci = g.format.colour_index;
    // Index 0 and indexes beyond the table leave the run without a colour. The lookup happens per
    // character, so the table must come before the text that uses it.
    if (ci > 0 && static_cast<std::size_t>(ci) < colours_.size()) run.colour = colours_[static_cast<std::size_t>(ci)];
    auto& runs = doc_.paragraphs.back().runs;
    // A new run starts only when the look changes, so escapes and redundant control words do not
    // split the text.
    if (runs.empty() || runs.back().bold != run.bold || runs.back().points != run.points ||
        runs.back().colour != run.colour)
      runs.push_back(run);
    runs.back().text += ch;
  }

  std::string_view in_;
  std::size_t pos_ = 0;
  std::vector<Group> stack_;
  RichDocument doc_;
  // Whether the last paragraph in doc_ still takes text.
  bool open_paragraph_ = false;
  std::vector<std::optional<draw::Colour>> colours_;
  draw::Colour current_{};
  bool current_set_ = false;
};

}  // namespace

std::string RichDocument::plain_text() const {
  std::string out;
  for (std::size_t i = 0; i < paragraphs.size(); ++i) {
    if (i > 0) out += "\r\n";
    for (const auto& run : paragraphs[i].runs) out += run.text;
  }
  return out;
}

RichDocument parse_rich_text(std::string_view rtf) { return Parser(rtf).parse(); }

RichDocument read_rich_text_file(const std::filesystem::path& file) {
  // A regular file within a help text's limit, read without waiting on a FIFO; a fault says what
  // the system said.
  const runtime::FileRead read = runtime::read_regular_file(file, kMaxRichTextBytes);
  // Tested ahead of the general failure so that this case gets its own wording.
  if (read.fault == runtime::ReadFault::too_large) throw RichTextError(file.string() + ": too large for a help text");
  if (!read.ok()) throw RichTextError(file.string() + ": " + read.error);
  try {
    return parse_rich_text(read.bytes);
  } catch (const RichTextError& e) {
    // The parser knows nothing of files, so its message is thrown again with the file's name in
    // front.
    throw RichTextError(file.string() + ": " + e.what());
  }
}

}  // namespace platform::win
