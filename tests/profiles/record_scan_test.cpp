// The quick record scan must take exactly what the general reader takes, with the same value,
// and leave every other record to it.
#include "profiles/record_scan.h"

#include <gtest/gtest.h>

#include <cstring>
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

// The program's own short forms: six places of blanks then digits, or five then a point and a
// tenth, with CR LF. Random texts over the characters that matter: a form is taken exactly when
// it is one, and then as the general reader takes it.
bool isShortForm(const std::string& text) {
  auto rightAligned = [](const std::string& places) {
    std::size_t digits = places.find_first_not_of(' ');
    if (digits == std::string::npos) return false;
    return places.find_first_not_of("0123456789", digits) == std::string::npos;
  };
  if (text.compare(6, 2, "\r\n") == 0) return rightAligned(text.substr(0, 6));
  return text.compare(7, 2, "\r\n") == 0 && text[5] == '.' && rightAligned(text.substr(0, 5)) &&
         text[6] >= '0' && text[6] <= '9';
}

TEST(RecordScan, ShortFormsAreTakenExactlyAndAsTheGeneralReaderTakesThem) {
  const std::string alphabet = std::string(" 0123456789!/:.-+\t\r\n\x10\xb0\x1a", 23);
  std::mt19937_64 random(1313);
  for (int i = 0; i < 300000; ++i) {
    std::string text(9, ' ');
    int blanks = static_cast<int>(random() % 7);
    for (int k = 0; k < 9; ++k) {
      // Mostly digits behind leading blanks, now and then anything.
      text[k] = k < blanks ? ' ' : static_cast<char>('0' + random() % 10);
      if (random() % 8 == 0) text[k] = alphabet[random() % alphabet.size()];
    }
    if (random() % 2 == 0) {
      text.replace(6, 2, "\r\n");
    } else {
      text[5] = random() % 8 == 0 ? text[5] : '.';
      text.replace(7, 2, "\r\n");
    }
    if (random() % 8 == 0) text[6 + random() % 3] = alphabet[random() % alphabet.size()];
    std::string buffered = text + "1\r\n";
    ScannedRecord record;
    bool taken = scanShortRecord(buffered.data(), buffered.data() + buffered.size(), record);
    ASSERT_EQ(taken, isShortForm(text)) << '"' << text << '"';
    if (!taken) continue;
    GeneralRead general = readGenerally(buffered);
    EXPECT_EQ(record.value.value, general.value) << '"' << text << '"';
    EXPECT_EQ(static_cast<std::size_t>(record.next - buffered.data()), general.taken) << text;
  }
}

TEST(RecordScan, ShortFormsNeedTheWholeRecordBuffered) {
  const std::string text = "   240\r\n";
  ScannedRecord record;
  EXPECT_FALSE(scanShortRecord(text.data(), text.data() + text.size(), record));  // 8 of 9
  const std::string tenths = "  240.5\r\n1";
  EXPECT_TRUE(scanShortRecord(tenths.data(), tenths.data() + tenths.size(), record));
  EXPECT_EQ(record.value.value, roundToReal(240.5, 0.0).value.value);
  EXPECT_EQ(record.next, tenths.data() + 9);
}

}  // namespace

#ifdef SUPERPOSE_TWO_SIX_PLACE_RECORDS
namespace {

// Eight characters as the little-endian machine loads them, as sixPlaceDigits takes them.
std::uint64_t wordOf(const char* text) {
  std::uint64_t word = 0;
  std::memcpy(&word, text, 8);
  return word;
}

// Two records at once are taken exactly when each is a six-place record, with its number.
TEST(RecordScan, TwoSixPlaceRecordsAsEachAlone) {
  const std::string alphabet = std::string(" 0123456789!/:.-+\t\r\n\x10\xb0\x1a\x80\xff", 25);
  std::mt19937_64 random(2026);
  int bothTaken = 0;
  for (int i = 0; i < 300000; ++i) {
    std::string text(16, ' ');
    for (int half = 0; half < 2; ++half) {
      int blanks = static_cast<int>(random() % 7);  // 6: no digit at all
      for (int k = 0; k < 6; ++k) {
        text[8 * half + k] = k < blanks ? ' ' : static_cast<char>('0' + random() % 10);
      }
      text[8 * half + 6] = '\r';
      text[8 * half + 7] = '\n';
      // Now and then any character anywhere, line ends included.
      if (random() % 6 == 0) text[8 * half + random() % 8] = alphabet[random() % alphabet.size()];
    }
    std::uint32_t firstAlone = 0, secondAlone = 0;
    const bool expected = sixPlaceDigits(wordOf(text.data()), firstAlone) &&
                          sixPlaceDigits(wordOf(text.data() + 8), secondAlone);
    std::uint32_t first = 0, second = 0;
    const bool taken = twoSixPlaceRecords(text.data(), first, second);
    ASSERT_EQ(taken, expected) << '"' << text << '"';
    if (!taken) continue;
    ++bothTaken;
    EXPECT_EQ(first, firstAlone) << '"' << text << '"';
    EXPECT_EQ(second, secondAlone) << '"' << text << '"';
  }
  EXPECT_GT(bothTaken, 100000);
}

}  // namespace
#endif
