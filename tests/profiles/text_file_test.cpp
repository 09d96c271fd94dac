// Profile files on real files: the reading rules (separators, line ends, Ctrl-Z, long tokens),
// the end test, the record texts, the safe output and the failure codes of every operation.
#include "profiles/text_file.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "failure/run_error.h"
#include "support/scoped_folder.h"

namespace {

// SetUp starts each test with no pending failure. TearDown discards the file before clearing, so
// an output a test left open is dropped and its failure does not reach the next test.
class TextFileTest : public testing::Test {
 protected:
  void SetUp() override { clearPendingFailure(); }
  void TearDown() override {
    discardTextFile(*file);
    clearPendingFailure();
  }

  // The values read before reading stopped, and the failure code pending at that point (0 if
  // none).
  struct ReadOutcome {
    std::vector<double> values;
    std::uint16_t failure = 0;
  };
  // Reads records as the pass does, until the end test is true or a failure is pending.
  // Each call reads a file of its own: the one before is still open (inputs are never closed),
  // and an open file cannot be rewritten everywhere.
  ReadOutcome readAll(const std::string& bytes) {
    // Names run in1.txt, in2.txt and so on, so no call reuses a name.
    std::string name = "in" + std::to_string(++filesRead) + ".txt";
    ScopedFolder::write(name, bytes);
    openForReading(*file, name);
    ReadOutcome outcome;
    // The cap of 100000 values ends the loop should the end test never become true.
    while (pendingFailure() == 0 && !atFileEnd(*file) && outcome.values.size() < 100000) {
      Real48 value = readRecordValue(*file);
      // A value read just as a failure arose is not kept, so values holds only records read
      // without failure.
      if (pendingFailure() == 0) outcome.values.push_back(value.value);
    }
    outcome.failure = pendingFailure();
    return outcome;
  }

  ScopedFolder folder;
  std::unique_ptr<TextFile> file = std::make_unique<TextFile>();
  int filesRead = 0;
};

struct ReadCase {
  const char* label;
  std::string bytes;
  std::vector<double> values;
};

TEST_F(TextFileTest, ReadsOneRecordPerLine) {
  // "1." and 62 zeros makes 64 characters; the case after it adds an "x" as the 65th.
  const std::string longNumber = "1." + std::string(62, '0');  // 64 characters
  const ReadCase cases[] = {
      {"CR LF", "1\r\n2\r\n3\r\n", {1, 2, 3}},
      {"lone CR", "1\r2\r3\r", {1, 2, 3}},
      {"lone LF", "1\n2\n3\n", {1, 2, 3}},
      {"mixed line ends", "1\n2\r3\r\n4", {1, 2, 3, 4}},
      {"no line end after the last", "1\r\n2", {1, 2}},
      {"words after the number", "   12.5   more words\r\n7\r\n", {12.5, 7}},
      {"second number dropped", "1 2\r\n3\r\n", {1, 3}},
      {"tab and controls separate", "\t\x01 4\x02 x\r\n", {4}},
      {"blank lines are no records", "\r\n\r\n  \r\n1\r\n\r\n\t\r\n2\r\n", {1, 2}},
      {"one more empty line reads as 0", "1\r\n2\r\n\r\n", {1, 2, 0}},
      {"trailing blanks read as 0", "1\r\n  ", {1, 0}},
      {"Ctrl-Z behind the last line", "1\r\n2\r\n\x1a", {1, 2}},
      {"Ctrl-Z in the middle ends the file",
       "1\r\n\x1a"
       "2\r\n3\r\n",
       {1}},
      {"Ctrl-Z right behind a number", "1\x1a\r\n2\r\n", {1}},
      {"Ctrl-Z inside the rest of a line", "1 a\x1a b\r\n2\r\n", {1}},
      {"empty file", "", {}},
      {"only separators", " \r\n\t", {0}},
      {"64-character token", longNumber + "\r\n2\r\n", {1, 2}},
      {"65th character left to the rest of the line", longNumber + "x\r\n2\r\n", {1, 2}},
  };
  // Every case reads through the same TextFile; readAll opens a fresh file into it each time.
  for (const ReadCase& c : cases) {
    clearPendingFailure();
    ReadOutcome outcome = readAll(c.bytes);
    EXPECT_EQ(outcome.failure, 0) << c.label;
    EXPECT_EQ(outcome.values, c.values) << c.label;
  }
}

TEST_F(TextFileTest, ATokenThatIsNotWhollyANumberIsCode106) {
  const ReadCase cases[] = {
      {"decimal comma", "12,5\r\n", {}},
      {"letters behind the digits", "1\r\n12abc\r\n", {1}},
      {"a word", "abc\r\n", {}},
      {"byte-order mark",
       "\xEF\xBB\xBF"
       "1\r\n",
       {}},
      {"64th character not a digit", "1." + std::string(61, '0') + "x\r\n", {}},
  };
  // Each case also checks the values read before the bad token, e.g. 1 for "letters behind the
  // digits".
  for (const ReadCase& c : cases) {
    clearPendingFailure();
    ReadOutcome outcome = readAll(c.bytes);
    EXPECT_EQ(outcome.failure, failure::kInvalidNumber) << c.label;
    EXPECT_EQ(outcome.values, c.values) << c.label;
    // While the failure is pending, reads give 0 and the end test is true.
    EXPECT_EQ(readRecordValue(*file).value, 0.0) << c.label;
    EXPECT_TRUE(atFileEnd(*file)) << c.label;
  }
}

// The end test is called twice before any read and gives false both times, which shows it takes
// nothing from the file.
TEST_F(TextFileTest, TheEndTestConsumesNothing) {
  ScopedFolder::write("in.txt", "  7 x\r\n\r\n");
  openForReading(*file, "in.txt");
  EXPECT_FALSE(atFileEnd(*file));
  EXPECT_FALSE(atFileEnd(*file));
  EXPECT_EQ(readRecordValue(*file).value, 7.0);
  EXPECT_FALSE(atFileEnd(*file));  // an empty line is still there
  // The empty line reads as 0, and only after that is the end test true.
  EXPECT_EQ(readRecordValue(*file).value, 0.0);
  EXPECT_TRUE(atFileEnd(*file));
  EXPECT_EQ(readRecordValue(*file).value, 0.0);  // reads at the end keep giving 0
  EXPECT_EQ(pendingFailure(), 0);
}

TEST_F(TextFileTest, RecordsAcrossBufferBoundariesKeepTheirOrder) {
  std::string bytes;
  std::vector<double> expected;
  // Line ends rotate by i%3: CR LF, then " rest" and a lone CR, then LF, so records 0 to 2 are
  // "0\r\n1 rest\r2\n".
  for (int i = 0; i < 30000; ++i) {  // about 240 KB: several buffers, lines cut at their edges
    bytes += std::to_string(i) + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? " rest\r" : "\n");
    expected.push_back(i);
  }
  ReadOutcome outcome = readAll(bytes);
  EXPECT_EQ(outcome.failure, 0);
  EXPECT_EQ(outcome.values, expected);
}

