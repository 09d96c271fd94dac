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

// How the block reads its records: as entries, or as flows while it can (see readInputBlock).
enum class Into { entries, flows };

// Reads a block, as entries or as flows; `readAsFlows` tells whether the read kept to flows.
Reading readAsBlock(PassInput& input, std::uint32_t limit, bool endsThePass, Into into,
                    bool& readAsFlows) {
  std::vector<BlockEntry> entries;
  std::vector<std::uint32_t> flows;
  BlockRead read =
      readInputBlock(input, limit, endsThePass, entries, into == Into::flows ? &flows : nullptr);
  Reading reading;
  reading.count = read.count;
  reading.stop = read.stop;
  std::uint32_t valued = read.stop == BlockStop::readFailure ? read.count - 1 : read.count;
  reading.values.assign(valued, 0.0);
  readAsFlows = read.asFlows;
  EXPECT_TRUE(into == Into::flows || !read.asFlows);
  EXPECT_EQ(entries.back().record, kNoRecord);
  if (read.asFlows) {
    // Only whole flows, every record in its place, and no entry but the end.
    EXPECT_EQ(entries.size(), 1u);
    EXPECT_GE(flows.size(), valued);
    for (std::uint32_t record = 0; record < valued && record < flows.size(); ++record) {
      EXPECT_LT(flows[record], kWholeFlowsBelow);
      reading.values[record] = flows[record];
    }
    return reading;
  }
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

struct BlocksRead {
  int read = 0;
  int asFlows = 0;  // of those, the blocks that the block reader kept to flows
};

// Reads the file's blocks both ways until one ends or fails, comparing each block.
BlocksRead expectSameBlocks(const std::string& bytes, std::size_t bufferSize, std::uint32_t limit,
                            bool endsThePass, std::int64_t rotation, Into into,
                            const std::string& label) {
  BlocksRead blocks;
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
    return blocks;
  }
  for (int block = 0; block < 2000; ++block) {
    Reading expected = readOneAtATime(byRecord, limit, endsThePass);
    expected.failure = pendingFailure();
    expected.endedEarly = byRecord.endedEarly;
    expected.position = readPosition(byRecord.file);
    clearPendingFailure();
    bool readAsFlows = false;
    Reading actual = readAsBlock(byBlock, limit, endsThePass, into, readAsFlows);
    actual.failure = pendingFailure();
    actual.endedEarly = byBlock.endedEarly;
    actual.position = readPosition(byBlock.file);
    clearPendingFailure();
    EXPECT_EQ(actual, expected) << label << ", block " << block;
    if (actual != expected) break;
    ++blocks.read;
    if (readAsFlows) ++blocks.asFlows;
    if (expected.stop != BlockStop::full || expected.count == 0) break;
    if (!endsThePass && expected.endedEarly) break;
  }
  closeTextFile(byRecord.file);
  closeTextFile(byBlock.file);
  clearPendingFailure();
  return blocks;
}

// A profile of random records: mostly the program's own forms, now and then any other form,
// sometimes a bad record or a Ctrl-Z with bytes behind it.
std::string randomProfile(std::mt19937& random, int records) {
  static const char* const ownForms[] = {"     0\r\n",  "    0.0\r\n", "   123\r\n", "999999\r\n",
                                         "  240.5\r\n", "    0.7\r\n", "000012\r\n", "99999.9\r\n"};
  static const char* const otherForms[] = {
      "7\n",         "\r\n",         "3 rest\r",    "1e2\r\n",      "  -4.25\n",   "     0\n",
      "     0\r",    "   12\r\n",    "0000012\r\n", "  1 2\r\n",    "  +5.5\r\n",  "\n\n 8\n",
      "   12.\r\n",  "  .5\r\n",     "    0.0\n",   "  240.50\r\n", "0.05\r\n",    "1234567\r\n",
      "      \r\n",  "       \r\n",  "  240.:\r\n", "   12:\r\n",   "  1/2\r\n",   " 12 .5\r\n",
      "  240.5\r",   "   12.3\r7\n", "    .5\r\n",  "  2 0.5\r\n",  "  24x.5\r\n", "    0.0\r",
      "    0.0\r7\n"};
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
          for (Into into : {Into::entries, Into::flows}) {
            std::int64_t rotation = round % 5 == 0 ? round / 5 + 1 : 0;
            expectSameBlocks(bytes, bufferSize, limit, endsThePass, rotation, into,
                             "round " + std::to_string(round) + ", buffer " +
                                 std::to_string(bufferSize) + ", limit " + std::to_string(limit) +
                                 (endsThePass ? ", last input" : "") + ", rotation " +
                                 std::to_string(rotation) +
                                 (into == Into::flows ? ", as flows" : ""));
            if (testing::Test::HasFailure()) return;
          }
        }
      }
    }
  }
}

