// Surfaces, text, lines and copies on Cairo image surfaces.
#include "platform/draw/draw.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/draw/surface_data.h"
#include "platform/sys/paths.h"
#include "runtime/cp1252.h"
#include "runtime/file_read.h"
#include "runtime/strings.h"

namespace platform::draw {

// Cairo and fontconfig keep their font caches for the life of the process; they are handed
// back at exit so that a leak checker sees only real leaks.
namespace {
void release_font_caches() {
  cairo_debug_reset_static_data();
  FcFini();
}
}  // namespace

void release_font_caches_at_exit() {
  static const bool registered = (std::atexit(release_font_caches), true);
  (void)registered;
}

DrawError::DrawError(const std::filesystem::path& file, const std::string& fault)
    : std::runtime_error(file.string() + ": " + fault), file_(file) {}

std::vector<DrawRecord> DrawLog::of_kind(DrawRecord::Kind kind) const {
  std::vector<DrawRecord> out;
  for (const auto& r : records)
    if (r.kind == kind) out.push_back(r);
  return out;
}

std::string resolve_face_name(std::string_view face) {
  const std::string trimmed = runtime::trim(face);
  if (runtime::iequals(trimmed, "Arial")) return "Liberation Sans";
  if (runtime::iequals(trimmed, "Courier New")) return "Liberation Mono";
  if (runtime::iequals(trimmed, "Times New Roman")) return "Liberation Serif";
  // The panels' seven-segment readout face.
  if (runtime::iequals(trimmed, "Quartz")) return "DSEG7 Classic";
  return trimmed;
}

namespace {

// The largest picture the programs draw, a side, and the most pixels of one: sixteen times the
// largest panel or face any image set has (the main panel 1152 x 864, the CDU face 508 x 768).
// A bitmap that declares more is refused before it is decoded, whatever its file holds: a PNG
// of a few hundred kilobytes can claim 10000 x 10000, which took seconds and most of a gigabyte.
constexpr int kLargestPictureSide = 10000;
constexpr std::int64_t kMostPicturePixels = std::int64_t{4096} * 4096;

std::uint32_t little_endian_32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

std::uint32_t little_endian_16(const std::uint8_t* p) { return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8; }

// Refuses a bitmap whose header asks for more than it can hold: a side past the largest picture,
// more pixels than any picture drawn, a BMP compression the decoder does not read (it read any
// other value, 0xFF000000 among them, as rows it has not got), or a BMP whose rows need more
// bytes than the file has. Nothing is decoded.
void check_bitmap_header(std::span<const std::uint8_t> bytes, const std::filesystem::path& name) {
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
    throw DrawError(name, "not a readable bitmap (no bytes or too many)");
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels)) {
    const char* why = stbi_failure_reason();
    throw DrawError(name, std::string("not a readable bitmap (") + (why ? why : "unknown fault") + ")");
  }
  const std::string size_text = std::to_string(w) + " x " + std::to_string(h) + " pixels";
  if (w <= 0 || h <= 0 || w > kLargestPictureSide || h > kLargestPictureSide)
    throw DrawError(name, "a bitmap of " + size_text + ", more than the largest picture drawn (" +
                              std::to_string(kLargestPictureSide) + " a side)");
  if (std::int64_t{w} * h > kMostPicturePixels)
    throw DrawError(name, "a bitmap of " + size_text + ", more than the " + std::to_string(kMostPicturePixels) +
                              " pixels of the largest picture drawn");
  // PNG: after the signature, chunks of a 4-byte length (big-endian), a type, the data and a
  // checksum. The decoder makes room for a chunk's data by its length before it reads it, so a
  // chunk claiming more than the file holds (a gigabyte in a file of 78 bytes) is refused here.
  if (bytes.size() >= 8 && std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8) == 0) {
    // Every chunk whose length and type are there, the last one cut short among them.
    for (std::size_t at = 8; bytes.size() - at >= 8;) {
      const std::uint64_t length = std::uint64_t{bytes[at]} << 24 | std::uint64_t{bytes[at + 1]} << 16 |
                                   std::uint64_t{bytes[at + 2]} << 8 | bytes[at + 3];
      if (length > bytes.size() - at - 8)
        throw DrawError(name, "a bitmap whose chunk at byte " + std::to_string(at) + " claims " + std::to_string(length) +
                                  " bytes, more than its file has");
      if (std::memcmp(&bytes[at + 4], "IEND", 4) == 0 || bytes.size() - at - 8 - length < 4) break;
      at += 12 + static_cast<std::size_t>(length);
    }
  }
  // BMP: file header (14 bytes), then the info header: its size at 14; the OS/2 header of 12
  // bytes has the bits per pixel at 24 and no compression, the others the bits at 28 and the
  // compression at 30 (0 none, 3 bit fields; RLE and embedded JPEG or PNG are not read). Rows
  // are padded to four bytes.
  if (bytes.size() >= 18 && bytes[0] == 'B' && bytes[1] == 'M') {
    const std::uint32_t header = little_endian_32(&bytes[14]);
    if (bytes.size() < (header == 12 ? 26u : 34u)) throw DrawError(name, "not a readable bitmap (its header is cut short)");
    const std::uint32_t offset = little_endian_32(&bytes[10]);
    const std::uint32_t bits = little_endian_16(&bytes[header == 12 ? 24 : 28]);
    const std::uint32_t compression = header == 12 ? 0 : little_endian_32(&bytes[30]);
    if (compression != 0 && compression != 3)
      throw DrawError(name, "a bitmap of compression " + std::to_string(compression) +
                                ", which is not read (only uncompressed and bit-field bitmaps are)");
    const std::uint64_t row = (std::uint64_t{static_cast<std::uint32_t>(w)} * bits + 31) / 32 * 4;
    const std::uint64_t needed = std::uint64_t{offset} + row * static_cast<std::uint32_t>(h);
    if (needed > bytes.size())
      throw DrawError(name, "a bitmap of " + size_text + " needs " + std::to_string(needed) + " bytes, its file has " +
                                std::to_string(bytes.size()));
  }
}

}  // namespace

