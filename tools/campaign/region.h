#pragma once
// The default region as the campaign plans its flights over it: the airports with their runway
// ends and ILS, the stations and fixes, the airways and the SIDs and STARs, read from the same
// text sources the build turns into the FMC's data (assets/navdata), so that every route the
// campaign enters is one the FMC's database holds.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace campaign {

struct RunwayEnd {
  std::string airport, ident;
  double lat = 0, lon = 0;     // the threshold
  double course = 0;           // degrees true
  int length_ft = 0;
  double ils_mhz = 0;          // 0: no ILS
};

struct Airport {
  std::string ident;
  double lat = 0, lon = 0;
  int elevation_ft = 0;
  std::vector<RunwayEnd> runways;
};

struct NamedPoint {
  enum class Kind { Vor, Ndb, Fix } kind = Kind::Fix;
  std::string ident;
  double lat = 0, lon = 0;
};

struct Airway {
  std::string name;
  std::vector<NamedPoint> points;  // in the database's order
};

struct ProcedureLeg {
  std::string ident;
  double lat = 0, lon = 0;
  int alt1 = 0, alt2 = 0;
  char constraint = '-';  // A at or above, B at or below, T at, M between, - none
};

struct Procedure {
  bool sid = true;
  std::string airport, name, transition, runway;  // runway "ALL" for every runway
  std::vector<ProcedureLeg> legs;
};

class Region {
 public:
  // Reads region.txt and procedures.txt of `folder`; throws std::runtime_error naming a file
  // that cannot be read.
  static Region load(const std::filesystem::path& folder);

  const std::vector<Airport>& airports() const { return airports_; }
  const Airport* airport(const std::string& ident) const;
  const std::vector<NamedPoint>& points() const { return points_; }
  const std::vector<Airway>& airways() const { return airways_; }
  std::vector<const Procedure*> procedures(const std::string& airport, bool sid) const;
  // Every point of the ident, stations before fixes.
  std::vector<const NamedPoint*> named(const std::string& ident) const;
  // Whether the ident names exactly one station or fix of the database: the FMC then takes
  // it without a selection page.
  bool unique(const std::string& ident) const { return named(ident).size() == 1; }

 private:
  std::vector<Airport> airports_;
  std::vector<NamedPoint> points_;
  std::vector<Airway> airways_;
  std::vector<Procedure> procedures_;
  std::multimap<std::string, std::size_t> by_ident_;
};

}  // namespace campaign
