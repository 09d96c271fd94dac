// Console answers: one line each, cut to the answer's room, the rest of the line dropped.
#include "dialogue/console_text.h"

#include <gtest/gtest.h>

#include <string>

#include "support/text_stream.h"

namespace {

struct AnswerCase {
  std::string input;
  std::string answer;  // as kept in a text of 6 characters
  std::string rest;    // what the next question reads
};

TEST(ConsoleAnswer, KeepsFirstCharactersAndDropsTheLine) {
  const AnswerCase cases[] = {
      {"100\n200\n", "100", "200\n"},
      {"1600 l/day\nnext", "1600 l", "next"},
      {"   1600\n", "   160", ""},
      {"\n100\n", "", "100\n"},
      {"\t2 00\n", "\t2 00", ""},
      {"200", "200", ""},
      {"", "", ""},
      {"12\x1a"
       "34\n",
       "12",
       "\x1a"
       "34\n"},
  };
  for (const AnswerCase& testCase : cases) {
    TextStream input(testCase.input, 2);
    BoundedText<6> answer;
    readAnswerLine(input, answer);
    EXPECT_EQ(answer.view(), testCase.answer) << testCase.input;
    EXPECT_EQ(input.rest(), testCase.rest) << testCase.input;
  }
}

TEST(ConsoleAnswer, EndOfAnswersIsSeenPastEmptyLines) {
  const std::pair<std::string, bool> cases[] = {
      {"", true},
      {"\n\n  \n", true},
      {"\n\x1a"
       "6\n",
       true},
      {"\n\n 6\n", false},
      {"abc", false},
  };
  for (const auto& [text, ended] : cases) {
    TextStream input(text);
    EXPECT_EQ(answersEnded(input), ended) << text;
  }
}

}  // namespace
