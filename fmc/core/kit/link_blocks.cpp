/*
 * Keeps local copies of five blocks of shared memory and moves field changes from this program
 * into them. For four of the blocks, data arrives in an incoming image, new values are prepared in
 * a staging image, and an outgoing image is what gets written; the simulator state is only read.
 * queue_change records which fields have changed, and apply_queued_changes later lays those fields
 * over a fresh copy of the incoming image. file_map does all the traffic with the mappings: an
 * open must come before the first read, and a read before a write, because only a read maps the
 * view.
 */
#include "fmc/core/kit/link_blocks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

#include "link/fields.h"
#include "link/protocol.h"
#include "runtime/locale.h"
#include "runtime/rounding.h"
#include "runtime/strings.h"
#include "runtime/val.h"

namespace lunavex {
namespace {

using fmlink::BlockId;
using runtime::kFalse16;
using runtime::kTrue16;

struct KeyedBlock {
  LinkBlock block;
  BlockId id;
};

// The entries must stand in the order of the LinkBlock values, because block_id_of, file_map and
// copy_queued_field index this table with the enumerator itself.
constexpr std::array<KeyedBlock, kLinkBlocks> kLinkOrder = {{{LinkBlock::FltPlan, BlockId::FlightPlan},
                                                             {LinkBlock::Panel, BlockId::Panel},
                                                             {LinkBlock::Performance, BlockId::Performance},
                                                             {LinkBlock::Change, BlockId::Change},
                                                             {LinkBlock::FS2K, BlockId::FS2K}}};


// An unknown key gives no block, and file_map then returns without doing anything.
std::optional<LinkBlock> block_of_key(std::string_view key) {
  for (const auto& k : kLinkOrder)
    if (fmlink::block_info(k.id).fmc_key == key) return k.block;
  return std::nullopt;
}

BlockHandle& handle_of(LinkState& link, LinkBlock b) { return link.blocks[static_cast<int>(b)]; }

// Gives the raw bytes of a block structure, so that whole images and single fields at a byte
// offset can be copied with memcpy.
template <class T>
std::byte* bytes_of(T& block) {
  return reinterpret_cast<std::byte*>(&block);
}

// The incoming image of a block, its outgoing and staging images (none for FM_FS2K) and its size.
struct Images {
  // The pointers lead into LinkState and own nothing.
  std::byte* incoming;
  std::byte* outgoing;
  std::byte* staging;
  std::size_t size;
};

// Callers must test the outgoing and staging pointers before using them, since FS2K has neither
// image.
Images images_of(LinkState& link, LinkBlock b) {
  switch (b) {
    case LinkBlock::FltPlan:
      return {bytes_of(link.incoming.fltplan), bytes_of(link.outgoing.fltplan), bytes_of(link.staging.fltplan),
              sizeof(fmlink::FM_Flight_Plan)};
    case LinkBlock::Panel:
      return {bytes_of(link.incoming.panel), bytes_of(link.outgoing.panel), bytes_of(link.staging.panel),
              sizeof(fmlink::FM_Panel)};
    case LinkBlock::Performance:
      return {bytes_of(link.incoming.perf), bytes_of(link.outgoing.perf), bytes_of(link.staging.perf),
              sizeof(fmlink::FM_Performance)};
    case LinkBlock::Change:
      return {bytes_of(link.incoming.change), bytes_of(link.outgoing.change), bytes_of(link.staging.change),
              sizeof(fmlink::FM_Change)};
    case LinkBlock::FS2K: return {bytes_of(link.sim_state), nullptr, nullptr, sizeof(fmlink::FM_FS2K)};
  }
  return {nullptr, nullptr, nullptr, 0};
}


// --- change queue ---------------------------------------------------------------------------

// The block a queue code selects (upper-cased and trimmed), none for an unknown code.
std::optional<LinkBlock> block_of_code(std::string_view code) {
  const std::string c = runtime::upper(runtime::trim(code));
  for (const auto& k : kLinkOrder) {
    const std::string_view queue_code = fmlink::block_info(k.id).queue_code;
    // A block without a queue code is passed over, otherwise a blank entry would select it.
    if (!queue_code.empty() && c == queue_code) return k.block;
  }
  return std::nullopt;
}

// Null means the block has no flag to set, which is the case for FS2K.
bool* dirty_flag(DirtyFlags& d, LinkBlock b) {
  switch (b) {
    case LinkBlock::FltPlan: return &d.fltp;
    case LinkBlock::Panel: return &d.panl;
    case LinkBlock::Performance: return &d.perf;
    case LinkBlock::Change: return &d.chng;
    case LinkBlock::FS2K: return nullptr;
  }
  return nullptr;
}

// --- what a field name copies ---------------------------------------------------------------

// Copies the field of the block named `name` from staging to outgoing when the change queue
// copies it by name; false when the block has no such field or the FMC never sends it.
bool copy_queued_field(LinkState& link, LinkBlock b, std::string_view name) {
  const fmlink::LayoutField* f = fmlink::layout_field(kLinkOrder[static_cast<int>(b)].id, name);
  if (!f || !f->queued_by_name) return false;
  const Images images = images_of(link, b);
  // Both images are the same structure, so one offset and size from the layout table fit source
  // and target.
  std::memcpy(images.outgoing + f->offset, images.staging + f->offset, f->size);
  return true;
}

// The trimmed identifier of a block field, without its zero padding.
fmlink::BlockIdent reidented(const fmlink::BlockIdent& ident) { return fmlink::BlockIdent(ident.trimmed()); }

// Limits the count to the five hold slots of the block: 7 becomes 5 and -1 becomes 0. The count
// field and the copying of the holds both use it, so they agree.
int hold_count_of(const Fmc& fmc) { return std::clamp<int>(fmc.lateral.hold_count, 0, 5); }

// Copies each runway whole and then replaces its identifier with the trimmed one. The identifier
// must come second, or the whole copy would overwrite it.
void copy_runways(LinkState& link) {
  for (int i = 0; i < 2; ++i) {
    link.outgoing.fltplan.rwy[i] = link.staging.fltplan.rwy[i];
    link.outgoing.fltplan.rwy[i].ident = reidented(link.staging.fltplan.rwy[i].ident);
  }
}

// Fills the fix fields of the outgoing image straight from the lateral record; the staging image
// plays no part.
void copy_fix_info(Fmc& fmc) {
  const FixInfoRecord& fix = fmc.lateral.fix_info;
  auto& out = fmc.core.link.outgoing.fltplan;
  out.fix_ident = fmlink::BlockIdent(fix.ref_ident.trimmed());
  out.fix_lat = fix.ref_lat;
  out.fix_lon = fix.ref_lon;
  const int lines = std::clamp<int>(fix.line_count, 0, 3);  // never past the three entries
  out.fix_count = lines;
  // All three entries are first marked as having no line, so with a line count of 1 the entries 1
  // and 2 hold the marker and not an earlier line.
  for (int i = 0; i < 3; ++i) {
    out.fix_distance[i] = fmlink::kNoFixLine;
    out.fix_radial[i] = fmlink::kNoFixLine;
  }
  for (int i = 0; i < lines; ++i) {
    out.fix_distance[i] = fix.export_distance[i];
    out.fix_radial[i] = fix.export_radial[i];
  }
}

// Copies one FLTP field. "cur_hold" also sets the value the block keeps at the end.
void copy_flight_plan_field(Fmc& fmc, std::string_view name, std::int32_t& kept_cur_hold) {
  namespace fp = fmlink::fltplan;
  LinkState& link = fmc.core.link;
  auto& out = link.outgoing.fltplan;
  auto& stage = link.staging.fltplan;
  if (name == fp::dept_id.name) {
    out.dept_id = reidented(stage.dept_id);
  } else if (name == fp::dest_id.name) {
    out.dest_id = reidented(stage.dest_id);
  } else if (name == fp::num_hold_pt.name) {
    // The count comes from the lateral record and goes to both images, so a staged count is
    // replaced here.
    stage.num_hold_pt = out.num_hold_pt = hold_count_of(fmc);
  } else if (name == fp::cur_hold.name) {
    // The value is also handed back to the caller, because a later "all" entry overwrites the
    // outgoing field and the caller restores it at the end.
    out.cur_hold = kept_cur_hold = stage.cur_hold;
  } else if (name == fp::rwy.name) {
    copy_runways(link);
  } else if (name == fp::hold_pt.name) {
    // The holds in use; the slots after them read 0, so a deleted hold does not linger.
    const int holds = hold_count_of(fmc);
    for (int i = 0; i < 5; ++i) out.hold_pt[i] = i < holds ? stage.hold_pt[i] : fmlink::PlanHold{};
  } else if (name == fp::fix_info.name) {
    copy_fix_info(fmc);
  } else if (name == fp::all.name) {
    // The order matters: staging is rebuilt from the plan, then replaces the whole outgoing image,
    // and only then are the runway identifiers trimmed and the fix fields filled in again, since
    // the assignment has just overwritten them.
    build_flight_plan_block(fmc);
    out = stage;
    copy_runways(link);
    copy_fix_info(fmc);
  } else {
    // Any other name is copied by the layout table; a name that is not there or is not queued by
    // name changes nothing.
    copy_queued_field(link, LinkBlock::FltPlan, name);
  }
}

// Every PERF entry first refreshes the ratings, the descent type, T/R ALT and SEL TEMP.
void set_performance_rules(Fmc& fmc) {
  const FlightDataRecord& fd = fmc.perf.flight_data;
  LinkState& link = fmc.core.link;
  auto& out = link.outgoing.perf;
  // A rating outside 0 to 2 would index past the table, so the outgoing value stays as it is.
  if (fd.to_rating >= 0 && fd.to_rating <= 2) out.eng_rating = fmlink::kEngineRatings[fd.to_rating];
  out.clbtype = fd.clb_rating;
  out.destype = fd.destype;
  // The thrust reduction altitude is only filled in while the incoming block holds 0; a value
  // already there is kept.
  if (link.incoming.perf.tr_alt == 0) out.tr_alt = fd.thr_red_alt;
  out.sel = runtime::from_bool16(fmc.perf.entry_flags.sel_entered) ? fd.sel : fmlink::kNoAssumedTemperature;
}

// --- flight plan export -----------------------------------------------------------------------

std::int32_t type_code_of(const runtime::FixedText<3>& type, std::int32_t unchanged) {
  // The comparison is exact, and a type not listed returns the code passed in, so the caller's
  // slot keeps its value.
  const std::string_view t = type.view();
  if (t == "VOR") return fmlink::kTypeVor;
  if (t == "ISC") return fmlink::kTypeIntersection;
  if (t == "NDB") return fmlink::kTypeNdb;
  if (t == "RWY") return fmlink::kTypeRunway;
  return unchanged;
}

// Only these capital letters count; a blank or any other character means no restriction.
std::int32_t restriction_of(const runtime::FixedText<1>& letter) {
  switch (letter.bytes[0]) {
    case 'A': return fmlink::kAtOrAbove;
    case 'B': return fmlink::kAtOrBelow;
    case 'T': return fmlink::kAt;
    case 'M': return fmlink::kBetween;
    default: return fmlink::kRestrictionNone;
  }
}

}  // namespace

fmlink::BlockId block_id_of(LinkBlock b) { return kLinkOrder[static_cast<int>(b)].id; }

std::string_view key_of(LinkBlock b) { return fmlink::block_info(block_id_of(b)).fmc_key; }

void read_block(Fmc& fmc, LinkBlock b) { file_map(fmc, kFileMapRead, key_of(b)); }

// Turns a frequency text into hundredths as an integer: "110.50" is read as 110.5 and gives 11050.
// Text that is empty, cannot be parsed or overflows gives 0.
std::int32_t exported_frequency(std::string_view text) {
  // A cleared field (zero characters) is a point without a frequency.
  if (std::all_of(text.begin(), text.end(), [](char c) { return c == '\0'; })) return 0;
  const std::string sep = runtime::decimal_separator();
  const char mark = sep.empty() ? '.' : sep[0];
  std::string copy(text);
  // The text is written with a point, but the parser expects the locale's mark, so with a decimal
  // comma "110.50" becomes "110,50" first.
  std::replace(copy.begin(), copy.end(), '.', mark);
  const auto mhz = runtime::parse_locale_number(copy, mark);
  if (!mhz) return 0;
  try {
    return runtime::to_int32(*mhz * 100.0);
  } catch (const runtime::Overflow&) {
    return 0;
  }
}

void file_map(Fmc& fmc, std::int16_t action, std::string_view key) {
  const auto block = block_of_key(key);
  if (!block) return;
  LinkState& link = fmc.core.link;
  if (link.file_map_probe) link.file_map_probe(action, key);
  BlockHandle& h = handle_of(link, *block);
  const auto& info = fmlink::block_info(kLinkOrder[static_cast<int>(*block)].id);
  const Images images = images_of(link, *block);
  switch (action) {
    case kFileMapOpen: {
      // Views of one object stay coherent, so a view is mapped again only for a new object.
      auto fresh = platform::ipc::SharedBlock::open(fmc.os.session(), info.mapping_name);
      // The comparison needs the old handle, so it must come before the move on the next line.
      if (!fresh.same_object(h.handle)) h.remap_on_next_read = true;
      h.handle = std::move(fresh);
      break;
    }
    case kFileMapRead:
      // Mapping is put off until a read needs it: after a new object was opened, after an unmap,
      // or when no view exists yet.
      if (h.remap_on_next_read || !h.view.valid()) {
        if (h.view.valid()) h.view.unmap();
        h.view = platform::ipc::BlockView::map(h.handle, info.size);
        // A failed mapping leaves the flag set, so the next read tries again; meanwhile the
        // incoming image keeps its last contents.
        h.remap_on_next_read = !h.view.valid();
      }
      if (h.view.valid()) std::memcpy(images.incoming, h.view.data(), images.size);
      break;
    case kFileMapWrite:
      // A write never maps a view itself. Without an earlier successful read, or for a block with
      // no outgoing image, nothing is written.
      if (h.view.valid() && images.outgoing) {
        std::memcpy(h.view.data(), images.outgoing, images.size);
        h.view.flush();
      }
      break;
    case kFileMapUnmap:
      h.remap_on_next_read = h.view.unmap();
      break;
    default:
      break;
  }
}

bool all_blocks_linked(const Fmc& fmc) {
  const auto& blocks = fmc.core.link.blocks;
  return std::all_of(blocks.begin(), blocks.end(), [](const BlockHandle& h) { return h.link_flag == 1; });
}

// Reads the simulator block first, so the stored position is the newest one; if the read fails,
// the last known position is stored.
void copy_present_position(Fmc& fmc) {
  read_block(fmc, LinkBlock::FS2K);
  fmc.perf.flight_data.last_pos_lat = fmc.core.link.sim_state.lat;
  fmc.perf.flight_data.last_pos_lon = fmc.core.link.sim_state.lon;
}

void refresh_sim_state(Fmc& fmc) {
  read_block(fmc, LinkBlock::FS2K);
  // Negative speeds are raised to 0 in the local copy only, and after the read, because every
  // successful read of this block brings the raw values back.
  auto& sim = fmc.core.link.sim_state;
  if (sim.tas < 0) sim.tas = 0;
  if (sim.ground_speed < 0) sim.ground_speed = 0;
}

void stage_field(Fmc& fmc, BlockId block, std::size_t offset, const void* value, std::size_t size) {
  for (const auto& k : kLinkOrder) {
    if (k.id != block) continue;
    const Images images = images_of(fmc.core.link, k.block);
    // A field that would end past the block is dropped whole, as is one for a block without a
    // staging image.
    if (images.staging && offset + size <= images.size) std::memcpy(images.staging + offset, value, size);
  }
}

bool queue_change(Fmc& fmc, std::string_view block, std::string_view field) {
  LinkState& link = fmc.core.link;
  const runtime::FixedText<4> code(runtime::trim(block));
  const std::string name = runtime::trim(field);
  const auto target = block_of_code(code.view());
  // The flag is set before the checks for a duplicate and a full queue, so it is raised even when
  // no entry is added.
  if (target)
    if (bool* flag = dirty_flag(link.dirty, *target)) *flag = true;

  // Applying an entry twice writes the same value twice, so one entry per field is enough;
  // this keeps the queue bounded while the link is down.
  const std::string wanted = runtime::upper(runtime::trim(code.view()));
  for (int i = 0; i < link.queue_count; ++i) {
    const auto& e = link.change_queue[i];
    // The block code is compared without regard to case, the field name exactly. This test
    // precedes the one for a full queue, so repeating a queued field succeeds even then.
    if (e.field == name && runtime::upper(runtime::trim(e.block.view())) == wanted) return true;
  }
  if (link.queue_count < 0 || link.queue_count >= kChangeQueueSize) return false;
  link.change_queue[link.queue_count] = ChangeQueueEntry{code, name};
  ++link.queue_count;
  return true;
}

// Builds the outgoing images from the queue, in queue order, but does not write them to the
// mappings; that takes a kFileMapWrite for each block. Entries with an unknown code are skipped.
void apply_queued_changes(Fmc& fmc) {
  LinkState& link = fmc.core.link;
  std::array<bool, kLinkBlocks> read{};
  bool flight_plan_handled = false;
  std::int32_t kept_cur_hold = 0;

  for (int i = 0; i < link.queue_count; ++i) {
    const auto& entry = link.change_queue[i];
    const auto block = block_of_code(entry.block.view());
    if (!block) continue;
    const std::string name = runtime::trim(entry.field);
    // Each block is read and copied to outgoing once, at its first entry. This sends fields nobody
    // queued back unchanged; doing it again for a later entry would wipe out the fields already
    // applied.
    if (!read[static_cast<int>(*block)]) {
      read[static_cast<int>(*block)] = true;
      read_block(fmc, *block);
      const Images images = images_of(link, *block);
      std::memcpy(images.outgoing, images.incoming, images.size);
      if (*block == LinkBlock::FltPlan) kept_cur_hold = link.outgoing.fltplan.cur_hold;
    }
    switch (*block) {
      case LinkBlock::FltPlan:
        flight_plan_handled = true;
        copy_flight_plan_field(fmc, name, kept_cur_hold);
        break;
      case LinkBlock::Panel:
        copy_queued_field(link, *block, name);
        break;
      case LinkBlock::Performance:
        // The rules run before the named field is copied, so a queued field takes its staged value
        // even where a rule has just set it.
        set_performance_rules(fmc);
        copy_queued_field(link, *block, name);
        break;
      case LinkBlock::Change:
        copy_queued_field(link, *block, name);
        break;
      case LinkBlock::FS2K:
        break;
    }
  }
  // Restores the hold value after an "all" entry: if the block came in with 2 and staging holds 3,
  // 2 is sent back, unless a cur_hold entry asked for the 3.
  if (flight_plan_handled) link.outgoing.fltplan.cur_hold = kept_cur_hold;
  // The queue is emptied even if a read failed; the dirty flags are left as they are.
  link.queue_count = 0;
}

// Fills the staging image from the route and the vertical profile. It takes some profile words
// from the incoming image, so the block should have been read before, as apply_queued_changes
// does.
void build_flight_plan_block(Fmc& fmc) {
  const FlightPlanRecord& plan = fmc.route.flight_plan;
  const VnavProfile& vnav = fmc.perf.vnav_profile;
  LinkState& link = fmc.core.link;
  auto& b = link.staging.fltplan;

  b.dept_id = fmlink::BlockIdent(plan.origin.ident.trimmed());
  b.dept_lat = plan.origin.latitude;
  b.dept_lon = plan.origin.longitude;
  b.dept_alt = plan.origin.elevation;
  b.dest_id = fmlink::BlockIdent(plan.dest.ident.trimmed());
  b.dest_lat = plan.dest.latitude;
  b.dest_lon = plan.dest.longitude;
  b.dest_alt = plan.dest.elevation;

  // The block holds 99 points; a plan never holds more, and nothing is written past them.
  const int last = std::clamp<int>(plan.dest_index, 0, kPlanPoints - 1);
  const int last_sent = std::min(last, fmlink::kMaxBlockPoints - 1);
  b.dest_eta = plan.eta[last];
  // This is the index of the last point, not a count: a destination index of 12 fills slots 0 to
  // 12 and sends 12.
  b.num_wpt = last_sent;
  b.current_point = plan.current_point;

  b.vpt[0] = vnav.tc_lat;
  b.vpt[1] = vnav.tc_lon;
  b.vpt[2] = vnav.td_lat;
  b.vpt[3] = vnav.td_lon;
  // The rest of the profile words are the gauge's: send back what it wrote.
  for (int i = 4; i < 10; ++i) b.vpt[i] = link.incoming.fltplan.vpt[i];

  // The descent distance is measured back from the destination, while points are measured from the
  // start. With a total of 500 and a descent distance of 120 the descent begins at 380, and a
  // point at exactly 380 already counts as descent.
  const double top_of_descent = static_cast<double>(plan.total_distance) - vnav.td_distance;
  for (int i = 0; i <= last_sent; ++i) {
    fmlink::PlanWaypoint& w = b.wpt[i];
    w.ident = fmlink::BlockIdent(plan.ident[i].trimmed());
    w.lat = plan.latitude[i];
    w.lon = plan.longitude[i];
    w.eta = plan.eta[i];
    w.type_code = type_code_of(plan.type[i], w.type_code);
    w.restriction = restriction_of(plan.constraint[i]);
    w.alt_1 = plan.altitude1[i];
    w.alt_2 = plan.altitude2[i];
    const float cum = plan.cum_distance[i];
    w.phase = cum < vnav.tc_distance ? fmlink::kPhaseClimb
              : cum < top_of_descent ? fmlink::kPhaseCruise
                                     : fmlink::kPhaseDescent;
    const std::int16_t speed = plan.speed[i];
    // A speed above 1000 carries an added 1000 that is taken off here: 1250 is sent as 250, while
    // 1000 itself stays.
    w.speed = static_cast<float>(speed > 1000 ? speed - 1000 : speed);
    w.frequency = exported_frequency(plan.frequency[i].view());
    w.direct = plan.to_flag[i];
  }
  b.num_hold_pt = hold_count_of(fmc);
}

// Refreshes the incoming images of these three blocks only; Change and FS2K are read elsewhere.
void update_Read_FileMaps(Fmc& fmc) {
  for (LinkBlock b : {LinkBlock::FltPlan, LinkBlock::Panel, LinkBlock::Performance}) read_block(fmc, b);
}

}  // namespace lunavex
