// Fuzz harness of the World Magnetic Model's coefficient file and the converter's --date: the
// input's first line is the date, the rest the coefficients. A model taken and a date within
// its years give a declination within a half turn wherever it is asked; anything else is
// refused with its error.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "fmc/navdb/magnetic_model.h"
#include "testkit/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = testkit::fuzz_bytes(data, size);
  const std::size_t line_end = input.find('\n');
  if (line_end == std::string_view::npos) return 0;
  try {
    const lunavex::MagneticModel model = lunavex::parse_magnetic_model(input.substr(line_end + 1), "fuzz.cof");
    const double year = lunavex::model_decimal_year(model, input.substr(0, line_end));
    for (const double lat : {-89.5, -45.0, 0.0, 51.5, 89.5})
      for (const double lon : {-179.5, -0.5, 0.0, 90.5, 180.0}) {
        const double declination = lunavex::magnetic_declination(model, year, lat, lon);
        // A declination is an angle: a model taken must give one, whatever its coefficients.
        if (!(std::fabs(declination) <= 180.0)) std::abort();
      }
  } catch (const std::runtime_error&) {
  } catch (const std::invalid_argument&) {
  }
  return 0;
}
