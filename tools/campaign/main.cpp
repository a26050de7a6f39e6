// campaign: seeded flights over the default region, each entered and flown as a pilot flies it on
// the headless simulator with the FMC beside the module, every invariant checked each simulated
// second. A failing flight prints its seed, the invariant, the second, the values and the
// paneltool steps that replay it.
//
//   campaign [--root DIR] [--region DIR] [--jobs N] [--trace] [--seeds FILE] [--shard K/N] SEEDS...
//   campaign --approaches [--root DIR] [--jobs N] [--trace] [--excluded] [--shard K/N] [FILTER...]
//
// SEEDS are numbers or ranges FIRST-LAST; --seeds reads more from a file (whitespace apart, '#'
// to the end of a line a comment); --shard K/N flies the K-th of every N of them (K from 0), so
// that a test suite spreads a fixed set over its jobs. DIR defaults to the build's simulator root and the
// region's navigation data sources. The same seed gives the same bytes.
//
// --approaches flies the approach cases of every ILS runway end in the root's station file
// (approach.h): autolands, go-arounds, manual approaches, touch-and-goes, rejected take-offs.
// A FILTER keeps the cases whose name ("autoland EGLL 27L") contains it; none keeps every case.
// The cases of the exclusion list are left out unless --excluded is given.
//
// Exit code 0 when every flight passed, 1 when one failed, 2 for bad arguments.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "aero/stations.h"
#include "tools/campaign/approach.h"
#include "tools/campaign/flight.h"
#include "tools/campaign/pilot.h"
#include "tools/campaign/plan.h"
#include "tools/campaign/region.h"