// Records of every short form and odd line ends, read through buffers of every small size and
// with the file opened again for each read: always the values of one plain read.
TEST_F(TextFileTest, SmallBuffersAndReopeningForEachReadGiveTheSameRecords) {
  std::string bytes;
  for (int i = 0; i < 300; ++i) {
    static const char* const forms[] = {"     0\r\n", "    0.0\r\n", "   240\r\n", "  12.5\r\n",
                                        "7\n",        "\r\n",        "3 rest\r",   "1e2\r\n",
                                        "  -4.25\n",  "0.05\r\n"};
    // Because 7 and 10 share no factor, (i*7)%10 visits all ten forms: i from 0 to 9 gives 0, 7,
    // 4, 1, 8, 5, 2, 9, 6, 3.
    bytes += forms[(i * 7) % 10];
  }
  // The text after 0x1a must stay unread under every buffer size.
  bytes += "9\x1a ignored after the end";
  // One read with the default buffer gives the values every other read must match.
  const ReadOutcome plain = readAll(bytes);
  ASSERT_EQ(plain.failure, 0);
  // Sizes 7 to 10 sit around the 8- and 9-byte short forms, so records end before, at and past the
  // edge of a buffer.
  for (std::size_t bufferSize : {1, 2, 3, 7, 8, 9, 10, 64, 4096}) {
    for (bool reopening : {false, true}) {
      ScopedFolder::write("small.txt", bytes);
      openForReading(*file, "small.txt");
      // The buffer size is set after opening and before the first read.
      file->readBufferSize = bufferSize;
      if (reopening) {
        ASSERT_TRUE(openOnlyForEachRead(*file));
      }
      std::vector<double> values;
      while (pendingFailure() == 0 && !atFileEnd(*file))
        values.push_back(readRecordValue(*file).value);
      EXPECT_EQ(pendingFailure(), 0) << bufferSize << (reopening ? " reopening" : "");
      EXPECT_EQ(values, plain.values) << bufferSize << (reopening ? " reopening" : "");
      // Closing and clearing lets the next round open the same file again from a closed state.
      closeTextFile(*file);
      clearPendingFailure();
    }
  }
}

