// The JSON report read back: the documented keys in order, numbers unrounded, nulls where a
// figure is not defined.
#include "reports/stats_json.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "reports/summary_fixture.h"

namespace {

using Json = nlohmann::ordered_json;

// With ordered_json, parsing keeps the keys in the order the report wrote them, so comparing this
// list checks their order and not only their presence.
std::vector<std::string> keysOf(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& item : object.items()) keys.push_back(item.key());
  return keys;
}

// The exact key order every profile object must have, for each input and for the sum alike.
const std::vector<std::string> kProfileKeys = {"name",
                                               "step_minutes",
                                               "records",
                                               "days",
                                               "volume_litres",
                                               "mean_daily_litres",
                                               "peak_flow_l_per_h",
                                               "peak_at",
                                               "max_volume_litres",
                                               "energy_kwh",
                                               "peak_power_kw",
                                               "max_energy_kwh",
                                               "monthly_litres",
                                               "draw_offs",
                                               "flow_share",
                                               "mean_flow_when_drawing_l_per_h",
                                               "mean_day_l_per_h"};

// EXPECT_EQ on doubles demands equality to the bit, so the report must write each figure
// unrounded. The optional figures are dereferenced, so this suits only profiles where all of them
// are defined; UndefinedFiguresAreNull covers the rest.
void expectProfile(const Json& json, const ProfileFigures& f) {
  SCOPED_TRACE(f.name);
  EXPECT_EQ(keysOf(json), kProfileKeys);
  EXPECT_EQ(json["name"], f.name);
  EXPECT_EQ(json["step_minutes"], f.stepMinutes);
  EXPECT_EQ(json["records"], f.records);
  EXPECT_EQ(json["days"].get<double>(), f.days);
  EXPECT_EQ(json["volume_litres"].get<double>(), f.volumeLitres);
  EXPECT_EQ(json["mean_daily_litres"].get<double>(), *f.meanDailyLitres);
  EXPECT_EQ(json["peak_flow_l_per_h"].get<double>(), *f.peakFlow);
  EXPECT_EQ(json["peak_at"],
            (Json{{"day", f.peakAt->day}, {"time", clockText(f.peakAt->minuteOfDay)}}));
  // Both window objects are keyed by the window length in minutes as text, in the order of
  // f.maxVolumes; the keys gathered here then show that neither object holds extra or reordered
  // entries.
  std::vector<std::string> windowKeys;
  for (const WindowFigure& window : f.maxVolumes) {
    const std::string key = std::to_string(window.minutes);
    windowKeys.push_back(key);
    const Json& volume = json["max_volume_litres"][key];
    EXPECT_EQ(volume["litres"].get<double>(), *window.litres) << key;
    EXPECT_EQ(volume["day"], window.at->day) << key;
    EXPECT_EQ(volume["time"], clockText(window.at->minuteOfDay)) << key;
    EXPECT_EQ(json["max_energy_kwh"][key].get<double>(), *window.kwh) << key;
  }
  EXPECT_EQ(keysOf(json["max_volume_litres"]), windowKeys);
  EXPECT_EQ(keysOf(json["max_energy_kwh"]), windowKeys);
  EXPECT_EQ(json["energy_kwh"].get<double>(), f.energyKwh);
  EXPECT_EQ(json["peak_power_kw"].get<double>(), *f.peakPowerKw);
  // ASSERT rather than EXPECT, so the loop below never indexes past a short array.
  ASSERT_EQ(json["monthly_litres"].size(), 12u);
  for (int m = 0; m < 12; ++m)
    EXPECT_EQ(json["monthly_litres"][m].get<double>(), f.monthlyLitres[m]);
  EXPECT_EQ(json["draw_offs"], f.drawOffs);
  EXPECT_EQ(json["flow_share"].get<double>(), *f.flowShare);
  EXPECT_EQ(json["mean_flow_when_drawing_l_per_h"].get<double>(), *f.meanFlowWhenDrawing);
  ASSERT_EQ(json["mean_day_l_per_h"].size(), 24u);
  for (int h = 0; h < 24; ++h) {
    EXPECT_EQ(json["mean_day_l_per_h"][h].get<double>(), *f.meanDayFlow[h]);
  }
}