const ImageCache::Entry& ImageCache::load(const std::filesystem::path& file) {
  std::error_code ec;
  // A FIFO or a device by the name is refused before anything opens it.
  if (const std::string fault = runtime::regular_file_fault(file);
      !fault.empty() && std::filesystem::symlink_status(file, ec).type() != std::filesystem::file_type::not_found)
    throw DrawError(file, "the bitmap " + fault);
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) throw DrawError(file, "the bitmap cannot be found (" + ec.message() + ")");
  const auto time = std::filesystem::last_write_time(file, ec);
  if (ec) throw DrawError(file, "the bitmap cannot be read (" + ec.message() + ")");
  auto it = entries_.find(file);
  if (it != entries_.end() && it->second.size == size && it->second.time == time) return it->second;

  const runtime::FileRead read = runtime::read_regular_file(file, runtime::kDataFileLimit);
  if (!read.ok()) throw DrawError(file, "the bitmap " + read.error);
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(read.bytes.data()), read.bytes.size());
  check_bitmap_header(bytes, file);
  int w = 0, h = 0, channels = 0;
  stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 3);
  if (!pixels) {
    const char* why = stbi_failure_reason();
    throw DrawError(file, std::string("not a readable bitmap (") + (why ? why : "unknown fault") + ")");
  }
  Entry e;
  e.size = size;
  e.time = time;
  e.width = w;
  e.height = h;
  e.rgb.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 3);
  stbi_image_free(pixels);
  auto& slot = entries_[file];
  slot = std::move(e);
  return slot;
}

SurfaceData::SurfaceData(int width, int height) {
  if (width < 0 || height < 0) throw DrawError("a surface cannot have a negative size");
  surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    throw DrawError("a surface of " + std::to_string(width) + " x " + std::to_string(height) + " cannot be made");
  }
  cr = cairo_create(surface);
}

