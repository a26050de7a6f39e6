// Reading a procedure file into the chart set.
#include "fmc/core/overlays/chart_loading.h"

#include <cstring>
#include <string>
#include <vector>

#include "fmc/fmc.h"
#include "fmc/navdb/data_files.h"
#include "platform/sys/paths.h"
#include "runtime/file_read.h"

namespace lunavex {

namespace fs = std::filesystem;

std::filesystem::path terminal_chart_file(const Fmc& fmc, std::int16_t kind) {
  const auto& plan = fmc.route.flight_plan;
  const std::string ident = kind == 0 ? plan.origin.ident.trimmed() : plan.dest.ident.trimmed();
  if (ident.empty() || !platform::is_plain_file_name(ident)) return {};
  const fs::path folder = platform::resolve_path(fmc.app_folder, kind == 0 ? "Data\\SID" : "Data\\STAR");
  const fs::path file = platform::find_entry_nocase(folder, ident + ".fmc");
  std::error_code ec;
  if (file.empty() || !fs::is_regular_file(file, ec)) return {};
  return file;
}

ChartFileRead read_terminal_charts(Fmc& fmc, std::int16_t kind) {
  const fs::path file = terminal_chart_file(fmc, kind);
  if (file.empty()) return ChartFileRead::Missing;
  // Only a regular file of a procedure file's size at most: a FIFO is never waited on.
  const runtime::FileRead read = runtime::read_regular_file(file, runtime::kTextFileLimit);
  const std::string& bytes = read.bytes;
  if (!read.ok() || bytes.size() < 2) return ChartFileRead::Bad;

  std::int16_t count = 0;
  std::memcpy(&count, bytes.data(), 2);
  // The count is judged by the file's size before anything is made for it (each record takes a
  // header at least), and a chart is made for each record as it is read: a chart is large, and a
  // 2-byte file claiming 32767 of them took 92 MB.
  if (count <= 0 || static_cast<std::size_t>(count) > (bytes.size() - 2) / files::ProcedureFileHeaderImage::size)
    return ChartFileRead::Bad;
  std::vector<TerminalChart> charts;
  std::size_t at = 2;
  for (std::int16_t index = 0; index < count; ++index) {
    if (bytes.size() - at < files::ProcedureFileHeaderImage::size) return ChartFileRead::Bad;
    TerminalChart& chart = charts.emplace_back();
    const auto header = files::read_image<files::ProcedureFileHeaderImage>(bytes.data() + at);
    at += files::ProcedureFileHeaderImage::size;
    if (header.leg_count < 0) return ChartFileRead::Bad;
    const std::size_t legs = static_cast<std::size_t>(header.leg_count);
    if ((bytes.size() - at) / files::ProcedureLegImage::size < legs) return ChartFileRead::Bad;
    chart.name = header.name.view();
    chart.transition = header.transition.view();
    chart.runway = header.runway.view();
    chart.leg_count = static_cast<std::int16_t>(std::min<std::size_t>(legs, kChartLegSlots));
    for (std::size_t j = 0; j < legs; ++j, at += files::ProcedureLegImage::size) {
      if (j >= kChartLegSlots) continue;
      const auto record = files::read_image<files::ProcedureLegImage>(bytes.data() + at);
      TerminalChartLeg& leg = chart.legs[j];
      leg.ident = record.ident.view();
      leg.latitude = record.lat;
      leg.longitude = record.lon;
      leg.altitude1 = record.alt1;
      leg.altitude2 = record.alt2;
      leg.constraint = record.constraint.view();
    }
  }

  auto& c = fmc.core.chart;
  c.charts = std::move(charts);
  c.chart_count = count;
  c.chart_kind = kind;
  c.chart_index = 0;
  return ChartFileRead::Loaded;
}

}  // namespace lunavex
