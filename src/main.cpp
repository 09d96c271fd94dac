// Program entry: sets up the console and runs the program.
#include "dialogue/run_program.h"
#include "platform/console.h"

int main() {
  platform::setUpConsole();
  return runProgram();
}