SurfaceData::~SurfaceData() {
  for (auto& f : fonts) {
    cairo_scaled_font_destroy(f.scaled);
    if (f.fallback) cairo_scaled_font_destroy(f.fallback);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

namespace {

cairo_scaled_font_t* make_scaled_font(cairo_font_face_t* face, double em) {
  cairo_matrix_t font_matrix, ctm;
  cairo_matrix_init_scale(&font_matrix, em, em);
  cairo_matrix_init_identity(&ctm);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_scaled_font_t* scaled = cairo_scaled_font_create(face, &font_matrix, &ctm, options);
  cairo_font_options_destroy(options);
  return scaled;
}

// The seven-segment faces lack signs such as '+'; the fourteen-segment face of the same
// design has them, with the same cell. Empty for a face that needs no second.
std::string fallback_face_name(const std::string& family) {
  constexpr std::string_view seven = "DSEG7 ";
  if (family.starts_with(seven)) return "DSEG14 " + family.substr(seven.size());
  return {};
}

}  // namespace

const CachedFont& SurfaceData::cached_font(const Font& f) {
  for (auto& c : fonts)
    if (c.font == f) return c;
  release_font_caches_at_exit();
  const std::string family = resolve_face_name(f.face);
  cairo_font_face_t* face = cairo_toy_font_face_create(
      family.c_str(), CAIRO_FONT_SLANT_NORMAL, f.drawn_bold() ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  double em = std::max(0.0, f.points) * kPixelsPerPoint;
  if (f.height < 0) {
    em = -double(f.height);
  } else if (f.height > 0) {
    // A cell height: the em that gives ascent plus descent of that many pixels. Unhinted
    // metrics scale with the em, so one measurement at the cell height finds it.
    cairo_scaled_font_t* probe = make_scaled_font(face, f.height);
    cairo_font_extents_t fe;
    cairo_scaled_font_extents(probe, &fe);
    cairo_scaled_font_destroy(probe);
    const double cell = fe.ascent + fe.descent;
    em = cell > 0 ? double(f.height) * f.height / cell : double(f.height);
  }
  cairo_scaled_font_t* scaled = make_scaled_font(face, em);
  cairo_font_face_destroy(face);
  cairo_scaled_font_t* fallback = nullptr;
  if (const std::string wider = fallback_face_name(family); !wider.empty()) {
    cairo_font_face_t* wider_face = cairo_toy_font_face_create(
        wider.c_str(), CAIRO_FONT_SLANT_NORMAL, f.drawn_bold() ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    fallback = make_scaled_font(wider_face, em);
    cairo_font_face_destroy(wider_face);
  }
  // A handful of fonts is ever in use on one surface; keep the list short anyway.
  if (fonts.size() >= 16) {
    cairo_scaled_font_destroy(fonts.front().scaled);
    if (fonts.front().fallback) cairo_scaled_font_destroy(fonts.front().fallback);
    fonts.erase(fonts.begin());
  }
  fonts.push_back({f, em, scaled, fallback});
  return fonts.back();
}

void SurfaceData::stroke_with_pen(cairo_t* c) const {
  cairo_set_line_width(c, pen_width);
  if (style == PenStyle::Dot) {
    if (!transparent) {
      set_source(c, back);
      cairo_stroke_preserve(c);
    }
    const double dashes[] = {2.0, 2.0};
    cairo_set_dash(c, dashes, 2, 0);
  }
  set_source(c, fore);
  cairo_stroke(c);
  cairo_set_dash(c, nullptr, 0, 0);
}

void SurfaceData::fill_and_stroke(cairo_t* c, bool filled) const {
  if (filled) {
    cairo_set_fill_rule(c, CAIRO_FILL_RULE_EVEN_ODD);
    set_source(c, fill);
    cairo_fill_preserve(c);
  }
  stroke_with_pen(c);
}

void SurfaceData::cover_with_pen(cairo_t* c, Rect box) const {
  set_source(c, fore);
  cairo_rectangle(c, box.left, box.top, box.width, box.height);
  cairo_fill(c);
}

Surface::Surface(int width, int height, Colour fill) : d_(std::make_unique<SurfaceData>(width, height)) {
  fill_rect(rect(), fill);
  if (d_->log) d_->log->records.clear();
}

Surface::Surface(std::unique_ptr<SurfaceData> data) : d_(std::move(data)) {}
Surface::Surface(Surface&&) noexcept = default;
Surface& Surface::operator=(Surface&&) noexcept = default;
Surface::~Surface() = default;

namespace {

// The surface's memory filled from rows of 3-byte RGB pixels.
std::unique_ptr<SurfaceData> surface_from_rgb(int width, int height, const std::uint8_t* rgb) {
  auto data = std::make_unique<SurfaceData>(width, height);
  cairo_surface_flush(data->surface);
  unsigned char* dst = cairo_image_surface_get_data(data->surface);
  const int stride = cairo_image_surface_get_stride(data->surface);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(dst + static_cast<std::ptrdiff_t>(y) * stride);
    const std::uint8_t* src = rgb + static_cast<std::size_t>(y) * width * 3;
    for (int x = 0; x < width; ++x)
      row[x] = 0xFF000000u | (std::uint32_t{src[3 * x]} << 16) | (std::uint32_t{src[3 * x + 1]} << 8) | src[3 * x + 2];
  }
  cairo_surface_mark_dirty(data->surface);
  return data;
}

}  // namespace

Surface Surface::load_bitmap(const std::filesystem::path& file, ImageCache* cache) {
  ImageCache local;
  const ImageCache::Entry& e = (cache ? *cache : local).load(file);
  auto data = surface_from_rgb(e.width, e.height, e.rgb.data());
  data->name = file.string();
  return Surface(std::move(data));
}

Surface Surface::decode_bitmap(std::span<const std::uint8_t> bytes, const std::string& name) {
  check_bitmap_header(bytes, name);
  int w = 0, h = 0, channels = 0;
  stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 3);
  if (!pixels) {
    const char* why = stbi_failure_reason();
    throw DrawError(name, std::string("not a readable bitmap (") + (why ? why : "unknown fault") + ")");
  }
  auto data = surface_from_rgb(w, h, pixels);
  stbi_image_free(pixels);
  data->name = name;
  return Surface(std::move(data));
}

Surface Surface::with_transparent(Colour key) const {
  auto data = std::make_unique<SurfaceData>(width(), height());
  cairo_surface_flush(d_->surface);
  cairo_surface_flush(data->surface);
  const unsigned char* src = cairo_image_surface_get_data(d_->surface);
  unsigned char* dst = cairo_image_surface_get_data(data->surface);
  const int src_stride = cairo_image_surface_get_stride(d_->surface);
  const int dst_stride = cairo_image_surface_get_stride(data->surface);
  const std::uint32_t keyed = 0xFF000000u | (std::uint32_t{key.r} << 16) | (std::uint32_t{key.g} << 8) | key.b;
  for (int y = 0; y < height(); ++y) {
    const auto* in = reinterpret_cast<const std::uint32_t*>(src + static_cast<std::ptrdiff_t>(y) * src_stride);
    auto* out = reinterpret_cast<std::uint32_t*>(dst + static_cast<std::ptrdiff_t>(y) * dst_stride);
    for (int x = 0; x < width(); ++x) out[x] = in[x] == keyed ? 0u : in[x];
  }
  cairo_surface_mark_dirty(data->surface);
  data->name = d_->name;
  return Surface(std::move(data));
}

int Surface::width() const { return cairo_image_surface_get_width(d_->surface); }
int Surface::height() const { return cairo_image_surface_get_height(d_->surface); }
const std::string& Surface::name() const { return d_->name; }

Colour Surface::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width() || y >= height())
    throw std::out_of_range("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") lies outside the surface");
  cairo_surface_flush(d_->surface);
  const unsigned char* data = cairo_image_surface_get_data(d_->surface);
  const int stride = cairo_image_surface_get_stride(d_->surface);
  std::uint32_t v;
  std::memcpy(&v, data + static_cast<std::ptrdiff_t>(y) * stride + 4 * x, 4);
  return rgb((v >> 16) & 255, (v >> 8) & 255, v & 255);
}

PixelView Surface::pixels() const {
  cairo_surface_flush(d_->surface);
  return PixelView{cairo_image_surface_get_data(d_->surface), width(), height(),
                   cairo_image_surface_get_stride(d_->surface)};
}