// Records that look like the program's own forms for their first eight characters but end
// otherwise: a lone CR ends the record there, and what follows is the next record. The random
// profiles above stop comparing at their first bad record, so these come each in a fixture of
// its own, behind a zero record that lets the quick loop meet them.
TEST(InputBlock, OwnFormsCutShortByALoneCarriageReturn) {
  ScopedFolder folder;
  clearPendingFailure();
  const std::string fixtures[] = {
      "     0\r\n    0.0\r7\n    1.5\r\n     0\r\n",
      "     0\r\n    0.0\r    0.0\r\n   12\r\n",
      "     0\r\n  240.5\r8\n     0\r\n",
      "     0\r\n     0\r7\n     0\r\n   12\r\n",
      "     0\r\n   123\r\n   456\r9\n   789\r\n     0\r\n",
  };
  const std::size_t bufferSizes[] = {8, 9, 10, 16, 17, 4096};
  const std::uint32_t limits[] = {1, 2, 3, 5000};
  for (const std::string& bytes : fixtures) {
    for (std::size_t bufferSize : bufferSizes) {
      for (std::uint32_t limit : limits) {
        for (bool endsThePass : {true, false}) {
          for (Into into : {Into::entries, Into::flows}) {
            expectSameBlocks(bytes, bufferSize, limit, endsThePass, 0, into,
                             testing::PrintToString(bytes) + ", buffer " +
                                 std::to_string(bufferSize) + ", limit " + std::to_string(limit));
            if (testing::Test::HasFailure()) return;
          }
        }
      }
    }
  }
}

// A profile of whole flows in the program's own forms: stretches of busy records with every
// number of digits and leading zeros, runs of zero records, and whole tenths. Now and then a
// record is spoilt in one character, so that the quick reading of busy stretches meets every
// kind of record it must not take.
std::string wholeFlowProfile(std::mt19937& random, int records, bool spoilt) {
  std::uniform_int_distribution<int> percent(0, 99);
  std::uniform_int_distribution<int> places(1, 6);
  std::uniform_int_distribution<int> stretch(1, 40);
  std::uniform_int_distribution<int> position(0, 7);
  static const char spoilers[] = {' ', '/', ':', '.', '\r', '\n', 'x', '0', '9', '\x1a', '-'};
  std::string bytes;
  while (records > 0) {
    const bool busy = percent(random) < 60;
    for (int k = stretch(random); k > 0 && records > 0; --k, --records) {
      const int roll = percent(random);
      std::string record;
      if (!busy && roll < 90) {
        record = "     0\r\n";
      } else if (roll < 3) {
        const std::string tenths = std::to_string(percent(random) * 37) + ".0";
        record = std::string(7 - tenths.size(), ' ') + tenths + "\r\n";
      } else {
        const int digits = places(random);
        std::string number;
        for (int d = 0; d < digits; ++d) number += static_cast<char>('0' + percent(random) % 10);
        if (roll < 10) number = std::string(6 - digits, '0') + number;
        record = std::string(6 - number.size(), ' ') + number + "\r\n";
      }
      if (spoilt && roll == 99) {
        record[static_cast<std::size_t>(position(random))] =
            spoilers[static_cast<std::size_t>(percent(random)) % sizeof spoilers];
      }
      bytes += record;
    }
  }
  return bytes;
}

TEST(InputBlock, WholeFlowProfilesReadAlikeAsFlowsAndAsEntries) {
  ScopedFolder folder;
  clearPendingFailure();
  std::mt19937 random(1312);
  const std::size_t bufferSizes[] = {9, 31, 33, 40, 64, 100, 4096, 65536};
  const std::uint32_t limits[] = {1, 3, 4, 5, 8, 9, 64, 100, 5000};
  for (int round = 0; round < 24; ++round) {
    const bool spoilt = round % 3 == 2;
    const std::string bytes = wholeFlowProfile(random, 200 + round * 150, spoilt);
    for (std::size_t bufferSize : bufferSizes) {
      for (std::uint32_t limit : limits) {
        for (Into into : {Into::flows, Into::entries}) {
          const std::string label = "round " + std::to_string(round) + ", buffer " +
                                    std::to_string(bufferSize) + ", limit " +
                                    std::to_string(limit) +
                                    (into == Into::flows ? ", as flows" : ", as entries");
          const BlocksRead blocks =
              expectSameBlocks(bytes, bufferSize, limit, false, 0, into, label);
          if (testing::Test::HasFailure()) return;
          // Unspoilt, every block keeps to flows: nothing but whole flows.
          if (!spoilt && into == Into::flows) {
            EXPECT_EQ(blocks.asFlows, blocks.read) << label;
          }
        }
      }
    }
  }
}

}  // namespace
