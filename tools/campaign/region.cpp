/*
 * Turns two navigation text files into one in-memory region and answers lookups by ident over it.
 * Loading gathers both files in one source object, then copies its records into the Region's own
 * vectors. The lookups return pointers into those vectors, so a result is good only while that
 * Region lives and is not assigned to.
 */
#include "tools/campaign/region.h"

#include <algorithm>
#include <stdexcept>

#include "fmc/navdb/navdata_writer.h"

namespace campaign {

namespace {

NamedPoint point_of(NamedPoint::Kind kind, const std::string& ident, double lat, double lon) {
  NamedPoint p;
  p.kind = kind;
  p.ident = ident;
  p.lat = lat;
  p.lon = lon;
  return p;
}

Procedure procedure_of(const lunavex::SourceProcedure& s, bool sid) {
  Procedure p;
  p.sid = sid;
  p.airport = s.airport, p.name = s.name, p.transition = s.transition, p.runway = s.runway;
  // A blank constraint becomes '-', the one mark for "none" that readers of a leg need to test.
  for (const auto& leg : s.legs)
    p.legs.push_back({leg.ident, leg.lat, leg.lon, leg.alt1, leg.alt2, leg.constraint == ' ' ? '-' : leg.constraint});
  return p;
}

}  // namespace

Region Region::load(const std::filesystem::path& folder) {
  lunavex::NavDataSource source;
  try {
    lunavex::read_navdata_file(source, folder / "region.txt");
    lunavex::read_navdata_file(source, folder / "procedures.txt");
  } catch (const lunavex::NavSourceError& e) {
    // Rethrown as a standard type, so callers need not know the reader's own exception.
    throw std::runtime_error(e.what());
  }
  Region r;
  for (const auto& a : source.airports) {
    Airport airport{a.ident, a.lat, a.lon, a.elevation, {}};
    for (const auto& w : a.runways)
      airport.runways.push_back({a.ident, w.ident, w.lat, w.lon, w.heading, w.length, w.ils_frequency});
    r.airports_.push_back(std::move(airport));
  }
  for (const auto& v : source.vors) r.points_.push_back(point_of(NamedPoint::Kind::Vor, v.ident, v.lat, v.lon));
  for (const auto& n : source.ndbs) r.points_.push_back(point_of(NamedPoint::Kind::Ndb, n.ident, n.lat, n.lon));
  for (const auto& f : source.intersections)
    r.points_.push_back(point_of(NamedPoint::Kind::Fix, f.ident, f.lat, f.lon));
  // Indexed by position once all points are in; unlike pointers, positions stay right when the
  // Region is copied.
  for (std::size_t i = 0; i < r.points_.size(); ++i) r.by_ident_.emplace(r.points_[i].ident, i);
  for (const auto& a : source.airways) {
    Airway airway{a.name, {}};
    // Airway points are all tagged Fix, even at a station, and stay out of the ident index.
    for (const auto& p : a.points) airway.points.push_back(point_of(NamedPoint::Kind::Fix, p.ident, p.lat, p.lon));
    r.airways_.push_back(std::move(airway));
  }
  for (const auto& s : source.sids) r.procedures_.push_back(procedure_of(s, true));
  for (const auto& s : source.stars) r.procedures_.push_back(procedure_of(s, false));
  return r;
}

const Airport* Region::airport(const std::string& ident) const {
  for (const auto& a : airports_)
    if (a.ident == ident) return &a;
  return nullptr;
}

std::vector<const Procedure*> Region::procedures(const std::string& airport, bool sid) const {
  std::vector<const Procedure*> out;
  // Runway is not matched here, so "ALL" entries come back too.
  for (const auto& p : procedures_)
    if (p.airport == airport && p.sid == sid) out.push_back(&p);
  return out;
}

std::vector<const NamedPoint*> Region::named(const std::string& ident) const {
  std::vector<const NamedPoint*> out;
  const auto [from, to] = by_ident_.equal_range(ident);
  for (auto it = from; it != to; ++it) out.push_back(&points_[it->second]);
  // A VOR and a fix sharing an ident give two entries, VOR first; equal kinds keep load order.
  std::stable_sort(out.begin(), out.end(), [](const NamedPoint* a, const NamedPoint* b) {
    return static_cast<int>(a->kind) < static_cast<int>(b->kind);
  });
  return out;
}

}  // namespace campaign
