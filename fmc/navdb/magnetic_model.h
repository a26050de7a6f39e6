#pragma once
// The World Magnetic Model: its coefficient file, the declination it gives at a place and
// date, and the magnetic variation grid file (magdec.fmc / magdec.bgl) built from it.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace lunavex {

inline constexpr int kMagneticModelDegree = 12;

struct MagneticModel {
  double epoch = 0;  // decimal year
  std::string name;
  // Gauss coefficients (nT) and their yearly change, by degree n and order m.
  std::array<std::array<double, kMagneticModelDegree + 1>, kMagneticModelDegree + 1> g{}, h{}, g_rate{}, h_rate{};
};

// Reads a coefficient file in the model's text layout (epoch line, "n m g h dg dh" lines,
// lines of 9s at the end). Throws std::runtime_error naming the file and line on bad input.
MagneticModel read_magnetic_model(const std::filesystem::path& file);
MagneticModel parse_magnetic_model(std::string_view text, const std::string& source_name);

// "2026-01-01" as a decimal year; throws std::invalid_argument on a bad date (a year outside
// 1 to 9999 among them).
double decimal_year(std::string_view iso_date);

// The years a model holds for: from its epoch for five years, as each model is issued.
inline constexpr double kMagneticModelYears = 5.0;

// The date as a decimal year within the model's years; throws std::invalid_argument naming the
// date and the model's years otherwise: a far year gives a grid no field ever had.
double model_decimal_year(const MagneticModel& model, std::string_view iso_date);

// Declination in degrees (east positive) at a geodetic position on the ellipsoid's surface.
double magnetic_declination(const MagneticModel& model, double decimal_year, double lat, double lon);

// The whole grid file: a 136-byte header, then for each longitude column 0..359 its 181
// latitude rows, each the declination of the cell's middle in units of 0.0055 degrees.
std::string build_magvar_grid(const MagneticModel& model, double decimal_year, std::string_view header_note);

}  // namespace lunavex
