// The command's output file as a text sink, with its failures named after the file.
#include "cli/output_file_sink.h"

#include "cli/command_failure.h"
#include "failure/run_error.h"

void checkOutputName(const std::string& name) {
  if (name.size() > kNameCapacity) {
    failUsage(name + ": a name of at most " + std::to_string(kNameCapacity) + " characters");
  }
}

OutputFileSink::OutputFileSink(const std::string& name)
    : name_(name), file_(std::make_unique<TextFile>()) {
  openForWriting(*file_, name);
  checkWritten();
}

void OutputFileSink::checkWritten() const {
  std::uint16_t code = pendingFailure();
  if (code == 0) return;
  clearPendingFailure();
  failWith(code, fileFailureMessage(name_, code));
}

void OutputFileSink::close() {
  checkWritten();
  closeTextFile(*file_);
  checkWritten();
}
