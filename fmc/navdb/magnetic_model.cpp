#include "fmc/navdb/magnetic_model.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <sstream>
#include <stdexcept>

#include "fmc/navdb/data_files.h"
#include "runtime/file_read.h"

namespace lunavex {
namespace {

constexpr double kDeg = 3.14159265358979323846 / 180;
constexpr double kReferenceRadius = 6371.2;  // km
constexpr double kWgs84A = 6378.137;         // km
constexpr double kWgs84F = 1 / 298.257223563;

// Middle of the grid cell that get_magnetic_variation maps to a row or column: values are
// truncated toward zero, so the cells at 0 are two degrees wide and the ones on the negative
// side lie below their index.
double row_latitude(int y) {
  const int lat = y - 90;
  if (lat == 0) return 0;
  if (lat == 90) return 89.5;
  if (lat == -90) return -89.5;
  return lat > 0 ? lat + 0.5 : lat - 0.5;
}

double column_longitude(int x) {
  if (x == 0) return 0;
  if (x == 180) return 180;
  if (x < 180) return x + 0.5;
  return x - 360 - 0.5;
}

}  // namespace

MagneticModel parse_magnetic_model(std::string_view text, const std::string& source_name) {
  MagneticModel m;
  std::istringstream in{std::string(text)};
  std::string line;
  int number = 0;
  bool have_epoch = false;
  int terms = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    if (line.compare(line.find_first_not_of(" \t"), 4, "9999") == 0) break;  // end of the table
    std::istringstream fields(line);
    if (!have_epoch) {
      // An epoch a model can have: the date checks and the grid count years from it.
      if (!(fields >> m.epoch >> m.name) || !(m.epoch >= 1900 && m.epoch <= 2200))
        throw std::runtime_error(source_name + ":" + std::to_string(number) +
                                 ": expected the epoch (a year of 1900 to 2200) and model name");
      have_epoch = true;
      continue;
    }
    int n = 0, order = 0;
    double g = 0, h = 0, gd = 0, hd = 0;
    // Coefficients are field strengths in nT: a value past a million is no coefficient, and one
    // past a double's range would make every declination "not a number".
    const auto coefficient = [](double v) { return std::fabs(v) <= 1e6; };
    if (!(fields >> n >> order >> g >> h >> gd >> hd) || n < 1 || n > kMagneticModelDegree || order < 0 || order > n ||
        !coefficient(g) || !coefficient(h) || !coefficient(gd) || !coefficient(hd))
      throw std::runtime_error(source_name + ":" + std::to_string(number) + ": expected \"n m g h dg dh\"");
    m.g[n][order] = g;
    m.h[n][order] = h;
    m.g_rate[n][order] = gd;
    m.h_rate[n][order] = hd;
    ++terms;
  }
  if (!have_epoch || terms == 0) throw std::runtime_error(source_name + ": no coefficients");
  return m;
}

MagneticModel read_magnetic_model(const std::filesystem::path& file) {
  const runtime::FileRead read = runtime::read_regular_file(file, runtime::kTextFileLimit);
  if (!read.ok()) throw std::runtime_error(file.string() + ": " + read.error);
  return parse_magnetic_model(read.bytes, file.string());
}

double decimal_year(std::string_view iso_date) {
  int y = 0;
  unsigned mo = 0, d = 0;
  char dash1 = 0, dash2 = 0;
  std::istringstream in{std::string(iso_date)};
  if (!(in >> y >> dash1 >> mo >> dash2 >> d) || dash1 != '-' || dash2 != '-' || !in.eof())
    throw std::invalid_argument("date \"" + std::string(iso_date) + "\" is not YYYY-MM-DD");
  // Four digits at most: chrono's years end near 32767, and the next year is counted below.
  if (y < 1 || y > 9999) throw std::invalid_argument("date \"" + std::string(iso_date) + "\" has no year of 1 to 9999");
  using namespace std::chrono;
  const year_month_day date{year{y}, month{mo}, day{d}};
  if (!date.ok()) throw std::invalid_argument("date \"" + std::string(iso_date) + "\" does not exist");
  const auto start = sys_days{year{y} / January / 1};
  const auto next = sys_days{year{y + 1} / January / 1};
  return y + static_cast<double>((sys_days{date} - start).count()) / static_cast<double>((next - start).count());
}

double model_decimal_year(const MagneticModel& model, std::string_view iso_date) {
  const double when = decimal_year(iso_date);
  if (when < model.epoch || when > model.epoch + kMagneticModelYears) {
    std::ostringstream why;
    why << "date \"" << iso_date << "\" lies outside the years of the magnetic model " << model.name << " ("
        << model.epoch << " to " << model.epoch + kMagneticModelYears << ")";
    throw std::invalid_argument(why.str());
  }
  return when;
}