bool Surface::lost() const { return d_->lost; }
void Surface::mark_lost() { d_->lost = true; }
void Surface::restore() {
  d_->lost = false;
  cairo_t* cr = d_->cr;
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
}

void Surface::set_font(const Font& font) { d_->font = font; }
const Font& Surface::font() const { return d_->font; }
void Surface::set_transparent(bool transparent) { d_->transparent = transparent; }
bool Surface::transparent() const { return d_->transparent; }
void Surface::set_fore_colour(Colour c) { d_->fore = c; }
Colour Surface::fore_colour() const { return d_->fore; }
void Surface::set_text_background(Colour c) { d_->back = c; }
Colour Surface::text_background() const { return d_->back; }
void Surface::set_pen_style(PenStyle style) { d_->style = style; }
PenStyle Surface::pen_style() const { return d_->style; }
void Surface::set_pen_width(int width) { d_->pen_width = std::max(1, width); }
int Surface::pen_width() const { return d_->pen_width; }
void Surface::set_fill_colour(Colour c) { d_->fill = c; }
Colour Surface::fill_colour() const { return d_->fill; }
void Surface::set_draw_mode(DrawMode mode) { d_->mode = mode; }
DrawMode Surface::draw_mode() const { return d_->mode; }

namespace {
// The screen's texts in Cairo's encoding; a character of code 0 shows as an empty box, as the
// screen font of the original draws it (a required entry without a value).
std::string screen_utf8(std::string_view text) {
  if (text.find('\0') == std::string_view::npos) return runtime::cp1252_to_utf8(text);
  std::string out;
  std::size_t from = 0;
  for (std::size_t nul = text.find('\0'); nul != std::string_view::npos; nul = text.find('\0', from)) {
    out += runtime::cp1252_to_utf8(text.substr(from, nul - from));
    out += "\u25A1";
    from = nul + 1;
  }
  return out + runtime::cp1252_to_utf8(text.substr(from));
}
}  // namespace

namespace {
// A stretch of a text drawn in one scaled font.
struct FontRun {
  cairo_scaled_font_t* font;
  std::string utf8;
};

bool has_glyph(cairo_scaled_font_t* font, std::string_view one_character) {
  cairo_glyph_t* glyphs = nullptr;
  int count = 0;
  const cairo_status_t status = cairo_scaled_font_text_to_glyphs(
      font, 0, 0, one_character.data(), static_cast<int>(one_character.size()), &glyphs, &count, nullptr, nullptr, nullptr);
  const bool found = status == CAIRO_STATUS_SUCCESS && count == 1 && glyphs[0].index != 0;
  cairo_glyph_free(glyphs);
  return found;
}

// The text cut where it passes between the face and its fallback: each character the face
// lacks and the fallback has is drawn from the fallback.
std::vector<FontRun> font_runs(const CachedFont& font, const std::string& utf8) {
  if (!font.fallback) return {{font.scaled, utf8}};
  std::vector<FontRun> runs;
  for (std::size_t at = 0; at < utf8.size();) {
    std::size_t length = 1;
    while (at + length < utf8.size() && (static_cast<unsigned char>(utf8[at + length]) & 0xC0) == 0x80) ++length;
    const std::string_view character(utf8.data() + at, length);
    cairo_scaled_font_t* use = font.scaled;
    if (!has_glyph(font.scaled, character) && has_glyph(font.fallback, character)) use = font.fallback;
    if (runs.empty() || runs.back().font != use) runs.push_back({use, {}});
    runs.back().utf8 += character;
    at += length;
  }
  return runs;
}

double advance_of(const std::vector<FontRun>& runs) {
  double advance = 0;
  for (const FontRun& run : runs) {
    cairo_text_extents_t te;
    cairo_scaled_font_text_extents(run.font, run.utf8.c_str(), &te);
    advance += te.x_advance;
  }
  return advance;
}

// The cell of a text in a scaled font: advance width and ascent plus descent, whole pixels.
TextSize cell_size(const std::vector<FontRun>& runs, const cairo_font_extents_t& fe) {
  TextSize size;
  size.height = static_cast<int>(std::lround(fe.ascent + fe.descent));
  size.width = static_cast<int>(std::lround(advance_of(runs)));
  return size;
}
}  // namespace

TextSize Surface::measure_text(const Font& font, std::string_view text) const {
  const CachedFont& cached = d_->cached_font(font);
  cairo_font_extents_t fe;
  cairo_scaled_font_extents(cached.scaled, &fe);
  return cell_size(font_runs(cached, screen_utf8(text)), fe);
}

void Surface::draw_text(int x, int y, std::string_view text) {
  const CachedFont& font = d_->cached_font(d_->font);
  cairo_scaled_font_t* sf = font.scaled;
  const double em = font.em;
  cairo_font_extents_t fe;
  cairo_scaled_font_extents(sf, &fe);
  std::string utf8 = screen_utf8(text);
  const std::vector<FontRun> runs = font_runs(font, utf8);
  const TextSize size = cell_size(runs, fe);
  cairo_t* cr = d_->cr;
  if (!d_->transparent && size.width > 0) {
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    set_source(cr, d_->back);
    cairo_rectangle(cr, x, y, size.width, size.height);
    cairo_fill(cr);
  }
  if (!text.empty()) {
    // Ink stays inside the measured box, so an opaque box drawn over the same text later
    // leaves no trace of it.
    cairo_save(cr);
    cairo_rectangle(cr, x, y, size.width, size.height);
    cairo_clip(cr);
    set_source(cr, d_->fore);
    cairo_move_to(cr, x, y + fe.ascent);
    for (const FontRun& run : runs) {
      cairo_set_scaled_font(cr, run.font);
      cairo_show_text(cr, run.utf8.c_str());
    }
    cairo_new_path(cr);
    cairo_restore(cr);
  }
  if (!d_->log) return;
  DrawRecord r = d_->state_record(DrawRecord::Kind::Text, Rect{x, y, size.width, size.height});
  r.text = std::string(text);
  r.utf8 = std::move(utf8);
  r.font_pixels = em;
  r.points = {Point{double(x), double(y)}};
  r.mode = DrawMode::Copy;
  d_->record(std::move(r));
}

