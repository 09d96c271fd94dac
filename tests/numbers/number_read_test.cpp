// Reading number tokens and skipping to the line end over an in-memory stream that hands out
// its text in small pieces, so that tokens and line ends straddle refills.
#include "numbers/number_read.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "failure/run_error.h"
#include "numbers/number_parse.h"
#include "support/text_stream.h"

namespace {

// Each test starts and ends with no pending failure, so a code left by one test cannot stop the
// reads of the next.
class NumberRead : public ::testing::Test {
 protected:
  void SetUp() override { clearPendingFailure(); }
  void TearDown() override { clearPendingFailure(); }
};

// These are the sizes of the pieces the stream hands out per refill. With 1, every character
// arrives in its own refill. With 100, which exceeds every input here, the whole text arrives at
// once.
constexpr std::size_t kPieces[] = {1, 2, 3, 100};

struct ReadCase {
  std::string input;
  double value;  // as kept: the integer in a 16-bit field, or the real
  // The pending failure code expected after the read, 0 when the read must leave none.
  std::uint16_t failure;
  // The text still in the stream afterwards: blanks and line ends before the token and the token
  // itself are taken, the separator after it is not.
  std::string rest;
};

TEST_F(NumberRead, IntegersAtTheConsole) {
  // The integer is kept in 16 bits, so 65542 gives 65542 - 65536 = 6 and 100000 gives 100000 -
  // 131072 = -31072, while 2147483648 fails. Empty or blank input gives 0 with no failure. A 0x1A
  // byte stops the skip and stays in the stream. The three leading bytes of "\xEF\xBB\xBF" are not
  // skipped and fail as a token. With 32 zeros before the 7, the token ends at the zeros, giving 0
  // and leaving "7".
  const ReadCase cases[] = {
      {"6\r\n", 6, 0, "\r\n"},
      {"\r\n\r\n6\r\n", 6, 0, "\r\n"},
      {"\n\t 6\n", 6, 0, "\n"},
      {"+6\r\n", 6, 0, "\r\n"},
      {"-6\r\n", -6, 0, "\r\n"},
      {"$3C\r\n", 60, 0, "\r\n"},
      {"$3c\r\n", 60, 0, "\r\n"},
      {"6 minutes\r\n", 6, 0, " minutes\r\n"},
      {"6min\r\n", 0, 106, "\r\n"},
      {"6.0\r\n", 0, 106, "\r\n"},
      {"6,\r\n", 0, 106, "\r\n"},
      {"65542\r\n", 6, 0, "\r\n"},
      {"100000\r\n", -31072, 0, "\r\n"},
      {"2147483648\r\n", 0, 106, "\r\n"},
      {"", 0, 0, ""},
      {"  \r\n ", 0, 0, ""},
      {" \x1A"
       "6\r\n",
       0, 0,
       "\x1A"
       "6\r\n"},
      {"6\x1A", 6, 0, "\x1A"},
      {"\xEF\xBB\xBF"
       "6\r\n",
       0, 106, "\r\n"},
      // A token ends at 32 characters; the rest stays in the stream.
      {std::string(32, '0') + "7\r\n", 0, 0, "7\r\n"},
      {std::string(31, '0') + "7\r\n", 7, 0, "\r\n"},
  };
  for (const ReadCase& c : cases) {
    for (std::size_t piece : kPieces) {
      SCOPED_TRACE(testing::Message()
                   << "input " << testing::PrintToString(c.input) << " piece " << piece);
      // A failure left by the previous case would otherwise stop this read, as
      // PendingFailureStopsReading shows.
      clearPendingFailure();
      TextStream stream(c.input, piece);
      EXPECT_EQ(toInt16(readInteger(stream)), c.value);
      EXPECT_EQ(pendingFailure(), c.failure);
      EXPECT_EQ(stream.rest(), c.rest);
    }
  }
}

TEST_F(NumberRead, RealsOfProfileRecords) {
  // "1E-40" falls below the type and gives 0 without failure, while "1E39" and "1.8E38" fail as
  // too large. "2e-1" is compared with parseReal's own result rather than a literal. "0.5" with 61
  // zeros is 64 characters, so "7" stays behind. "1" with 63 zeros is a 64-character value beyond
  // the range.
  const ReadCase cases[] = {
      {"     0\r\n", 0, 0, "\r\n"},
      {"  240.0\r\n", 240, 0, "\r\n"},
      {"12", 12, 0, ""},
      {"12.5\r\n", 12.5, 0, "\r\n"},
      {"-3\r\n", -3, 0, "\r\n"},
      {".5\r\n", 0.5, 0, "\r\n"},
      {"5.\r\n", 5, 0, "\r\n"},
      {".\r\n", 0, 0, "\r\n"},
      {"1.5E2\r\n", 150, 0, "\r\n"},
      {"2e-1\r\n", parseReal("2e-1").value.value, 0, "\r\n"},
      {"1E-40\r\n", 0, 0, "\r\n"},
      {"1E39\r\n", 0, 106, "\r\n"},
      {"1.8E38\r\n", 0, 106, "\r\n"},
      {"12,5\r\n", 0, 106, "\r\n"},
      {"12.5;3\r\n", 0, 106, "\r\n"},
      {"abc\r\n", 0, 106, "\r\n"},
      {"+\r\n", 0, 106, "\r\n"},
      {"-5e\r\n", 0, 106, "\r\n"},
      {"12.5 and more\r\n", 12.5, 0, " and more\r\n"},
      {"\r\n12.5\r\n", 12.5, 0, "\r\n"},
      {"", 0, 0, ""},
      {"\x1A", 0, 0, "\x1A"},
      {"12.5\x1A", 12.5, 0, "\x1A"},
      {"\xEF\xBB\xBF"
       "12.5\r\n",
       0, 106, "\r\n"},
      // A token ends at 64 characters; the rest stays in the stream.
      {"0.5" + std::string(61, '0') + "7\r\n", 0.5, 0, "7\r\n"},
      {"1" + std::string(63, '0') + "\r\n", 0, 106, "\r\n"},
  };
  for (const ReadCase& c : cases) {
    for (std::size_t piece : kPieces) {
      SCOPED_TRACE(testing::Message()
                   << "input " << testing::PrintToString(c.input) << " piece " << piece);
      // Cleared for the same reason as in the integer cases.
      clearPendingFailure();
      TextStream stream(c.input, piece);
      EXPECT_EQ(readReal(stream).value, c.value);
      EXPECT_EQ(pendingFailure(), c.failure);
      EXPECT_EQ(stream.rest(), c.rest);
    }
  }
}

// After a failure nothing more is read or skipped; a source failing inside a token keeps its
// own code and the read gives 0.
TEST_F(NumberRead, PendingFailureStopsReading) {
  // With a code already pending, neither read nor skip touches the stream, and the earlier code is
  // kept.
  recordFailure(101);
  TextStream stream("12 34\r\nnext", 2);
  EXPECT_EQ(readInteger(stream), 0);
  EXPECT_EQ(readReal(stream).value, 0.0);
  skipRestOfLine(stream);
  EXPECT_EQ(stream.rest(), "12 34\r\nnext");
  EXPECT_EQ(pendingFailure(), 101);

  clearPendingFailure();
  // The source's own code 161 stays pending, and the unfinished token "12" gives 0 rather than the
  // digits seen.
  TextStream failing("12", 1, 161);
  EXPECT_EQ(readReal(failing).value, 0.0);
  EXPECT_EQ(pendingFailure(), 161);

  clearPendingFailure();
  // Here the source fails while only blanks have been seen, before any token begins.
  TextStream failingInteger("  ", 1, 162);
  EXPECT_EQ(readInteger(failingInteger), 0);
  EXPECT_EQ(pendingFailure(), 162);
}

// Several records in a row: each read leaves the separator behind for the next.
TEST_F(NumberRead, ConsecutiveRecordsWithLineSkips) {
  // Trace with pieces of 3: 240.0, then 0, then 12.5 with " rest\r\n" skipped. The fourth read
  // meets 0x1A and gives 0 without failure, and the skip leaves that byte unread.
  TextStream stream("  240.0\r\n     0\r\n   12.5 rest\r\n\x1A", 3);
  double values[4];
  for (double& value : values) {
    value = readReal(stream).value;
    skipRestOfLine(stream);
  }
  EXPECT_EQ(values[0], 240.0);
  EXPECT_EQ(values[1], 0.0);
  EXPECT_EQ(values[2], 12.5);
  EXPECT_EQ(values[3], 0.0);
  EXPECT_EQ(stream.rest(), "\x1A");
  EXPECT_EQ(pendingFailure(), 0);
}

TEST_F(NumberRead, SkipRestOfLineTakesOneLineEnd) {
  // Only one line end is taken: "\r\n" counts as one, but "\r\r\n" loses just its first "\r" and
  // "\n\r" just its "\n". A 0x1A byte stops the skip without being taken.
  const struct {
    std::string input;
    std::string rest;
  } cases[] = {
      {"abc\r\nnext", "next"},
      {"abc\rnext", "next"},
      {"abc\nnext", "next"},
      {"\r\n\r\nx", "\r\nx"},
      {"abc\r\r\nx", "\r\nx"},
      {"abc\n\rx", "\rx"},
      {"abc\x1A\r\n", "\x1A\r\n"},
      {"abc", ""},
      {"", ""},
      {"\x1A", "\x1A"},
  };
  for (const auto& c : cases) {
    for (std::size_t piece : kPieces) {
      TextStream stream(c.input, piece);
      skipRestOfLine(stream);
      EXPECT_EQ(stream.rest(), c.rest) << testing::PrintToString(c.input) << " piece " << piece;
    }
  }
  // Running out of input while skipping is not a failure.
  EXPECT_EQ(pendingFailure(), 0);
}

}  // namespace