double magnetic_declination(const MagneticModel& model, double when, double lat, double lon) {
  constexpr int N = kMagneticModelDegree;
  const double dt = when - model.epoch;

  // Geodetic to geocentric spherical coordinates on the ellipsoid's surface.
  const double e2 = kWgs84F * (2 - kWgs84F);
  const double sin_lat = std::sin(lat * kDeg), cos_lat = std::cos(lat * kDeg);
  const double rc = kWgs84A / std::sqrt(1 - e2 * sin_lat * sin_lat);
  const double p = rc * cos_lat;
  const double z = rc * (1 - e2) * sin_lat;
  const double r = std::sqrt(p * p + z * z);
  const double lat_c = std::asin(z / r);
  const double theta = kDeg * 90 - lat_c;  // colatitude
  const double st = std::sin(theta), ct = std::cos(theta);

  // Gauss-normalised Legendre functions and their derivatives by theta, then the Schmidt
  // semi-normalisation factors.
  double P[N + 1][N + 1] = {}, dP[N + 1][N + 1] = {}, S[N + 1][N + 1] = {};
  P[0][0] = 1;
  S[0][0] = 1;
  for (int n = 1; n <= N; ++n) {
    for (int m = 0; m <= n; ++m) {
      if (m == n) {
        P[n][m] = st * P[n - 1][m - 1];
        dP[n][m] = st * dP[n - 1][m - 1] + ct * P[n - 1][m - 1];
      } else {
        const double k = n >= 2 ? (static_cast<double>((n - 1) * (n - 1) - m * m)) / ((2 * n - 1) * (2 * n - 3)) : 0;
        const double p2 = n >= 2 && m <= n - 2 ? P[n - 2][m] : 0;
        const double dp2 = n >= 2 && m <= n - 2 ? dP[n - 2][m] : 0;
        P[n][m] = ct * P[n - 1][m] - k * p2;
        dP[n][m] = ct * dP[n - 1][m] - st * P[n - 1][m] - k * dp2;
      }
      if (m == 0) S[n][0] = S[n - 1][0] * (2.0 * n - 1) / n;
      else S[n][m] = S[n][m - 1] * std::sqrt((n - m + 1.0) * (m == 1 ? 2 : 1) / (n + m));
    }
  }

  double b_r = 0, b_theta = 0, b_phi = 0;
  const double ratio = kReferenceRadius / r;
  double power = ratio * ratio;  // (a/r)^(n+2) starts at n = 0
  for (int n = 1; n <= N; ++n) {
    power *= ratio;
    for (int m = 0; m <= n; ++m) {
      const double g = (model.g[n][m] + dt * model.g_rate[n][m]) * S[n][m];
      const double h = (model.h[n][m] + dt * model.h_rate[n][m]) * S[n][m];
      const double cm = std::cos(m * lon * kDeg), sm = std::sin(m * lon * kDeg);
      b_r += power * (n + 1) * (g * cm + h * sm) * P[n][m];
      b_theta -= power * (g * cm + h * sm) * dP[n][m];
      b_phi -= power * m * (-g * sm + h * cm) * P[n][m];
    }
  }
  if (st > 1e-10) b_phi /= st;
  // North, east and down in geocentric terms, then north turned to the geodetic vertical.
  const double x_c = -b_theta, y = b_phi, z_c = -b_r;
  const double psi = lat_c - lat * kDeg;
  const double x = x_c * std::cos(psi) - z_c * std::sin(psi);
  return std::atan2(y, x) / kDeg;
}

std::string build_magvar_grid(const MagneticModel& model, double when, std::string_view header_note) {
  std::string out(files::kMagVarHeaderSize, '\0');
  std::memcpy(out.data(), header_note.data(), std::min(header_note.size(), files::kMagVarHeaderSize));
  out.reserve(files::kMagVarFileSize);
  for (int x = 0; x < files::kMagVarColumns; ++x)
    for (int y = 0; y < files::kMagVarRows; ++y) {
      const double d = magnetic_declination(model, when, row_latitude(y), column_longitude(x));
      double units = std::round(d / files::kMagVarUnit);
      if (units > 32767) units = 32767;
      if (units < -32768) units = -32768;
      const auto v = static_cast<std::int16_t>(units);
      out.append(reinterpret_cast<const char*>(&v), 2);
    }
  return out;
}

}  // namespace lunavex