bool SurfaceData::plot_thin_line(int x1, int y1, int x2, int y2) {
  const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  // Far outside the surface a stroke is cheaper: Cairo clips it before it walks it.
  const int reach = 4 * (w + h);
  if (std::max({std::abs(x1), std::abs(x2), std::abs(y1), std::abs(y2)}) > reach) return false;
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const std::uint32_t colour = opaque_argb(fore);
  const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  int err = dx + dy, x = x1, y = y1;
  while (x != x2 || y != y2) {
    if (x >= 0 && y >= 0 && x < w && y < h) {
      std::uint32_t& pixel = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride)[x];
      pixel = mode == DrawMode::Xor ? pixel ^ (colour & 0x00FFFFFFu) : colour;
    }
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, x += sx;
    if (e2 <= dx) err += dx, y += sy;
  }
  const int left = std::max(0, std::min(x1, x2)), top = std::max(0, std::min(y1, y2));
  const int right = std::min(w, std::max(x1, x2) + 1), bottom = std::min(h, std::max(y1, y2) + 1);
  if (right > left && bottom > top) cairo_surface_mark_dirty_rectangle(surface, left, top, right - left, bottom - top);
  return true;
}

void Surface::draw_line(int x1, int y1, int x2, int y2) {
  SurfaceData& d = *d_;
  // A line to its own start point draws nothing, as GDI's. A solid one-pixel line is plotted
  // pixel by pixel, as GDI's cosmetic pen draws it; others are stroked.
  const bool thin = d.pen_width == 1 && d.style == PenStyle::Solid;
  if ((x1 != x2 || y1 != y2) && !(thin && d.plot_thin_line(x1, y1, x2, y2))) d.draw_figure([&](cairo_t* cr) {
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    // Pixel centres: a pen of odd width sits on the half pixel, so a one-pixel line covers
    // exactly one row or column of pixels.
    const double off = (d.pen_width % 2 == 1) ? 0.5 : 0.0;
    double ax = x1 + off, ay = y1 + off, bx = x2 + off, by = y2 + off;
    // Horizontal and vertical lines stop short of their end point, as GDI's do.
    if (y1 == y2) {
      ax = x1 < x2 ? x1 : x1 + 1;
      bx = x2 < x1 ? x2 + 1 : x2;
    } else if (x1 == x2) {
      ay = y1 < y2 ? y1 : y1 + 1;
      by = y2 < y1 ? y2 + 1 : y2;
    }
    cairo_move_to(cr, ax, ay);
    cairo_line_to(cr, bx, by);
    d.stroke_with_pen(cr);
    cairo_restore(cr);
  });
  if (!d.log) return;
  DrawRecord r = d.state_record(DrawRecord::Kind::Line, Rect::from_edges(x1, y1, x2, y2));
  r.points = {Point{double(x1), double(y1)}, Point{double(x2), double(y2)}};
  d.record(std::move(r));
}

void Surface::draw_circle(double cx, double cy, double radius, bool filled) {
  SurfaceData& d = *d_;
  if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(radius)) return;
  radius = std::abs(radius);
  d.draw_figure([&](cairo_t* cr) {
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    const double off = (d.pen_width % 2 == 1) ? 0.5 : 0.0;
    cairo_new_path(cr);
    cairo_arc(cr, cx + off, cy + off, radius, 0, 2 * M_PI);
    d.fill_and_stroke(cr, filled);
    cairo_restore(cr);
  });
  if (!d.log) return;
  auto edge = [](double v) {
    return static_cast<int>(std::lround(std::clamp(v, -1e6, 1e6)));
  };
  DrawRecord r = d.state_record(DrawRecord::Kind::Ellipse,
                                 Rect::from_edges(edge(cx - radius), edge(cy - radius), edge(cx + radius), edge(cy + radius)));
  r.filled = filled;
  r.fill = d.fill;
  d.record(std::move(r));
}

void Surface::draw_dot(int x, int y) {
  SurfaceData& d = *d_;
  d.draw_figure([&](cairo_t* cr) {
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    // A dot of width n covers n x n pixels around the point (the point itself for n = 1).
    const int half = (d.pen_width - 1) / 2;
    set_source(cr, d.fore);
    cairo_rectangle(cr, x - half, y - half, d.pen_width, d.pen_width);
    cairo_fill(cr);
    cairo_restore(cr);
  });
  d.record(d.state_record(DrawRecord::Kind::Dot, Rect{x, y, 1, 1}));
}

