// The output of a command that writes other text than the summed profile: the profiles' safe
// writer, so that the file takes its name only when complete and is removed if the command fails.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "exchange/text_sink.h"
#include "profiles/text_file.h"

// A name the output can have (at most kNameCapacity characters). Otherwise: a usage error.
void checkOutputName(const std::string& name);

class OutputFileSink : public TextSink {
 public:
  // Creates the temporary file beside the name. Failures: CommandFailure naming the file.
  explicit OutputFileSink(const std::string& name);
  ~OutputFileSink() override { discardTextFile(*file_); }
  OutputFileSink(const OutputFileSink&) = delete;
  OutputFileSink& operator=(const OutputFileSink&) = delete;

  // A failed write is kept as the pending failure; see checkWritten.
  void write(std::string_view text) override { writeText(*file_, text); }
  // A write that failed so far: CommandFailure naming the file.
  void checkWritten() const;
  // Puts the complete file in place. Failures, also of earlier writes: CommandFailure.
  void close();

 private:
  std::string name_;
  std::unique_ptr<TextFile> file_;  // on the heap: it holds its buffer
};
