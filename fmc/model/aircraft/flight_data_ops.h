#pragma once
// Whole-record operations on FlightDataRecord and EntryFlags: start-up and tutorial values,
// zeroing, the resets of the route clears, the RTE backup, and the records' file image.

#include <cstddef>
#include <string>
#include <string_view>

#include "fmc/model/aircraft/flight_data.h"

namespace lunavex {

struct Fmc;

// Bytes of the two records' file image in a saved plan: FlightDataRecord, then EntryFlags.
inline constexpr std::size_t kFlightDataImageSize = FlightDataImage::size + sizeof(EntryFlags);

// ---- on the records themselves -----------------------------------------------------------

// The start-up values that are not 0, False or blank and that the start-up and the tutorial
// share (PERF LIMITS, CG, cost index, statuses, ratings, the spare values and their flags).
// Every other field is left as it is.
void set_shared_start_values(FlightDataRecord& data, EntryFlags& flags);

// Both records to zero bytes: numbers 0, flags False, texts of zero characters.
void zero_flight_data(FlightDataRecord& data, EntryFlags& flags);

// The departure-side route clear: the route, reference airport, gate, V speeds and vertical
// targets go; the performance entries and their flags stay.
void reset_route_fields(FlightDataRecord& data);
void reset_route_flags(EntryFlags& flags);

// The procedure part of the departure-side clear: no SID, STAR or runway selected on either
// side (their names stay, as nothing shows them unselected) and no RWY EXT.
void reset_procedure_selections(FlightDataRecord& data, EntryFlags& flags);

// The arrival-side route clear: the STAR, arrival runway, RWY EXT and the altitudes that
// depend on the destination go.
void reset_arrival_fields(FlightDataRecord& data, EntryFlags& flags);

// Appends the 1234-byte image of the two records (each field little-endian, in field order,
// texts one byte per character) to `out`.
void write_flight_data_image(const FlightDataRecord& data, const EntryFlags& flags, std::string& out);

// Reads the image at `offset` of `bytes` into the records and moves `offset` past it. When
// fewer than kFlightDataImageSize bytes remain it returns false and changes nothing.
bool read_flight_data_image(std::string_view bytes, std::size_t& offset, FlightDataRecord& data,
                            EntryFlags& flags);

// ---- on the program's records ---------------------------------------------------------------

// Start-up: the shared start values, TRIP 37000, the transition altitude from the
// configuration (18000 when it is below 500), then the ECON speeds.
void set_flight_data_startup_values(Fmc& fmc);

// Tutorial start (the records were zeroed just before): the shared start values, the
// transition altitude 18000 whatever is configured, TRIP left at 0, CO ROUTE blank, then the
// ECON speeds.
void set_flight_data_tutorial_values(Fmc& fmc);

// The program's FlightDataRecord and EntryFlags to zero bytes.
void clear_flight_data(Fmc& fmc);

// The route clears' parts of the two records ("DEPT": both; "DEST": the arrival reset).
void reset_route_flight_data(Fmc& fmc);
void reset_route_entry_flags(Fmc& fmc);
void reset_arrival_flight_data(Fmc& fmc);

// The RTE backup of the two records: taken whole, put back whole.
void backup_flight_data(Fmc& fmc);
void restore_flight_data(Fmc& fmc);

}  // namespace lunavex