TEST(StatsJson, InputsSumAndSimultaneityReadBack) {
  // The second name holds quotes, so it parses back only if the report escapes it. The options
  // give a 60-minute step, a 120-minute window, 12.5 C cold and 55 C hot, as cold_c and hot_c
  // show.
  const StatsSummary summary =
      summaryOf({{"A.txt", twoDays(240, 120.5)}, {"B \"2\".txt", twoDays(100, 150.04)}},
                {60, {120}, 12.5, 55});
  const Json json = Json::parse(statsJson(summary));
  EXPECT_EQ(keysOf(json),
            (std::vector<std::string>{"inputs", "sum", "simultaneity", "cold_c", "hot_c"}));
  ASSERT_EQ(json["inputs"].size(), 2u);
  expectProfile(json["inputs"][0], summary.inputs[0]);
  expectProfile(json["inputs"][1], summary.inputs[1]);
  expectProfile(json["sum"], *summary.sum);
  // At hour 7 the sum is 240 + 100 = 340 l/h, its peak; input B peaks at 150.04 l/h at hours 19
  // and 44, so the ratio is 340 / 390.04.
  EXPECT_EQ(json["simultaneity"].get<double>(), 340 / (240 + 150.04));
  EXPECT_EQ(json["cold_c"].get<double>(), 12.5);
  EXPECT_EQ(json["hot_c"].get<double>(), 55.0);
  // Unrounded: 150.04 l/h for one hour at 60 minutes is 150.04 l.
  EXPECT_EQ(json["inputs"][1]["max_volume_litres"]["60"]["litres"].get<double>(), 150.04);
}

TEST(StatsJson, UndefinedFiguresAreNull) {
  // Ten hourly records of zero flow: no draw-off at all.
  const std::vector<double> dry(10, 0.0);
  const Json json = Json::parse(statsJson(summaryOf({{"dry1", dry}, {"dry2", dry}}, {60, {}})));
  EXPECT_TRUE(json["simultaneity"].is_null());
  const Json& sum = json["sum"];
  // Ten hours cannot cover a 1440-minute window, so that window is null, while the 60-minute
  // window exists and holds 0 litres.
  EXPECT_TRUE(sum["max_volume_litres"]["1440"].is_null());
  EXPECT_TRUE(sum["max_energy_kwh"]["1440"].is_null());
  EXPECT_EQ(sum["max_volume_litres"]["60"]["litres"].get<double>(), 0.0);
  // No record has flow, so a mean over drawing records is undefined.
  EXPECT_TRUE(sum["mean_flow_when_drawing_l_per_h"].is_null());
  // The records cover only hours 0 to 9: hour 12 has no data and is null, while hour 9 averages to
  // 0.
  EXPECT_TRUE(sum["mean_day_l_per_h"][12].is_null());
  EXPECT_EQ(sum["mean_day_l_per_h"][9].get<double>(), 0.0);
  EXPECT_EQ(sum["peak_flow_l_per_h"].get<double>(), 0.0);

  // With a single input, summaryOf builds no sum, so both the sum and the simultaneity are null.
  const Json single = Json::parse(statsJson(summaryOf({{"one", dry}}, {60, {}})));
  EXPECT_TRUE(single["sum"].is_null());
  EXPECT_TRUE(single["simultaneity"].is_null());

  // A profile with no records has no peak, no time of peak and no flow share.
  const Json empty = Json::parse(statsJson(summaryOf({{"empty", {}}}, {60, {}})));
  EXPECT_TRUE(empty["inputs"][0]["peak_flow_l_per_h"].is_null());
  EXPECT_TRUE(empty["inputs"][0]["peak_at"].is_null());
  EXPECT_TRUE(empty["inputs"][0]["flow_share"].is_null());
}

}  // namespace