TEST_F(TextFileTest, AFileOpenedForEachReadSeeksAndNoticesItWasReplaced) {
  ScopedFolder::write("kept.txt", "1\r\n2\r\n3\r\n");
  openForReading(*file, "kept.txt");
  file->readBufferSize = 3;
  ASSERT_TRUE(openOnlyForEachRead(*file));
  // Once openOnlyForEachRead succeeds, no handle is held between reads.
  EXPECT_EQ(file->handle, platform::kNoFile);
  EXPECT_EQ(readRecordValue(*file).value, 1.0);
  // Every record here is 3 bytes, so offset 6 starts the third record and offset 3 the second.
  seekTextFile(*file, 6);
  EXPECT_EQ(readRecordValue(*file).value, 3.0);
  seekTextFile(*file, 3);
  EXPECT_EQ(readRecordValue(*file).value, 2.0);
  // Another file under the name: its bytes are not taken for the rest of the first one.
  ScopedFolder::write("other.txt", "8\r\n8\r\n8\r\n");  // a new file while the old one lives
  // The rename puts a different file under the name; the next read must report it as not found
  // instead of reading its 8s.
  std::filesystem::rename("other.txt", "kept.txt");
  readRecordValue(*file);
  EXPECT_EQ(pendingFailure(), failure::kFileNotFound);
  clearPendingFailure();
  // With the name gone entirely, a read after seeking back to 0 fails the same way.
  std::filesystem::remove("kept.txt");
  seekTextFile(*file, 0);
  readRecordValue(*file);
  EXPECT_EQ(pendingFailure(), failure::kFileNotFound);
}

TEST_F(TextFileTest, AReopenedFileReadsTheNewFileFromItsStart) {
  ScopedFolder::write("a.txt", "1\r\n2\r\n");
  ScopedFolder::write("b.txt", "5\r\n");
  openForReading(*file, "a.txt");
  EXPECT_EQ(readRecordValue(*file).value, 1.0);
  closeTextFile(*file);
  EXPECT_EQ(file->mode, FileMode::closed);
  openForReading(*file, "b.txt");
  EXPECT_EQ(readRecordValue(*file).value, 5.0);
  EXPECT_TRUE(atFileEnd(*file));
}

TEST_F(TextFileTest, OpeningForReadingFailsWithTheFileSystemsCode) {
  std::filesystem::create_directory("06DHW004.txt");
  struct Case {
    const char* name;
    std::uint16_t code;
  } cases[] = {{"missing.txt", 2}, {"nofolder/in.txt", 3}, {"06DHW004.txt", 5}};
  for (const Case& c : cases) {
    clearPendingFailure();
    openForReading(*file, c.name);
    EXPECT_EQ(pendingFailure(), c.code) << c.name;
    // A failed open leaves the file closed.
    EXPECT_EQ(file->mode, FileMode::closed) << c.name;
  }
}

TEST_F(TextFileTest, OperationsOnTheWrongModeFail) {
  struct Case {
    const char* label;
    FileMode mode;
    void (*operation)(TextFile&);
    std::uint16_t code;
  };
  const Case cases[] = {
      {"read closed", FileMode::closed, [](TextFile& f) { readRecordValue(f); }, 104},
      {"read output", FileMode::writing, [](TextFile& f) { readRecordValue(f); }, 104},
      {"end test closed", FileMode::closed, [](TextFile& f) { EXPECT_TRUE(atFileEnd(f)); }, 104},
      {"end test output", FileMode::writing, [](TextFile& f) { EXPECT_TRUE(atFileEnd(f)); }, 104},
      {"write closed", FileMode::closed, [](TextFile& f) { writeRecordLine(f, "1"); }, 105},
      {"write input", FileMode::reading, [](TextFile& f) { writeRecordLine(f, "1"); }, 105},
      {"close closed", FileMode::closed, [](TextFile& f) { closeTextFile(f); }, 103},
  };
  ScopedFolder::write("in.txt", "1\r\n");
  for (const Case& c : cases) {
    clearPendingFailure();
    // An input is closed first, since discarding leaves an input alone, as the discard test shows;
    // discarding then ends an output.
    if (file->mode == FileMode::reading) closeTextFile(*file);
    discardTextFile(*file);
    if (c.mode == FileMode::reading) openForReading(*file, "in.txt");
    if (c.mode == FileMode::writing) openForWriting(*file, "out.txt");
    ASSERT_EQ(file->mode, c.mode) << c.label;
    c.operation(*file);
    // Reads and end tests on the wrong mode give 104, writes give 105, and a close of a closed
    // file gives 103.
    EXPECT_EQ(pendingFailure(), c.code) << c.label;
  }
}

struct RecordTextCase {
  double sum;
  std::int16_t timeScale;
  const char* text;
};