namespace {

Rect ordered(Rect r) {
  return Rect::from_edges(std::min(r.left, r.right()), std::min(r.top, r.bottom()), std::max(r.left, r.right()),
                          std::max(r.top, r.bottom()));
}

// The pixels a list of points touches.
Rect bounds(std::span<const PixelPoint> points) {
  if (points.empty()) return Rect{};
  int left = points[0].x, top = points[0].y, right = left + 1, bottom = top + 1;
  for (const auto& p : points) {
    left = std::min(left, p.x);
    top = std::min(top, p.y);
    right = std::max(right, p.x + 1);
    bottom = std::max(bottom, p.y + 1);
  }
  return Rect::from_edges(left, top, right, bottom);
}

std::vector<Point> as_points(std::span<const PixelPoint> points) {
  std::vector<Point> out;
  out.reserve(points.size());
  for (const auto& p : points) out.push_back(Point{double(p.x), double(p.y)});
  return out;
}

// The centre line of a pen of width `pen` drawn inside `box` (pixel edges): an ellipse with
// this centre and these radii; none when the pen fills the box.
struct PenEllipse {
  double cx, cy, rx, ry;
  bool exists() const { return rx > 0 && ry > 0; }
};

PenEllipse pen_ellipse(Rect box, int pen) {
  return PenEllipse{(box.left + box.right()) / 2.0, (box.top + box.bottom()) / 2.0, box.width / 2.0 - pen / 2.0,
                    box.height / 2.0 - pen / 2.0};
}

// Adds the part of the ellipse between two angles of its own parameter (0 along +x, growing
// clockwise on the screen), clockwise or counter-clockwise.
void add_ellipse_arc(cairo_t* cr, const PenEllipse& e, double from, double to, bool counter_clockwise) {
  cairo_save(cr);
  cairo_translate(cr, e.cx, e.cy);
  cairo_scale(cr, e.rx, e.ry);
  if (counter_clockwise) {
    cairo_arc_negative(cr, 0, 0, 1, from, to);
  } else {
    cairo_arc(cr, 0, 0, 1, from, to);
  }
  cairo_restore(cr);
}

}  // namespace

namespace {

// A figure in a box with the pen inside it: `outline` adds the pen's centre line to the path,
// or adds nothing and returns false when the pen fills the whole box.
template <class Outline>
void draw_boxed(SurfaceData& d, Rect box, bool filled, DrawRecord::Kind kind, Outline outline) {
  box = ordered(box);
  if (box.empty()) return;
  d.draw_figure([&](cairo_t* cr) {
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_new_path(cr);
    if (outline(cr, box)) {
      d.fill_and_stroke(cr, filled);
    } else {
      d.cover_with_pen(cr, box);
    }
    cairo_restore(cr);
  });
  if (!d.log) return;
  DrawRecord r = d.state_record(kind, box);
  r.filled = filled;
  d.record(std::move(r));
}

}  // namespace

void Surface::draw_rectangle(Rect box, bool filled) {
  const int w = d_->pen_width;
  draw_boxed(*d_, box, filled, DrawRecord::Kind::Rectangle, [w](cairo_t* cr, Rect b) {
    if (b.width <= w || b.height <= w) return false;
    cairo_rectangle(cr, b.left + w / 2.0, b.top + w / 2.0, b.width - w, b.height - w);
    return true;
  });
}

void Surface::draw_ellipse(Rect box, bool filled) {
  const int w = d_->pen_width;
  draw_boxed(*d_, box, filled, DrawRecord::Kind::Ellipse, [w](cairo_t* cr, Rect b) {
    const PenEllipse e = pen_ellipse(b, w);
    if (!e.exists()) return false;
    add_ellipse_arc(cr, e, 0, 2 * M_PI, false);
    cairo_close_path(cr);
    return true;
  });
}

void Surface::draw_arc(Rect box, PixelPoint start, PixelPoint end) {
  SurfaceData& d = *d_;
  box = ordered(box);
  if (box.empty()) return;
  const PenEllipse e = pen_ellipse(box, d.pen_width);
  if (e.exists()) d.draw_figure([&](cairo_t* cr) {
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    // A point's pixel centre lies half a pixel inside its corner; the radial runs from the
    // box's centre through it, and meets the ellipse where the ellipse's own parameter has
    // the radial's direction once both axes are scaled to the unit circle.
    auto angle = [&](PixelPoint p) { return std::atan2((p.y + 0.5 - e.cy) / e.ry, (p.x + 0.5 - e.cx) / e.rx); };
    const double from = angle(start);
    double to = angle(end);
    if (to == from) to -= 2 * M_PI;
    cairo_new_path(cr);
    add_ellipse_arc(cr, e, from, to, true);
    d.stroke_with_pen(cr);
    cairo_restore(cr);
  });
  if (!d.log) return;
  DrawRecord r = d.state_record(DrawRecord::Kind::Arc, box);
  r.points = {Point{double(start.x), double(start.y)}, Point{double(end.x), double(end.y)}};
  d.record(std::move(r));
}

void Surface::draw_polygon(std::span<const PixelPoint> points, bool filled) {
  SurfaceData& d = *d_;
  if (points.size() < 2) return;
  d.draw_figure([&](cairo_t* cr) {
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    const double off = (d.pen_width % 2 == 1) ? 0.5 : 0.0;
    cairo_new_path(cr);
    cairo_move_to(cr, points[0].x + off, points[0].y + off);
    for (std::size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x + off, points[i].y + off);
    cairo_close_path(cr);
    d.fill_and_stroke(cr, filled);
    cairo_restore(cr);
  });
  if (!d.log) return;
  DrawRecord r = d.state_record(DrawRecord::Kind::Polygon, bounds(points));
  r.filled = filled;
  r.points = as_points(points);
  d.record(std::move(r));
}

