// Writes the summary with nlohmann-json, keys in the order of the table (ordered_json).
#include "reports/stats_json.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// A present figure becomes its number, unrounded; a missing one becomes JSON null, so every key is
// written even when its figure is not defined.
Json optionalNumber(const std::optional<double>& value) {
  return value ? Json(*value) : Json(nullptr);
}

Json timeJson(const std::optional<RecordTime>& time) {
  if (!time) return nullptr;
  // The day stays a number, while the minute of the day is written as clockText's text rather than
  // as a count of minutes.
  return {{"day", time->day}, {"time", clockText(time->minuteOfDay)}};
}

Json profileJson(const ProfileFigures& f) {
  Json profile;
  profile["name"] = f.name;
  profile["step_minutes"] = f.stepMinutes;
  profile["records"] = f.records;
  profile["days"] = f.days;
  profile["volume_litres"] = f.volumeLitres;
  profile["mean_daily_litres"] = optionalNumber(f.meanDailyLitres);
  profile["peak_flow_l_per_h"] = optionalNumber(f.peakFlow);
  profile["peak_at"] = timeJson(f.peakAt);
  // Both objects start as empty objects rather than null, so a profile with no windows still gives
  // {} under both keys.
  Json volumes = Json::object();
  Json energies = Json::object();
  for (const WindowFigure& window : f.maxVolumes) {
    // Keys are the window lengths in minutes as text, e.g. "60"; a length listed twice keeps one
    // key, with the later entry's value.
    const std::string key = std::to_string(window.minutes);
    // Setting null first gives the key its place in the order even when no volume was found.
    volumes[key] = nullptr;
    if (window.litres) {
      // window.at is read whenever litres is present, so the two must be set together.
      volumes[key] = {{"litres", *window.litres},
                      {"day", window.at->day},
                      {"time", clockText(window.at->minuteOfDay)}};
    }
    // The energies use the same keys as the volumes, so both objects list the same windows in the
    // same order.
    energies[key] = optionalNumber(window.kwh);
  }
  profile["max_volume_litres"] = volumes;
  profile["energy_kwh"] = f.energyKwh;
  profile["peak_power_kw"] = optionalNumber(f.peakPowerKw);
  profile["max_energy_kwh"] = energies;
  profile["monthly_litres"] = f.monthlyLitres;
  profile["draw_offs"] = f.drawOffs;
  profile["flow_share"] = optionalNumber(f.flowShare);
  profile["mean_flow_when_drawing_l_per_h"] = optionalNumber(f.meanFlowWhenDrawing);
  Json meanDay = Json::array();
  for (const auto& flow : f.meanDayFlow) meanDay.push_back(optionalNumber(flow));
  profile["mean_day_l_per_h"] = meanDay;
  return profile;
}

}  // namespace

std::string statsJson(const StatsSummary& summary) {
  Json root;
  root["inputs"] = Json::array();
  // Inputs keep the summary's order; the sum is written once under its own key, not as a further
  // input.
  for (const ProfileFigures& input : summary.inputs) root["inputs"].push_back(profileJson(input));
  root["sum"] = summary.sum ? profileJson(*summary.sum) : Json(nullptr);
  root["simultaneity"] = optionalNumber(summary.simultaneity);
  root["cold_c"] = summary.coldC;
  root["hot_c"] = summary.hotC;
  // Names are file names, which need not be UTF-8: such bytes are replaced, never an error.
  return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}
