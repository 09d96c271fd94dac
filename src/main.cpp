// Program entry: no arguments start the classic dialogue, any argument the command line.
#include "cli/command_line.h"
#include "dialogue/run_program.h"
#include "platform/console.h"

int main(int argc, char** argv) {
  platform::setUpConsole();
  if (argc <= 1) return runProgram();
  return runCommandLine(argc, argv);
}