namespace {

namespace fs = std::filesystem;

int usage(const std::string& why) {
  std::cerr << "campaign: " << why
            << "\nusage: campaign [--root DIR] [--region DIR] [--jobs N] [--trace] [--seeds FILE] [--shard K/N] SEEDS...\n"
               "       campaign --approaches [--root DIR] [--jobs N] [--trace] [--excluded] [--shard K/N] [FILTER...]\n";
  return 2;
}

bool parse_seeds(const std::string& text, std::vector<std::uint64_t>& seeds) {
  const auto dash = text.find('-');
  try {
    std::size_t used = 0;
    const std::uint64_t first = std::stoull(text.substr(0, dash), &used);
    if (used != (dash == std::string::npos ? text.size() : dash)) return false;
    std::uint64_t last = first;
    if (dash != std::string::npos) {
      last = std::stoull(text.substr(dash + 1), &used);
      if (used != text.size() - dash - 1 || last < first || last - first > 1000000) return false;
    }
    for (std::uint64_t s = first; s <= last; ++s) seeds.push_back(s);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Reads the seeds of `path` into `seeds`; false with `why` set for a file that cannot be read or a
// word that is no seed.
bool read_seeds(const fs::path& path, std::vector<std::uint64_t>& seeds, std::string& why) {
  std::ifstream in(path);
  if (!in) {
    why = "cannot read " + path.string();
    return false;
  }
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    for (std::string w; words >> w;)
      if (!parse_seeds(w, seeds)) {
        why = path.string() + ":" + std::to_string(number) + ": not a seed or a range of seeds: " + w;
        return false;
      }
  }
  return true;
}

// "K/N" with 0 <= K < N <= 1000.
bool parse_shard(const std::string& text, int& k, int& n) {
  const auto slash = text.find('/');
  if (slash == std::string::npos) return false;
  try {
    std::size_t used = 0;
    k = std::stoi(text.substr(0, slash), &used);
    if (used != slash) return false;
    n = std::stoi(text.substr(slash + 1), &used);
    if (used != text.size() - slash - 1) return false;
  } catch (const std::exception&) {
    return false;
  }
  return n >= 1 && n <= 1000 && k >= 0 && k < n;
}

// What one job reports: whether it failed, the simulated seconds, the text for the person.
struct JobReport {
  bool failed = true;
  double seconds = 0;
  std::string text;
};

struct Totals {
  int failed = 0;
  double simulated = 0;
};

// Runs jobs 0..count-1, each in a process of its own (one simulator to a process), `jobs` at a
// time, and prints their reports in order as they are ready. `abnormal(i)` is the text for a
// job whose process ended without its report. Throws std::runtime_error when no folder or
// process can be had.
Totals run_jobs(std::size_t count, int jobs, const std::function<JobReport(std::size_t)>& job,
                const std::function<std::string(std::size_t, int)>& abnormal) {
  std::string pattern = (fs::temp_directory_path() / "campaign-results-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
  const fs::path results = pattern;
  auto result_file = [&](std::size_t i) { return results / (std::to_string(i) + ".txt"); };
  std::size_t next = 0, printed = 0;
  int running = 0;
  Totals totals;
  std::vector<bool> done(count, false);
  std::map<pid_t, std::size_t> children;
  auto print_ready = [&] {
    while (printed < count && done[printed]) {
      std::ifstream in(result_file(printed));
      int job_failed = 1;
      double seconds = 0;
      in >> job_failed >> seconds;
      in.ignore(1);
      std::cout << in.rdbuf() << std::flush;
      totals.failed += job_failed;
      totals.simulated += seconds;
      ++printed;
    }
  };
  while (printed < count) {
    while (running < jobs && next < count) {
      const std::size_t i = next++;
      std::cout << std::flush;
      const pid_t pid = ::fork();
      if (pid < 0) throw std::runtime_error("no process for a flight");
      if (pid == 0) {
        const JobReport report = job(i);
        std::ofstream out(result_file(i));
        out << (report.failed ? 1 : 0) << " " << report.seconds << "\n" << report.text;
        out.close();
        std::_Exit(out ? 0 : 3);
      }
      children[pid] = i;
      ++running;
    }
    int status = 0;
    const pid_t pid = ::wait(&status);
    if (pid < 0) break;
    const auto it = children.find(pid);
    if (it == children.end()) continue;
    const std::size_t i = it->second;
    children.erase(it);
    --running;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::ofstream out(result_file(i));
      out << "1 0\n" << abnormal(i, status);
    }
    done[i] = true;
    print_ready();
  }
  std::error_code ignored;
  fs::remove_all(results, ignored);
  return totals;
}

// The approach cases of the root's stations that the filters keep (every case without one; the
// excluded ones only when asked), flown `jobs` at a time.
int fly_approaches(const fs::path& root, int jobs, bool trace, bool with_excluded, int shard, int shards,
                   const std::vector<std::string>& filters) {
  std::vector<campaign::ApproachCase> cases;
  std::size_t left_out = 0, not_flown = 0;
  try {
    const aero::Stations stations = aero::read_stations_file(root / "SCENERY" / "stations.txt");
    for (const campaign::ApproachCase& c : campaign::approach_cases(stations)) {
      const std::string name = c.name();
      const bool kept = filters.empty() || std::any_of(filters.begin(), filters.end(), [&](const std::string& f) {
                          return name.find(f) != std::string::npos;
                        });
      if (!kept) continue;
      if (!with_excluded && campaign::excluded(name) != nullptr) {
        ++left_out;
        continue;
      }
      cases.push_back(c);
    }
  } catch (const std::exception& e) {
    std::cerr << "campaign: " << e.what() << "\n";
    return 2;
  }
  if (shards > 1) {
    std::vector<campaign::ApproachCase> mine;
    for (std::size_t i = static_cast<std::size_t>(shard); i < cases.size(); i += static_cast<std::size_t>(shards))
      mine.push_back(cases[i]);
    cases = std::move(mine);
  }
  std::vector<campaign::ApproachCase> flyable;
  for (const campaign::ApproachCase& c : cases) {
    if (const std::string why = campaign::not_flyable(c); !why.empty()) {
      std::cout << c.name() << ": not flown: " << why << "\n";
      ++not_flown;
    } else {
      flyable.push_back(c);
    }
  }
  cases = std::move(flyable);
  if (cases.empty()) return usage("no approach case matches");
  const campaign::FlightOptions options{root, trace};
  try {
    // A cockpit made here, before the cases fork, leaves the panels' pictures decoded in
    // simhost's cache of the process: each case's own cockpit then starts without decoding them.
    { campaign::Pilot warm(root, "start runway " + cases.front().runway.icao + " " + cases.front().runway.ident + "\n"); }
    const Totals totals = run_jobs(
        cases.size(), jobs,
        [&](std::size_t i) {
          const campaign::ApproachResult result = campaign::fly_approach(cases[i], options);
          return JobReport{result.failed(), result.seconds, campaign::report(result, options)};
        },
        [&](std::size_t i, int status) {
          return cases[i].name() + ": FAILED, the flight's process ended abnormally (status " + std::to_string(status) + ")\n";
        });
    std::cout << "approach cases " << cases.size() << ", failed " << totals.failed << ", excluded " << left_out
              << ", not flyable " << not_flown << ", simulated hours " << totals.simulated / 3600 << "\n";
    return totals.failed == 0 ? 0 : 1;
  } catch (const std::exception& e) {
    return usage(e.what());
  }
}

}  // namespace

int main(int argc, char** argv) {
  fs::path root = CAMPAIGN_SIMROOT, region_dir = CAMPAIGN_REGION_DIR;
  int jobs = 1;
  bool trace = false;
  int shard = 0, shards = 1;
  bool approaches = false, with_excluded = false, seeds_file = false;
  std::vector<std::uint64_t> seeds;
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if ((a == "--root" || a == "--region" || a == "--jobs" || a == "--seeds" || a == "--shard") && i + 1 < argc) {
      const std::string v = argv[++i];
      if (a == "--seeds") {
        std::string why;
        if (!read_seeds(v, seeds, why)) return usage(why);
        seeds_file = true;
      }
      if (a == "--shard" && !parse_shard(v, shard, shards)) return usage("--shard takes K/N with 0 <= K < N: " + v);
      if (a == "--root") root = v;
      if (a == "--region") region_dir = v;
      if (a == "--jobs") {
        jobs = std::atoi(v.c_str());
        if (jobs < 1 || jobs > 256) return usage("--jobs takes 1 to 256");
      }
    } else if (a == "--trace") {
      trace = true;
    } else if (a == "--approaches") {
      approaches = true;
    } else if (a == "--excluded") {
      with_excluded = true;
    } else if (a.starts_with("--")) {
      return usage("unknown option " + a);
    } else {
      words.push_back(a);
    }
  }
  if (approaches) {
    if (seeds_file) return usage("--approaches takes filters, not seeds");
    return fly_approaches(root, jobs, trace, with_excluded, shard, shards, words);
  }
  if (with_excluded) return usage("--excluded goes with --approaches");
  for (const auto& w : words)
    if (!parse_seeds(w, seeds)) return usage("not a seed or a range of seeds: " + w);
  if (shards > 1) {
    std::vector<std::uint64_t> mine;
    for (std::size_t i = static_cast<std::size_t>(shard); i < seeds.size(); i += static_cast<std::size_t>(shards)) mine.push_back(seeds[i]);
    seeds = std::move(mine);
  }
  if (seeds.empty()) return usage("no seeds");
  campaign::Region region;
  try {
    region = campaign::Region::load(region_dir);
  } catch (const std::exception& e) {
    std::cerr << "campaign: " << e.what() << "\n";
    return 2;
  }
  const campaign::FlightOptions options{root, trace};
  try {
    const Totals totals = run_jobs(
        seeds.size(), jobs,
        [&](std::size_t i) {
          const campaign::FlightPlan plan = campaign::make_plan(region, seeds[i]);
          const campaign::FlightResult result = campaign::fly(region, plan, options);
          return JobReport{result.failed(), result.seconds, campaign::report(result, options)};
        },
        [&](std::size_t i, int status) {
          return "seed " + std::to_string(seeds[i]) + ": the flight's process ended abnormally (status " +
                 std::to_string(status) + ")\n";
        });
    std::cout << "flights " << seeds.size() << ", failed " << totals.failed << ", simulated hours "
              << totals.simulated / 3600 << "\n";
    return totals.failed == 0 ? 0 : 1;
  } catch (const std::exception& e) {
    return usage(e.what());
  }
}
