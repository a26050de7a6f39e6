#pragma once
// The page ids by name. A page id is one 16-bit number for page and sub-page; a family is
// the run of ids one page routine serves (RTE 100..199, one id per RTE page). This is the
// one table of page numbers: code names pages only through it.

#include <cstdint>

namespace lunavex {

// The page shown, one 16-bit number for page and sub-page.
using PageId = std::int16_t;

// The ids one page routine serves, first and last included.
struct PageFamily {
  PageId first;
  PageId last;
};

constexpr bool in_family(PageId id, PageFamily family) { return id >= family.first && id <= family.last; }

namespace page {

inline constexpr PageId kInitRef = 0;
inline constexpr PageId kBlankFirst = 5;  // 5, 6, 7: nothing is drawn
inline constexpr PageId kBlankLast = 7;
inline constexpr PageId kIdent = 10;
inline constexpr PageId kPosInit = 20;
inline constexpr PageId kPosRef = 30;
inline constexpr PageId kPerfInit = 40;
inline constexpr PageId kPerfLimits = 50;
inline constexpr PageId kTakeoffRef = 60;
inline constexpr PageId kApproachRef = 80;
inline constexpr PageId kRteFirst = 100;
inline constexpr PageId kRteLast = 199;
inline constexpr PageId kLegsFirst = 200;
inline constexpr PageId kLegsLast = 299;
inline constexpr PageId kDepArrIndex = 300;
inline constexpr PageId kDeparturesFirst = 400;
inline constexpr PageId kDeparturesLast = 499;
inline constexpr PageId kArrivalsFirst = 500;
inline constexpr PageId kArrivalsLast = 599;
inline constexpr PageId kProgress = 600;
inline constexpr PageId kProgressBlank = 610;  // nothing is drawn
inline constexpr PageId kSelectFirst = 700;
inline constexpr PageId kSelectLast = 799;
inline constexpr PageId kImportExport = 800;
inline constexpr PageId kClbFirst = 900;
inline constexpr PageId kClbLast = 999;
inline constexpr PageId kCrzFirst = 1000;
inline constexpr PageId kCrzLast = 1099;
inline constexpr PageId kDesFirst = 1100;
inline constexpr PageId kDesLast = 1199;
inline constexpr PageId kFixInfo = 1200;
inline constexpr PageId kN1Limit = 1400;
inline constexpr PageId kHoldFirst = 1500;
inline constexpr PageId kHoldLast = 1599;
inline constexpr PageId kAltnDest = 1600;
inline constexpr PageId kAltnDetailFirst = 1601;
inline constexpr PageId kAltnDetailLast = 1605;
inline constexpr PageId kSettings = 9999;

// The families of more than one id, and the single pages as families of one.
inline constexpr PageFamily kInitRefFamily{kInitRef, kInitRef};
inline constexpr PageFamily kBlank{kBlankFirst, kBlankLast};
inline constexpr PageFamily kIdentFamily{kIdent, kIdent};
inline constexpr PageFamily kPosInitFamily{kPosInit, kPosInit};
inline constexpr PageFamily kPosRefFamily{kPosRef, kPosRef};
inline constexpr PageFamily kPerfInitFamily{kPerfInit, kPerfInit};
inline constexpr PageFamily kPerfLimitsFamily{kPerfLimits, kPerfLimits};
inline constexpr PageFamily kTakeoffRefFamily{kTakeoffRef, kTakeoffRef};
inline constexpr PageFamily kApproachRefFamily{kApproachRef, kApproachRef};
inline constexpr PageFamily kRte{kRteFirst, kRteLast};
inline constexpr PageFamily kLegs{kLegsFirst, kLegsLast};
inline constexpr PageFamily kDepArrIndexFamily{kDepArrIndex, kDepArrIndex};
inline constexpr PageFamily kDepartures{kDeparturesFirst, kDeparturesLast};
inline constexpr PageFamily kArrivals{kArrivalsFirst, kArrivalsLast};
inline constexpr PageFamily kProgressFamily{kProgress, kProgress};
inline constexpr PageFamily kProgressBlankFamily{kProgressBlank, kProgressBlank};
inline constexpr PageFamily kSelect{kSelectFirst, kSelectLast};
inline constexpr PageFamily kImportExportFamily{kImportExport, kImportExport};
inline constexpr PageFamily kClb{kClbFirst, kClbLast};
inline constexpr PageFamily kCrz{kCrzFirst, kCrzLast};
inline constexpr PageFamily kDes{kDesFirst, kDesLast};
inline constexpr PageFamily kFixInfoFamily{kFixInfo, kFixInfo};
inline constexpr PageFamily kN1LimitFamily{kN1Limit, kN1Limit};
inline constexpr PageFamily kHold{kHoldFirst, kHoldLast};
inline constexpr PageFamily kAltnDestFamily{kAltnDest, kAltnDest};
inline constexpr PageFamily kAltnDetail{kAltnDetailFirst, kAltnDetailLast};
inline constexpr PageFamily kSettingsFamily{kSettings, kSettings};

}  // namespace page
}  // namespace lunavex
