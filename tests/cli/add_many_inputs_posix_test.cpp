// `superpose add` over more inputs than may be open at once: the same bytes and figures as
// without a limit on open files, whatever the inputs' sizes, shifts and odd records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/command_run.h"

namespace {

// Zero records in the program's form, flows without padding (a byte lost at a buffer's edge
// changes a value), now and then a record in another form; about 60 KB.
std::string longProfile(int seed) {
  std::vector<std::string> records;
  for (int k = 0; k < 12000; ++k) {
    int draw = (k * 31 + seed * 17) % 101;
    if (draw < 40) {
      records.push_back("     0");
    } else if (draw < 99) {
      records.push_back(std::to_string(draw * 13));
    } else {
      records.push_back(std::to_string(seed % 7) + ".25e1");
    }
  }
  return profileOf(records);
}

struct LimitCase {
  const char* label;
  long openFilesLimit;
  std::vector<std::string> extraArguments;
};

class ManyInputs : public testing::TestWithParam<LimitCase> {};

TEST_P(ManyInputs, UnderALowOpenFilesLimitWriteTheSameBytes) {
  const LimitCase& c = GetParam();
  ScratchFolder folder;
  std::vector<std::string> arguments{"add", "-q", "-t", "1"};
  for (int k = 0; k < 120; ++k) {
    std::string name = "flat" + std::to_string(k) + ".txt";
    folder.write(name, longProfile(k));
    arguments.push_back(name);
  }
  arguments.insert(arguments.end(), c.extraArguments.begin(), c.extraArguments.end());

  std::vector<std::string> free = arguments;
  free.insert(free.end(), {"-o", "free.txt"});
  CommandOutcome unlimited = runCommand(folder, free);
  ASSERT_EQ(unlimited.exitStatus, 0) << unlimited.errors;

  std::vector<std::string> limited = arguments;
  limited.insert(limited.end(), {"-o", "limited.txt"});
  CommandOptions options;
  options.openFilesLimit = c.openFilesLimit;
  CommandOutcome outcome = runCommand(folder, limited, options);
  ASSERT_EQ(outcome.exitStatus, 0) << outcome.errors;
  EXPECT_EQ(folder.read("limited.txt"), folder.read("free.txt"));
  EXPECT_EQ(outcome.errors, unlimited.errors);
  std::string figures = unlimited.output;
  std::size_t name = figures.find("free.txt");
  ASSERT_NE(name, std::string::npos) << figures;
  figures.replace(name, 8, "limited.txt");
  EXPECT_EQ(outcome.output, figures);
}

INSTANTIATE_TEST_SUITE_P(Limits, ManyInputs,
                         testing::Values(LimitCase{"FewHeldOpen", 20, {}},
                                         LimitCase{"SomeHeldOpen", 40, {}},
                                         LimitCase{"Staggered", 24, {"--stagger", "1"}}),
                         [](const testing::TestParamInfo<LimitCase>& info) {
                           return info.param.label;
                         });

}  // namespace
