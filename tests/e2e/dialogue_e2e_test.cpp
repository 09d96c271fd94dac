// The whole dialogue as a user meets it: exact console bytes, exit status and files afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <utility>

#include "e2e/e2e_support.h"

namespace {

using namespace transcript;

// One whole run: profiles written first, the console input fed in full, then the expected console
// bytes, status and files; its name becomes the test's name.
struct DialogueCase {
  std::string name;
  std::map<std::string, std::string> profiles;  // written before the run
  std::string input;
  std::string expectedOutput;
  int expectedStatus = 0;
  // Only the names listed here are checked; any other file the run leaves is ignored.
  std::map<std::string, std::string> expectedFiles;  // content afterwards ("" = must be absent)
};

const std::string kSmall1 = profileOf({"5", "7"});
const std::string kSmall2 = profileOf({"10", "20"});
// Answered by 100 and 200 l/day; their sum, 300, has a standard name of its own, so the output is
// 06DHW003.txt and no name is asked.
const std::map<std::string, std::string> kPair = {{"06DHW001.txt", kSmall1},
                                                  {"06DHW002.txt", kSmall2}};
// Record by record 5 + 10 = 15 and 7 + 20 = 27, written right-aligned in six characters.
const std::string kPairOutput = profileOf({"    15", "    27"});
// (5 + 10 + 7 + 20) / 60 x 6 = 4.2 litres
const std::string kPairLitres = "     4";

// Three inputs, the last not original: the output's name is typed.
const std::string kSmall3 = profileOf({"2", "3"});
// Totals 600 l/day from 100, 200 and 300; the console warns after 300, and the output name must
// then be typed.
const std::map<std::string, std::string> kTrio = {
    {"06DHW001.txt", kSmall1}, {"06DHW002.txt", kSmall2}, {"06DHW003.txt", kSmall3}};
// 5 + 10 + 2 = 17 and 7 + 20 + 3 = 30.
const std::string kTrioOutput = profileOf({"    17", "    30"});

// The list of volumes ends with an empty answer, which is asked like any other, so two profiles
// need volumes(3).
std::string volumes(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += volumeQuestion();
  return text;
}

// Takes the map by value so the shared constants stay as they are; an existing name has its
// content replaced.
std::map<std::string, std::string> with(std::map<std::string, std::string> files,
                                        const std::string& name, const std::string& content) {
  files[name] = content;
  return files;
}

// The console of 100, 200 and 300 l/day, a refused output name and then "sum".
std::string trioWithRefusedName() {
  // The total reads "     5": (5 + 10 + 2 + 7 + 20 + 3) / 60 x 6 = 4.7 litres, rounded to 5.
  return opening() + timeScaleQuestion() + volumes(3) +
         line("The given daily load volume does not belong to an original file !") +
         volumeQuestion() + outputNameQuestion(" 600") +
         line("The new file shall not be one of the profiles to be superponed !") +
         outputNameQuestion(" 600") + passStart() + summary("     5", "600", "sum.txt");
}

// A refused name of an input, typed as `typed`; the fresh name "sum" is taken then.
DialogueCase refusedName(std::string name, std::map<std::string, std::string> profiles,
                         const std::string& typed) {
  // The answers are step 6, volumes 100, 200 and 300, an empty answer ending the list, the refused
  // name, then sum, then the final return.
  return {std::move(name),
          std::move(profiles),
          "6\n100\n200\n300\n\n" + typed + "\nsum\n\n",
          trioWithRefusedName(),
          0,
          {{"sum.txt", kTrioOutput}}};
}

std::vector<DialogueCase> dialogueCases() {
  // More cases: the answers "abc", "   " and "200 " each look up 06DHW000.txt; input ending inside
  // the volume list finishes the run as an empty answer would, with status 0; the stop cases
  // expect only the masked report, and NoAcceptedProfileCreatesNothing requires 06DHW000.txt to be
  // absent.
  return {
      {"TypicalRun",
       kPair,
       "6\n100\n200\n\n\n",
       opening() + timeScaleQuestion() + volumes(3) + passStart() +
           summary(kPairLitres, "300", "06DHW003.txt"),
       0,
       {{"06DHW003.txt", kPairOutput}}},
      {"CarriageReturnAnswersAreLinesToo",
       kPair,
       "6\r100\r\n200\r\r\r",
       opening() + timeScaleQuestion() + volumes(3) + passStart() +
           summary(kPairLitres, "300", "06DHW003.txt"),
       0,
       {{"06DHW003.txt", kPairOutput}}},
      {"DuplicateVolumeAsksForName",
       kPair,
       "6\n100\n100\n\nmix\n\n",
       opening() + timeScaleQuestion() + volumes(3) +
           line("Two or more identical files will be superponed !") + outputNameQuestion(" 200") +
           passStart() + summary("     2", "200", "mix.txt"),
       0,
       {{"mix.txt", profileOf({"    10", "    14"})}, {"06DHW002.txt", kSmall2}}},
      {"TimeScaleAnswersOutOfRangeAskAgain",
       kPair,
       "0\n5\n-6\n\n\n   6 minutes\n100\n200\n\n\n",
       opening() + timeScaleQuestion() + timeScaleMessage() + timeScaleQuestion() +
           timeScaleMessage() + timeScaleQuestion() + timeScaleMessage() + timeScaleQuestion() +
           volumes(3) + passStart() + summary(kPairLitres, "300", "06DHW003.txt"),
       0,
       {{"06DHW003.txt", kPairOutput}}},
      {"TimeScaleKeepsLow16Bits",
       kPair,
       "65542\n100\n200\n\n\n",
       opening() + timeScaleQuestion() + volumes(3) + passStart() +
           summary(kPairLitres, "300", "06DHW003.txt"),
       0,
       {{"06DHW003.txt", kPairOutput}}},
      {"MissingProfileIsTakenBack",
       kPair,
       "6\n400\n100\n200\n\n\n",
       opening() + timeScaleQuestion() + volumeQuestion() + fileNotFound("06DHW004.txt") +
           volumes(3) + passStart() + summary(kPairLitres, "300", "06DHW003.txt"),
       0,
       {{"06DHW003.txt", kPairOutput}}},
      {"VolumeNotMultipleOf100IsTakenBack",
       kPair,
       "6\n150\n100\n   1600\n200\n\n\n",
       opening() + timeScaleQuestion() + volumeQuestion() +
           line("The load volume shall be a multiple integer of 100 litres !") + volumeQuestion() +
           volumeQuestion() + line("The load volume shall be a multiple integer of 100 litres !") +
           volumes(2) + passStart() + summary(kPairLitres, "300", "06DHW003.txt"),
       0,
       {{"06DHW003.txt", kPairOutput}}},
      {"NegativeVolumeNotMultipleOf100IsTakenBack",
       kPair,
       "6\n-150\n-50\n-1\n100\n200\n\n\n",
       opening() + timeScaleQuestion() + volumeQuestion() +
           line("The load volume shall be a multiple integer of 100 litres !") + volumeQuestion() +
           line("The load volume shall be a multiple integer of 100 litres !") + volumeQuestion() +
           line("The load volume shall be a multiple integer of 100 litres !") + volumes(3) +
           passStart() + summary(kPairLitres, "300", "06DHW003.txt"),
       0,
       {{"06DHW003.txt", kPairOutput}}},
      // A negative multiple of 100 is looked up: its name takes the minus sign of -1 hectolitre.
      {"NegativeMultipleOf100IsLookedUp",
       kPair,
       "6\n-100\n-1600\n100\n200\n\n\n",
       opening() + timeScaleQuestion() + volumeQuestion() + fileNotFound("06DHW00-.txt") +
           volumeQuestion() + fileNotFound("06DHW00-.txt") + volumes(3) + passStart() +
           summary(kPairLitres, "300", "06DHW003.txt"),
       0,
       {{"06DHW003.txt", kPairOutput}}},
      {"ZeroValuedAnswersLookUpVolume000",
       kPair,
       "6\nabc\n   \n200 \n100\n200\n\n\n",
       opening() + timeScaleQuestion() + volumeQuestion() + fileNotFound("06DHW000.txt") +
           volumeQuestion() + fileNotFound("06DHW000.txt") + volumeQuestion() +
           fileNotFound("06DHW000.txt") + volumes(3) + passStart() +
           summary(kPairLitres, "300", "06DHW003.txt"),
       0,
       {{"06DHW003.txt", kPairOutput}}},
      {"NonOriginalVolumeAsksForName",
       with(kPair, "06DHW003.txt", kSmall2),
       "6\n100\n300\n\nsum\n\n",
       opening() + timeScaleQuestion() + volumes(2) +
           line("The given daily load volume does not belong to an original file !") +
           volumeQuestion() + outputNameQuestion(" 400") + passStart() +
           summary(kPairLitres, "400", "sum.txt"),
       0,
       {{"sum.txt", kPairOutput}}},
      {"SingleProfileGetsVolume000",
       {{"06DHW004.txt", profileOf({"12.5", "1"})}},
       "6\n400\n\n\n",
       opening() + timeScaleQuestion() + volumes(2) +
           line("At least two valid profiles need to be superponed !") + passStart() +
           summary("     1", "", "06DHW000.txt"),
       0,
       {{"06DHW000.txt", profileOf({"    13", "     1"})}}},
      {"TypedNameKeepsItsExtension",
       kPair,
       "6\n200\n200\n\nresult.dat\n\n",
       opening() + timeScaleQuestion() + volumes(3) +
           line("Two or more identical files will be superponed !") + outputNameQuestion(" 400") +
           passStart() + summary("     6", "400", "result.dat.txt"),
       0,
       {{"result.dat.txt", profileOf({"    20", "    40"})}}},
      {"OutputNameOfAnInputIsRefused",
       kPair,
       "6\n100\n100\n\n06DHW001\nmix\n\n",
       opening() + timeScaleQuestion() + volumes(3) +
           line("Two or more identical files will be superponed !") + outputNameQuestion(" 200") +
           line("The new file shall not be one of the profiles to be superponed !") +
           outputNameQuestion(" 200") + passStart() + summary("     2", "200", "mix.txt"),
       0,
       {{"06DHW001.txt", kSmall1}, {"mix.txt", profileOf({"    10", "    14"})}}},
      // Every input is checked, whichever its place in the list, and whatever the spelling.
      refusedName("OutputNameOfTheFirstInputIsRefused", kTrio, "06DHW001"),
      refusedName("OutputNameOfAMiddleInputIsRefused", kTrio, "06DHW002"),
      refusedName("OutputNameOfTheLastInputIsRefused", kTrio, "06DHW003"),
      refusedName("OutputNameWithTheCurrentFolderIsRefused", kTrio, "./06DHW003"),
      // The lookup found the input under its name on disk, in another case than the standard
      // name; that name, typed as it is on disk, designates the input on every file system.
      refusedName("OutputNameAsSpelledOnDiskIsRefused",
                  {{"06DHW001.txt", kSmall1}, {"06DHW002.txt", kSmall2}, {"06dhw003.txt", kSmall3}},
                  "06dhw003"),
      {"NoAcceptedProfileCreatesNothing",
       kPair,
       "6\n\n",
       opening() + timeScaleQuestion() + volumeQuestion() +
           line("At least two valid profiles need to be superponed !") + stopReport(104),
       104,
       {{"06DHW000.txt", ""}}},
      {"InvalidTimeScaleStops",
       kPair,
       "abc\n",
       opening() + timeScaleQuestion() + stopReport(106),
       106,
       {}},
      {"TimeScaleWithLettersStops",
       kPair,
       "6min\n",
       opening() + timeScaleQuestion() + stopReport(106),
       106,
       {}},
      {"InputEndsBeforeTimeScale",
       kPair,
       "",
       opening() + timeScaleQuestion() + stopReport(100),
       100,
       {}},
      {"InputEndsAfterWrongTimeScale",
       kPair,
       "5\n\n",
       opening() + timeScaleQuestion() + timeScaleMessage() + timeScaleQuestion() + stopReport(100),
       100,
       {}},
      {"InputEndsDuringVolumes",
       kPair,
       "6\n100\n200",
       opening() + timeScaleQuestion() + volumes(3) + passStart() +
           summary(kPairLitres, "300", "06DHW003.txt"),
       0,
       {{"06DHW003.txt", kPairOutput}}},
  };
}

// Names the case in a failure message, with the whole console input.
void PrintTo(const DialogueCase& testCase, std::ostream* out) {
  *out << testCase.name << " (input " << testing::PrintToString(testCase.input) << ')';
}

class DialogueRun : public testing::TestWithParam<DialogueCase> {};

TEST_P(DialogueRun, ConsoleStatusAndFiles) {
  const DialogueCase& testCase = GetParam();
  ScratchFolder folder;
  // Every case writes into a fresh folder, so no profile carries over from one case to the next.
  for (const auto& [name, content] : testCase.profiles) folder.write(name, content);
  ProcessOutcome outcome = runSuperpose(folder, testCase.input);
  // A stop report holds a location that varies between runs; masking it lets the dotted form from
  // stopReport match.
  EXPECT_EQ(maskStopLocation(outcome.output), testCase.expectedOutput);
  EXPECT_EQ(outcome.exitStatus, testCase.expectedStatus);
  for (const auto& [name, content] : testCase.expectedFiles) {
    // An empty expected content means the file must not exist, so a case cannot expect an empty
    // file.
    if (content.empty()) {
      EXPECT_FALSE(folder.has(name)) << name;
    } else {
      EXPECT_EQ(folder.read(name), content) << name;
    }
  }
  // Checked in every case, including those whose typed output name is one of the inputs.
  for (const auto& [name, content] : testCase.profiles) {
    EXPECT_EQ(folder.read(name), content) << "input " << name << " must stay unchanged";
  }
}

// Case names become test names, so each must be unique and a valid identifier.
INSTANTIATE_TEST_SUITE_P(Cases, DialogueRun, testing::ValuesIn(dialogueCases()),
                         [](const testing::TestParamInfo<DialogueCase>& info) {
                           return info.param.name;
                         });

// Whether the file system of the folder tells names apart by letter case.
bool namesDifferByCase(const ScratchFolder& folder) {
  // Writes the probe in lower case and looks for it in upper case: found means the file system
  // ignores case.
  folder.write("caseprobe", "");
  bool different = !folder.has("CASEPROBE");
  // Removed so that the folder holds only the trio when the program runs.
  std::filesystem::remove(folder.path() / "caseprobe");
  return different;
}

// The last input's name typed in another letter case: the input itself where names ignore case
// (refused), another file where they do not (written beside the input, which stays as it was).
TEST(OutputName, OtherLetterCaseIsTheInputOnlyWhereNamesIgnoreCase) {
  ScratchFolder folder;
  for (const auto& [name, content] : kTrio) folder.write(name, content);
  // Names differ by case: "06dhw003" is a new file written beside 06DHW003.txt, and the console
  // shows no refusal.
  if (namesDifferByCase(folder)) {
    ProcessOutcome outcome = runSuperpose(folder, "6\n100\n200\n300\n\n06dhw003\n\n");
    EXPECT_EQ(outcome.output,
              opening() + timeScaleQuestion() + volumes(3) +
                  line("The given daily load volume does not belong to an original file !") +
                  volumeQuestion() + outputNameQuestion(" 600") + passStart() +
                  summary("     5", "600", "06dhw003.txt"));
    EXPECT_EQ(folder.read("06dhw003.txt"), kTrioOutput);
  } else {
    ProcessOutcome outcome = runSuperpose(folder, "6\n100\n200\n300\n\n06dhw003\nsum\n\n");
    EXPECT_EQ(outcome.output, trioWithRefusedName());
    EXPECT_EQ(folder.read("sum.txt"), kTrioOutput);
  }
  // In either branch the three inputs keep their bytes.
  for (const auto& [name, content] : kTrio) EXPECT_EQ(folder.read(name), content) << name;
}

// Eleven profiles of 3200 l/day total 35200: shown whole, never cut to 16 bits.
TEST(DialogueLimits, TotalDailyVolumeKeepsItsExactValue) {
  ScratchFolder folder;
  // 3200 l/day looks up 06DHW032.txt; this one file is answered eleven times.
  folder.write("06DHW032.txt", profileOf({"1"}));
  std::string input = "6\n";
  for (int i = 0; i < 11; ++i) input += "3200\n";
  input += "\nbig\n\n";
  ProcessOutcome outcome = runSuperpose(folder, input);
  std::string expected = opening() + timeScaleQuestion();
  // Twelve questions: eleven answered with 3200 and one with the empty line that ends the list.
  for (int i = 0; i < 12; ++i) expected += volumeQuestion();
  expected += line("Two or more identical files will be superponed !") +
              outputNameQuestion("35200") + passStart() + summary("     1", "35200", "big.txt");
  EXPECT_EQ(outcome.output, expected);
  EXPECT_EQ(folder.read("big.txt"), profileOf({"    11"}));
}

// A fifteenth profile is refused with its own message; the list goes on.
TEST(DialogueLimits, AtMostFourteenProfiles) {
  ScratchFolder folder;
  folder.write("06DHW001.txt", profileOf({"1"}));
  std::string input = "6\n";
  // Fifteen answers of 100, of which only fourteen are kept.
  for (int i = 0; i < 15; ++i) input += "100\n";
  input += "\nall\n\n";
  ProcessOutcome outcome = runSuperpose(folder, input);
  std::string expected = opening() + timeScaleQuestion();
  for (int i = 0; i < 15; ++i) expected += volumeQuestion();
  // After the refusal the list goes on with one more question, answered by the empty line; the
  // fourteen kept give 14 per record, 1400 l/day and 14 / 60 x 6 = 1.4 litres, shown as 1.
  expected += line("At most 14 profiles can be superponed !") + volumeQuestion() +
              line("Two or more identical files will be superponed !") +
              outputNameQuestion("1400") + passStart() + summary("     1", "1400", "all.txt");
  EXPECT_EQ(outcome.output, expected);
  EXPECT_EQ(outcome.exitStatus, 0);
  EXPECT_EQ(folder.read("all.txt"), profileOf({"    14"}));
}

}  // namespace