bool Surface::draw_polybezier(std::span<const PixelPoint> points) {
  SurfaceData& d = *d_;
  if (points.size() % 3 != 1) return false;
  if (points.size() > 1) d.draw_figure([&](cairo_t* cr) {
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    // Square ends reach half a pen beyond the end points, so both end pixels are drawn.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    const double off = (d.pen_width % 2 == 1) ? 0.5 : 0.0;
    cairo_new_path(cr);
    cairo_move_to(cr, points[0].x + off, points[0].y + off);
    for (std::size_t i = 1; i + 2 < points.size(); i += 3)
      cairo_curve_to(cr, points[i].x + off, points[i].y + off, points[i + 1].x + off, points[i + 1].y + off,
                     points[i + 2].x + off, points[i + 2].y + off);
    d.stroke_with_pen(cr);
    cairo_restore(cr);
  });
  if (d.log) {
    DrawRecord r = d.state_record(DrawRecord::Kind::Bezier, bounds(points));
    r.points = as_points(points);
    d.record(std::move(r));
  }
  return true;
}

void Surface::fill_rect(Rect r, Colour c) {
  cairo_t* cr = d_->cr;
  cairo_save(cr);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  set_source(cr, c);
  cairo_rectangle(cr, r.left, r.top, r.width, r.height);
  cairo_fill(cr);
  cairo_restore(cr);
  DrawRecord rec = d_->state_record(DrawRecord::Kind::Fill, r);
  rec.fore = rec.back = c;
  rec.transparent = false;
  rec.style = PenStyle::Solid;
  rec.pen_width = 1;
  rec.mode = DrawMode::Copy;
  d_->record(std::move(rec));
}

void Surface::stretch_from(const Surface& source, Rect src_rect, Rect dst_rect) {
  // Only the part of the source rectangle that lies on the source is read.
  const Rect bounds = source.rect();
  if (src_rect.empty() || dst_rect.empty()) return;
  if (src_rect.left < 0 || src_rect.top < 0 || src_rect.right() > bounds.right() || src_rect.bottom() > bounds.bottom()) {
    const Rect clipped = intersection(src_rect, bounds);
    if (clipped.empty()) return;
    const double sx = double(dst_rect.width) / src_rect.width;
    const double sy = double(dst_rect.height) / src_rect.height;
    dst_rect = Rect::from_edges(dst_rect.left + int(std::lround((clipped.left - src_rect.left) * sx)),
                                dst_rect.top + int(std::lround((clipped.top - src_rect.top) * sy)),
                                dst_rect.right() - int(std::lround((src_rect.right() - clipped.right()) * sx)),
                                dst_rect.bottom() - int(std::lround((src_rect.bottom() - clipped.bottom()) * sy)));
    src_rect = clipped;
    if (dst_rect.empty()) return;
  }
  cairo_surface_flush(source.d_->surface);
  cairo_t* cr = d_->cr;
  cairo_save(cr);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_rectangle(cr, dst_rect.left, dst_rect.top, dst_rect.width, dst_rect.height);
  cairo_clip(cr);
  if (src_rect.width == dst_rect.width && src_rect.height == dst_rect.height) {
    cairo_set_source_surface(cr, source.d_->surface, dst_rect.left - src_rect.left, dst_rect.top - src_rect.top);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
  } else {
    cairo_surface_t* part = cairo_surface_create_for_rectangle(source.d_->surface, src_rect.left, src_rect.top,
                                                               src_rect.width, src_rect.height);
    cairo_translate(cr, dst_rect.left, dst_rect.top);
    cairo_scale(cr, double(dst_rect.width) / src_rect.width, double(dst_rect.height) / src_rect.height);
    cairo_set_source_surface(cr, part, 0, 0);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_surface_destroy(part);
  }
  cairo_restore(cr);
  DrawRecord rec = d_->state_record(DrawRecord::Kind::Copy, dst_rect);
  rec.text = source.name();
  rec.transparent = false;
  rec.style = PenStyle::Solid;
  rec.pen_width = 1;
  rec.mode = DrawMode::Copy;
  d_->record(std::move(rec));
}

