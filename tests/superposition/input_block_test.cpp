// Reading an input a block at a time must give exactly what reading it one record at a time
// gives: the values, where it stops and why, the end flags and the place in the file, for
// random mixes of the program's own record forms and every other form, at every buffer and
// block edge, with Ctrl-Z, odd line ends, bad records and rotation.
#include "superposition/input_block.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "failure/run_error.h"
#include "support/scoped_folder.h"

namespace {

struct Reading {
  std::vector<double> values;  // every record read, zeros included; a failing one left out
  std::uint32_t count = 0;
  BlockStop stop = BlockStop::full;
  std::uint16_t failure = 0;
  bool endedEarly = false;
  std::uint64_t position = 0;

  bool operator==(const Reading&) const = default;
};

void PrintTo(const Reading& reading, std::ostream* out) {
  *out << reading.count << " records, stop " << static_cast<int>(reading.stop) << ", failure "
       << reading.failure << ", ended early " << reading.endedEarly << ", at byte "
       << reading.position << ", values";
  for (double value : reading.values) *out << ' ' << value;
}

// The pass's way before blocks: one record, then (for the last input) the end test.
Reading readOneAtATime(PassInput& input, std::uint32_t limit, bool endsThePass) {
  Reading reading;
  while (reading.count < limit) {
    Real48 value;
    if (input.rotated) {
      value = takePassValue(input);
    } else if (!takeZeroRecord(input.file)) {
      if (atFileEnd(input.file)) input.endedEarly = true;
      value = readRecordValueInGeneral(input.file);
    }
    ++reading.count;
    if (pendingFailure() != 0) {
      reading.stop = BlockStop::readFailure;
      break;
    }
    reading.values.push_back(value.value);
    if (endsThePass) {
      bool ended = passInputEnded(input);
      if (pendingFailure() != 0) {
        reading.stop = BlockStop::endTestFailure;
        break;
      }
      if (ended) {
        reading.stop = BlockStop::ended;
        break;
      }
    }
  }
  return reading;
}

Reading readAsBlock(PassInput& input, std::uint32_t limit, bool endsThePass) {
  std::vector<BlockEntry> entries;
  BlockRead read = readInputBlock(input, limit, endsThePass, entries);
  Reading reading;
  reading.count = read.count;
  reading.stop = read.stop;
  std::uint32_t valued = read.stop == BlockStop::readFailure ? read.count - 1 : read.count;
  reading.values.assign(valued, 0.0);
  EXPECT_EQ(entries.back().record, kNoRecord);
  for (std::size_t k = 0; k + 1 < entries.size(); ++k) {
    EXPECT_LT(entries[k].record, valued);
    EXPECT_NE(entries[k].value.value, 0.0);
    if (k > 0) {
      EXPECT_LT(entries[k - 1].record, entries[k].record);
    }
    if (entries[k].record < valued) reading.values[entries[k].record] = entries[k].value.value;
  }
  return reading;
}

// Reads the file's blocks both ways until one ends or fails, comparing each block.
void expectSameBlocks(const std::string& bytes, std::size_t bufferSize, std::uint32_t limit,
                      bool endsThePass, std::int64_t rotation, const std::string& label) {
  ScopedFolder::write("input.txt", bytes);
  PassInput byRecord;
  PassInput byBlock;
  for (PassInput* input : {&byRecord, &byBlock}) {
    openForReading(input->file, "input.txt");
    input->file.readBufferSize = bufferSize;
    if (rotation != 0) rotatePassInput(*input, rotation);
  }
  if (pendingFailure() != 0) {
    // A bad record stops the rotation before any block is read: nothing to compare.
    clearPendingFailure();
    closeTextFile(byRecord.file);
    closeTextFile(byBlock.file);
    return;
  }
  for (int block = 0; block < 2000; ++block) {
    Reading expected = readOneAtATime(byRecord, limit, endsThePass);
    expected.failure = pendingFailure();
    expected.endedEarly = byRecord.endedEarly;
    expected.position = readPosition(byRecord.file);
    clearPendingFailure();
    Reading actual = readAsBlock(byBlock, limit, endsThePass);
    actual.failure = pendingFailure();
    actual.endedEarly = byBlock.endedEarly;
    actual.position = readPosition(byBlock.file);
    clearPendingFailure();
    ASSERT_EQ(actual, expected) << label << ", block " << block;
    if (expected.stop != BlockStop::full || expected.count == 0) break;
    if (!endsThePass && expected.endedEarly) break;
  }
  closeTextFile(byRecord.file);
  closeTextFile(byBlock.file);
  clearPendingFailure();
}

// A profile of random records: mostly the program's own forms, now and then any other form,
// sometimes a bad record or a Ctrl-Z with bytes behind it.
std::string randomProfile(std::mt19937& random, int records) {
  static const char* const ownForms[] = {"     0\r\n",  "    0.0\r\n", "   123\r\n", "999999\r\n",
                                         "  240.5\r\n", "    0.7\r\n", "000012\r\n", "99999.9\r\n"};
  static const char* const otherForms[] = {
      "7\n",        "\r\n",         "3 rest\r",    "1e2\r\n",      "  -4.25\n",  "     0\n",
      "     0\r",   "   12\r\n",    "0000012\r\n", "  1 2\r\n",    "  +5.5\r\n", "\n\n 8\n",
      "   12.\r\n", "  .5\r\n",     "    0.0\n",   "  240.50\r\n", "0.05\r\n",   "1234567\r\n",
      "      \r\n", "       \r\n",  "  240.:\r\n", "   12:\r\n",   "  1/2\r\n",  " 12 .5\r\n",
      "  240.5\r",  "   12.3\r7\n", "    .5\r\n",  "  2 0.5\r\n",  "  24x.5\r\n"};
  std::string bytes;
  std::uniform_int_distribution<int> pick(0, 99);
  for (int k = 0; k < records; ++k) {
    int draw = pick(random);
    if (draw < 55) {
      bytes += "     0\r\n";
    } else if (draw < 85) {
      bytes += ownForms[pick(random) % std::size(ownForms)];
    } else {
      bytes += otherForms[pick(random) % std::size(otherForms)];
    }
  }
  int ending = pick(random);
  if (ending < 15)
    bytes +=
        "\x1a"
        "garbage behind the end";
  if (ending >= 15 && ending < 25) bytes.insert(bytes.size() / 2, "abc\r\n");
  if (ending >= 25 && ending < 30) bytes += "   4";  // no line end at the very end
  return bytes;
}

TEST(InputBlock, RandomProfilesReadAlikeAtEveryEdge) {
  ScopedFolder folder;
  clearPendingFailure();
  std::mt19937 random(1213);
  const std::size_t bufferSizes[] = {1, 8, 9, 10, 17, 33, 40, 4096};
  const std::uint32_t limits[] = {1, 3, 4, 5, 7, 8, 64, 5000};
  for (int round = 0; round < 30; ++round) {
    std::string bytes = randomProfile(random, 30 + round * 7);
    for (std::size_t bufferSize : bufferSizes) {
      for (std::uint32_t limit : limits) {
        for (bool endsThePass : {true, false}) {
          std::int64_t rotation = round % 5 == 0 ? round / 5 + 1 : 0;
          expectSameBlocks(bytes, bufferSize, limit, endsThePass, rotation,
                           "round " + std::to_string(round) + ", buffer " +
                               std::to_string(bufferSize) + ", limit " + std::to_string(limit) +
                               (endsThePass ? ", last input" : "") + ", rotation " +
                               std::to_string(rotation));
          if (testing::Test::HasFailure()) return;
        }
      }
    }
  }
}

}  // namespace
