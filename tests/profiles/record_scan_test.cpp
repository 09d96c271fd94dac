// The quick record scan must take exactly what the general reader takes, with the same value,
// and leave every other record to it.
#include "profiles/record_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "failure/run_error.h"
#include "numbers/number_read.h"
#include "support/text_stream.h"

namespace {

// What the general reader makes of the text: the value and how much it takes.
struct GeneralRead {
  double value;
  std::size_t taken;
};

GeneralRead readGenerally(const std::string& text) {
  clearPendingFailure();
  TextStream stream(text, text.size() + 1);
  Real48 value = readReal(stream);
  skipRestOfLine(stream);
  EXPECT_EQ(pendingFailure(), 0) << text;
  return {value.value, text.size() - stream.rest().size()};
}

void expectSameAsGeneralReader(const std::string& text) {
  ScannedRecord record;
  ASSERT_TRUE(scanPlainRecord(text.data(), text.data() + text.size(), record)) << text;
  GeneralRead general = readGenerally(text);
  EXPECT_EQ(record.value.value, general.value) << text;
  EXPECT_EQ(static_cast<std::size_t>(record.next - text.data()), general.taken) << text;
}

TEST(RecordScan, PlainRecordsMatchTheGeneralReader) {
  const char* lines[] = {
      "     0\r\nX",
      "    0.0\r\nX",
      "   240\r\n1",
      "  240.0\r\n",
      "12.5\n7",
      "\r\n\r\n  -3\r9",
      "+.5 litres\r\n2",
      "5.\r\n",
      "-0\r\n",
      "0.05\n",
      "  12.25  13\r\n4",
      "000000000000000000001\r\n",
      "999999999999999\r\n",
      "3\x1a",
      "0.123456789012345\r\n",
  };
  for (const char* line : lines) expectSameAsGeneralReader(line);
}

TEST(RecordScan, RandomDecimalsMatchTheGeneralReader) {
  std::mt19937_64 random(20261212);
  for (int i = 0; i < 20000; ++i) {
    std::uint64_t digits = random() % 1000000000000000ULL >> (random() % 40);
    std::string text = std::to_string(digits);
    int decimals = static_cast<int>(random() % 10);
    std::size_t point = text.size() - static_cast<std::size_t>(decimals);
    if (decimals < static_cast<int>(text.size()))
      text = text.substr(0, point) + "." + text.substr(point);
    if (random() % 3 == 0) text = "-" + text;
    expectSameAsGeneralReader("  " + text + "\r\n1");
  }
}

// Everything that is not a plain record, or not wholly in the buffer, is left to the reader.
TEST(RecordScan, LeavesOtherRecordsAlone) {
  const char* lines[] = {"1e2\r\n",
                         "$10\r\n",
                         "12,5\r\n",
                         "abc\r\n",
                         ".\r\n",
                         "-\r\n",
                         "   12",
                         "12\r",
                         "   ",
                         "\x1a",
                         "1.2.3\r\n",
                         "1234567890123456\r\n",
                         "0.00000000000000001\r\n",
                         "0.1234567890123456\r\n"};
  for (const char* line : lines) {
    std::string text = line;
    ScannedRecord record;
    EXPECT_FALSE(scanPlainRecord(text.data(), text.data() + text.size(), record)) << text;
  }
}

}  // namespace