namespace {

void round_rect_path(cairo_t* cr, double x, double y, double w, double h, double r) {
  r = std::max(0.0, std::min(r, std::min(w, h) / 2));
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void add_stop(cairo_pattern_t* p, double at, Colour c) {
  cairo_pattern_add_color_stop_rgb(p, at, c.r / 255.0, c.g / 255.0, c.b / 255.0);
}

}  // namespace

void Surface::fill_round_rect(double x, double y, double w, double h, double radius, Colour c) {
  cairo_t* cr = d_->cr;
  cairo_save(cr);
  round_rect_path(cr, x, y, w, h, radius);
  set_source(cr, c);
  cairo_fill(cr);
  cairo_restore(cr);
}

void Surface::fill_round_rect_gradient(double x, double y, double w, double h, double radius, Colour top,
                                       Colour bottom) {
  cairo_t* cr = d_->cr;
  cairo_save(cr);
  round_rect_path(cr, x, y, w, h, radius);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
  add_stop(p, 0, top);
  add_stop(p, 1, bottom);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
}

void Surface::stroke_round_rect(double x, double y, double w, double h, double radius, double line_width, Colour c) {
  cairo_t* cr = d_->cr;
  cairo_save(cr);
  round_rect_path(cr, x, y, w, h, radius);
  cairo_set_line_width(cr, line_width);
  set_source(cr, c);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void Surface::fill_circle(double cx, double cy, double radius, Colour c) {
  cairo_t* cr = d_->cr;
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
  set_source(cr, c);
  cairo_fill(cr);
  cairo_restore(cr);
}

void Surface::fill_circle_gradient(double cx, double cy, double radius, Colour centre, Colour edge) {
  cairo_t* cr = d_->cr;
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
  cairo_pattern_t* p = cairo_pattern_create_radial(cx - radius / 3, cy - radius / 3, 0, cx, cy, radius);
  add_stop(p, 0, centre);
  add_stop(p, 1, edge);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
}

void Surface::stroke_circle(double cx, double cy, double radius, double line_width, Colour c) {
  cairo_t* cr = d_->cr;
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
  cairo_set_line_width(cr, line_width);
  set_source(cr, c);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void Surface::fill_polygon(const std::vector<Point>& points, Colour c) {
  if (points.size() < 3) return;
  cairo_t* cr = d_->cr;
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, points[0].x, points[0].y);
  for (std::size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x, points[i].y);
  cairo_close_path(cr);
  set_source(cr, c);
  cairo_fill(cr);
  cairo_restore(cr);
}

void Surface::draw_text_centred(double cx, double cy, const Font& font, std::string_view text, Colour c) {
  if (text.empty()) return;
  cairo_scaled_font_t* sf = d_->scaled_font(font);
  cairo_font_extents_t fe;
  cairo_scaled_font_extents(sf, &fe);
  const std::string utf8 = runtime::cp1252_to_utf8(text);
  cairo_text_extents_t te;
  cairo_scaled_font_text_extents(sf, utf8.c_str(), &te);
  cairo_t* cr = d_->cr;
  cairo_save(cr);
  cairo_set_scaled_font(cr, sf);
  set_source(cr, c);
  // Centred on the capitals' visual middle, which reads better on a key than the line box.
  cairo_move_to(cr, cx - te.x_advance / 2, cy - (te.y_bearing + te.height / 2));
  cairo_show_text(cr, utf8.c_str());
  cairo_new_path(cr);
  cairo_restore(cr);
}

namespace {

// A picture's bytes written to the file the user names: whole or not at all, and never renamed
// over a device, a FIFO or a folder (a device or a FIFO that is read takes the bytes as they
// stand).
void write_picture_file(const std::filesystem::path& file, std::string_view bytes) {
  const platform::FileWrite written = platform::write_file(file, bytes, platform::WriteTarget::or_device);
  if (!written.ok()) throw DrawError(file, written.error);
}

cairo_status_t append_png_bytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

void Surface::write_png(const std::filesystem::path& file) const {
  cairo_surface_flush(d_->surface);
  std::string png;
  const cairo_status_t status = cairo_surface_write_to_png_stream(d_->surface, append_png_bytes, &png);
  if (status != CAIRO_STATUS_SUCCESS) throw DrawError(file, cairo_status_to_string(status));
  write_picture_file(file, png);
}

void Surface::write_bmp(const std::filesystem::path& file) const {
  const int w = width(), h = height();
  const int row_bytes = (w * 3 + 3) / 4 * 4;
  const std::uint32_t image_bytes = static_cast<std::uint32_t>(row_bytes) * h;
  std::vector<std::uint8_t> out(54 + image_bytes, 0);
  auto put16 = [&](std::size_t at, std::uint16_t v) { out[at] = v & 255; out[at + 1] = v >> 8; };
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = (v >> (8 * i)) & 255;
  };
  out[0] = 'B';
  out[1] = 'M';
  put32(2, 54 + image_bytes);
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<std::uint32_t>(w));
  put32(22, static_cast<std::uint32_t>(h));  // positive: rows stored bottom-up
  put16(26, 1);
  put16(28, 24);
  put32(34, image_bytes);
  put32(38, 3780);  // 96 pixels per inch
  put32(42, 3780);
  cairo_surface_flush(d_->surface);
  const unsigned char* data = cairo_image_surface_get_data(d_->surface);
  const int stride = cairo_image_surface_get_stride(d_->surface);
  for (int y = 0; y < h; ++y) {
    std::uint8_t* dst = out.data() + 54 + static_cast<std::size_t>(h - 1 - y) * row_bytes;
    for (int x = 0; x < w; ++x) {
      std::uint32_t v;
      std::memcpy(&v, data + static_cast<std::ptrdiff_t>(y) * stride + 4 * x, 4);
      dst[3 * x] = v & 255;
      dst[3 * x + 1] = (v >> 8) & 255;
      dst[3 * x + 2] = (v >> 16) & 255;
    }
  }
  write_picture_file(file, std::string_view(reinterpret_cast<const char*>(out.data()), out.size()));
}

void Surface::attach_log(DrawLog* log) { d_->log = log; }

MemoryWindow::MemoryWindow(int width, int height) : pixels_(width, height) {}

void MemoryWindow::present(const Surface& source, Rect rect) {
  const Rect clipped = intersection(intersection(rect, source.rect()), pixels_.rect());
  if (!clipped.empty()) pixels_.stretch_from(source, clipped, clipped);
  presented_.push_back(rect);
}

void MemoryWindow::resize(int width, int height) {
  Surface bigger(width, height);
  bigger.stretch_from(pixels_, Rect{0, 0, std::min(width, pixels_.width()), std::min(height, pixels_.height())},
                      Rect{0, 0, std::min(width, pixels_.width()), std::min(height, pixels_.height())});
  pixels_ = std::move(bigger);
}

}  // namespace platform::draw