TEST_F(TextFileTest, RecordTextsHaveTheWidthOfTheirTimeScale) {
  // Scales 1 and 6 give six places with no decimals, and scale 60 seven places with one decimal.
  // Halves round away from zero: 12.5 gives "    13", -2.5 gives "    -3", and 12.25 at scale 60
  // gives "   12.3".
  const RecordTextCase cases[] = {
      {1234, 6, "  1234"},
      {0, 6, "     0"},
      {0, 1, "     0"},
      {12.5, 1, "    13"},
      {-2.5, 6, "    -3"},
      {300, 60, "  300.0"},
      {0, 60, "    0.0"},
      {12.25, 60, "   12.3"},
      {999999.4, 6, "999999"},
      // Texts too long for the field are written whole, never cut.
      {1234567, 6, "1234567"},
      {123456.7, 60, "123456.7"},
      {-100000, 1, "-100000"},
  };
  for (const RecordTextCase& c : cases) {
    EXPECT_EQ(formatRecordText(Real48{c.sum}, c.timeScale).view(), c.text)
        << c.sum << " at time scale " << c.timeScale;
  }
}

TEST_F(TextFileTest, TheOutputTakesItsNameOnlyWhenClosed) {
  ScopedFolder::write("06DHW003.txt", "earlier\r\n");
  openForWriting(*file, "06DHW003.txt");
  ASSERT_EQ(pendingFailure(), 0);
  writeRecordLine(*file, "  1234");
  writeRecordLine(*file, "     0");
  // Before closing, the name still holds the earlier content.
  EXPECT_EQ(ScopedFolder::read("06DHW003.txt"), "earlier\r\n");
  closeTextFile(*file);
  EXPECT_EQ(pendingFailure(), 0);
  EXPECT_EQ(file->mode, FileMode::closed);
  EXPECT_EQ(ScopedFolder::read("06DHW003.txt"), "  1234\r\n     0\r\n");
  EXPECT_EQ(ScopedFolder::names(), (std::vector<std::string>{"06DHW003.txt"}));
  // A second close finds the file already closed.
  closeTextFile(*file);
  EXPECT_EQ(pendingFailure(), failure::kFileNotOpen);
}

TEST_F(TextFileTest, AWrittenProfileReadsBackRecordForRecord) {
  std::string expected;
  openForWriting(*file, "out.txt");
  for (int i = 0; i < 20000; ++i) {  // 160 KB: the buffer is written out several times
    // i*1.5 is written at scale 6 with no decimals, so halves round away from zero: 1.5 becomes 2
    // and 4.5 becomes 5.
    NumberText text = formatRecordText(Real48{i * 1.5}, 6);
    writeRecordLine(*file, text.view());
    expected += std::string(text.view()) + "\r\n";
  }
  closeTextFile(*file);
  ASSERT_EQ(pendingFailure(), 0);
  EXPECT_EQ(ScopedFolder::read("out.txt"), expected);
  auto input = std::make_unique<TextFile>();
  openForReading(*input, "out.txt");
  for (int i = 0; i < 20000; ++i) {
    ASSERT_FALSE(atFileEnd(*input)) << i;
    // (i*3+1)/2 in whole numbers gives those rounded values: i=1 gives 4/2=2, i=2 gives 7/2=3, i=3
    // gives 10/2=5.
    ASSERT_EQ(readRecordValue(*input).value, static_cast<double>((i * 3 + 1) / 2)) << i;
  }
  EXPECT_TRUE(atFileEnd(*input));
  EXPECT_EQ(pendingFailure(), 0);
}

TEST_F(TextFileTest, DiscardRemovesTheOutputAndKeepsTheEarlierFile) {
  ScopedFolder::write("out.txt", "earlier\r\n");
  openForWriting(*file, "out.txt");
  writeRecordLine(*file, "     1");
  // Discarding after a write must undo all of it.
  discardTextFile(*file);
  EXPECT_EQ(file->mode, FileMode::closed);
  EXPECT_EQ(ScopedFolder::read("out.txt"), "earlier\r\n");
  EXPECT_EQ(ScopedFolder::names(), (std::vector<std::string>{"out.txt"}));
  ScopedFolder::write("in.txt", "3\r\n");
  openForReading(*file, "in.txt");
  discardTextFile(*file);  // an input is left alone
  // The input stays open and still reads its first record.
  EXPECT_EQ(file->mode, FileMode::reading);
  EXPECT_EQ(readRecordValue(*file).value, 3.0);
}

TEST_F(TextFileTest, CreatingTheOutputFailsOnTheNameBeforeAnythingChanges) {
  std::filesystem::create_directory("06DHW004.txt");
  struct Case {
    const char* name;
    std::uint16_t code;
  } cases[] = {{"nofolder/out.txt", 3}, {"06DHW004.txt", 5}};
  for (const Case& c : cases) {
    clearPendingFailure();
    openForWriting(*file, c.name);
    EXPECT_EQ(pendingFailure(), c.code) << c.name;
    EXPECT_EQ(file->mode, FileMode::closed) << c.name;
  }
  // Neither failed create leaves a file behind; only the directory remains.
  EXPECT_EQ(ScopedFolder::names(), (std::vector<std::string>{"06DHW004.txt"}));
}

}  // namespace
