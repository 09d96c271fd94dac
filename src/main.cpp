// Program entry: sets up the console and runs the program.
#include "platform/console.h"
#include "run/run_program.h"

int main() {
  platform::setUpConsole();
  return runProgram();
}
