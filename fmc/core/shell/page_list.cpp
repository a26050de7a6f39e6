// The page families in dispatch order. A new family is one line here; everything else it
// needs is in its own file's descriptor.
#include "fmc/core/shell/page_list.h"

#include <array>

#include "fmc/extras/settings_page.h"
#include "fmc/fmc.h"
#include "fmc/lateral/altn_dest_page.h"
#include "fmc/lateral/arrivals_page.h"
#include "fmc/lateral/dep_arr_index_page.h"
#include "fmc/lateral/departures_page.h"
#include "fmc/lateral/fix_info_page.h"
#include "fmc/lateral/hold_page.h"
#include "fmc/lateral/legs_page.h"
#include "fmc/lateral/progress_page.h"
#include "fmc/perf/approach_ref_page.h"
#include "fmc/perf/clb_page.h"
#include "fmc/perf/crz_page.h"
#include "fmc/perf/des_page.h"
#include "fmc/perf/ident_page.h"
#include "fmc/perf/init_ref_page.h"
#include "fmc/perf/n1_limit_page.h"
#include "fmc/perf/perf_init_page.h"
#include "fmc/perf/perf_limits_page.h"
#include "fmc/perf/pos_init_page.h"
#include "fmc/perf/pos_ref_page.h"
#include "fmc/perf/takeoff_ref_page.h"
#include "fmc/route/import_export_page.h"
#include "fmc/route/rte_page.h"
#include "fmc/route/select_page.h"

namespace lunavex {
namespace {

// Ids that no page owns but the dispatch order names: they show a blank screen.
constinit const PageDescriptor kBlankPages{.name = "blank", .ids = page::kBlank};
// A descriptor carries one unbroken id range, so the blank id 610 needs a descriptor of its own
// beside the blank ids 5 to 7.
constinit const PageDescriptor kProgressBlankPage{.name = "blank", .ids = page::kProgressBlankFamily};

// The list holds pointers, not copies, so a family entered twice can be recognised by its address.
constexpr auto kPageList = std::to_array<const PageDescriptor*>({
    &kInitRefPage,     &kBlankPages,        &kIdentPage,       &kPosInitPage,      &kPosRefPage,
    &kPerfInitPage,    &kPerfLimitsPage,    &kTakeoffRefPage,  &kApproachRefPage,  &kRtePage,
    &kLegsPage,        &kDepArrIndexPage,   &kDeparturesPage,  &kArrivalsPage,     &kProgressPage,
    &kProgressBlankPage, &kSelectPage,      &kImportExportPage, &kClbPage,         &kCrzPage,
    &kDesPage,         &kFixInfoPage,       &kN1LimitPage,     &kHoldPage,         &kAltnDestPage,
    &kAltnDetailPages, &kSettingsPage,
});

}  // namespace

std::span<const PageDescriptor* const> page_list() { return kPageList; }

// The first family whose range holds the id wins. Id 150 stops at RTE (100 to 199), while 70 falls
// between two families, passes the whole list and gives nullptr, which callers have to test for.
const PageDescriptor* find_page(PageId id) {
  for (const PageDescriptor* d : kPageList)
    if (in_family(id, d->ids)) return d;
  return nullptr;
}

// Checks each entry by itself and then against those before it, and stops at the first fault. With
// a pair at fault, the text starts with the name of the later entry.
std::string page_list_fault(std::span<const PageDescriptor* const> list) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    const PageDescriptor* d = list[i];
    if (d == nullptr) return "an empty entry in the page list";
    if (d->ids.first > d->ids.last) return std::string(d->name) + " has no ids";
    for (std::size_t j = 0; j < i; ++j) {
      const PageDescriptor* e = list[j];
      if (e == nullptr) continue;
      // Tested before the overlap, because a family also overlaps itself and would get the less
      // exact message.
      if (e == d) return std::string(d->name) + " is listed twice";
      // Both ends belong to a range, so two ranges meet when each starts no later than the other
      // ends. 150 to 150 meets 100 to 199, but 200 to 299 does not, since 200 is above 199.
      if (d->ids.first <= e->ids.last && e->ids.first <= d->ids.last)
        return std::string(d->name) + " overlaps " + e->name;
    }
  }
  return "";
}

}  // namespace lunavex
