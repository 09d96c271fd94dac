// Runs the program as a child process with pipes for standard input and output (Windows).
// The break reaches the child as Ctrl-Break to its own process group; under wine, where the
// console cannot carry it, as SIGINT to the child's unix process, which wine hands on as Ctrl-C.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "e2e/process_runner.h"

namespace {

struct Pipe {
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
};

// A pipe whose `childEnd` the child inherits; the test's end stays its own.
Pipe makePipe(bool childReads) {
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  Pipe pipe;
  if (!CreatePipe(&pipe.readEnd, &pipe.writeEnd, &inheritable, 0)) return {};
  SetHandleInformation(childReads ? pipe.writeEnd : pipe.readEnd, HANDLE_FLAG_INHERIT, 0);
  return pipe;
}

std::wstring widen(const std::string& text) {
  if (text.empty()) return {};
  int length =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

// Standard error of the child: an inheritable handle of the given file, or the test's own.
HANDLE childErrorHandle(const ProcessRequest& request) {
  if (request.errorPath.empty()) return GetStdHandle(STD_ERROR_HANDLE);
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return CreateFileW(widen(request.errorPath).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inheritable,
                     CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The command line: each word in quotes (the tests' words hold no quotes of their own).
std::wstring commandLineOf(const ProcessRequest& request) {
  std::wstring commandLine = L"\"" + widen(request.program) + L"\"";
  for (const std::string& argument : request.arguments) {
    commandLine += L" \"" + widen(argument) + L"\"";
  }
  return commandLine;
}

bool startChild(const ProcessRequest& request, HANDLE input, HANDLE output,
                PROCESS_INFORMATION& child) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = output;
  startup.hStdError = childErrorHandle(request);
  std::wstring commandLine = commandLineOf(request);
  std::wstring folder = widen(request.workingFolder);
  bool started =
      CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_NEW_PROCESS_GROUP,
                     nullptr, folder.c_str(), &startup, &child);
  if (!request.errorPath.empty() && startup.hStdError != INVALID_HANDLE_VALUE) {
    CloseHandle(startup.hStdError);
  }
  return started;
}

// Hands the whole input to the child; the pipe blocks while the child does not read.
void feedInput(HANDLE pipe, const std::string& input, bool keepOpen) {
  std::size_t written = 0;
  while (written < input.size()) {
    DWORD count = 0;
    if (!WriteFile(pipe, input.data() + written, static_cast<DWORD>(input.size() - written), &count,
                   nullptr)) {
      break;
    }
    written += count;
  }
  if (!keepOpen) CloseHandle(pipe);
}

// Takes what the child wrote so far; false once the child has closed its standard output.
bool drainOutput(HANDLE pipe, std::string& output) {
  DWORD available = 0;
  if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr)) return false;
  if (available == 0) return true;
  std::string chunk(available, '\0');
  DWORD count = 0;
  if (!ReadFile(pipe, chunk.data(), available, &count, nullptr)) return false;
  output.append(chunk.data(), count);
  return true;
}

// Runs a command line to its end; under wine it may name a unix program.
bool runToEnd(std::wstring commandLine) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION helper{};
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &helper)) {
    return false;
  }
  WaitForSingleObject(helper.hProcess, 10000);
  CloseHandle(helper.hProcess);
  CloseHandle(helper.hThread);
  return true;
}

using UnixName = char*(CDECL*)(LPCWSTR);

// The unix path of a Windows path under wine; empty elsewhere.
std::string unixPathOf(const std::wstring& path) {
  auto toUnixName = reinterpret_cast<UnixName>(reinterpret_cast<void (*)()>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (toUnixName == nullptr) return {};
  char* name = toUnixName(path.c_str());
  if (name == nullptr) return {};
  std::string unixPath(name);
  HeapFree(GetProcessHeap(), 0, name);
  return unixPath;
}

// Under wine: the child is the unix process whose folder is the run's folder and whose command
// line names the program; a shell script sends it SIGINT by its id. (A script file, as wine
// passes a command line to a unix program without the quoting rules of Windows.)
bool sendBreakUnderWine(const ProcessRequest& request, DWORD child) {
  std::string folder = unixPathOf(widen(request.workingFolder));
  std::filesystem::path script =
      std::filesystem::temp_directory_path() / ("superpose-break-" + std::to_string(child) + ".sh");
  std::string scriptPath = unixPathOf(script.wstring());
  if (folder.empty() || scriptPath.empty()) return false;
  std::string program = std::filesystem::path(request.program).filename().string();
  {
    std::ofstream out(script, std::ios::binary);
    out << "d=$(realpath '" << folder << "')\n"
        << "for p in /proc/[0-9]*; do\n"
        << "  if [ \"$(readlink \"$p/cwd\")\" = \"$d\" ] && grep -qF '" << program
        << "' \"$p/cmdline\"; then kill -INT \"${p#/proc/}\"; fi\n"
        << "done\n";
  }
  bool ran = runToEnd(L"/bin/sh " + widen(scriptPath));
  std::error_code ignored;
  std::filesystem::remove(script, ignored);
  return ran;
}

bool underWine() {
  return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// Under wine the console event may be reported as sent and yet reach nobody.
void sendBreak(const ProcessRequest& request, DWORD child) {
  if (underWine()) {
    sendBreakUnderWine(request, child);
  } else {
    GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, child);
  }
}

}  // namespace

ProcessOutcome runProcess(const ProcessRequest& request) {
  ProcessOutcome outcome;
  Pipe input = makePipe(true);
  Pipe output = makePipe(false);
  PROCESS_INFORMATION child{};
  bool started = startChild(request, input.readEnd, output.writeEnd, child);
  CloseHandle(input.readEnd);
  CloseHandle(output.writeEnd);
  if (!started) {
    CloseHandle(input.writeEnd);
    CloseHandle(output.readEnd);
    return outcome;
  }
  bool keepInputOpen = request.breakAfterOutputBytes >= 0 || request.breakAfterSeconds >= 0;
  auto start = std::chrono::steady_clock::now();
  std::thread feeder(feedInput, input.writeEnd, std::cref(request.input), keepInputOpen);
  auto deadline = std::chrono::steady_clock::now() +
                  std::chrono::milliseconds(static_cast<long>(request.timeLimitSeconds * 1000));
  auto nextBreak = std::chrono::steady_clock::now();
  while (drainOutput(output.readEnd, outcome.output)) {
    // A break that arrives while wine is still setting the child up can be lost: it is sent
    // again until the child ends.
    auto now = std::chrono::steady_clock::now();
    bool breakDue =
        request.breakAfterSeconds >= 0
            ? std::chrono::duration<double>(now - start).count() >= request.breakAfterSeconds
            : static_cast<long>(outcome.output.size()) >= request.breakAfterOutputBytes;
    if (keepInputOpen && now >= nextBreak && breakDue) {
      sendBreak(request, child.dwProcessId);
      nextBreak = now + std::chrono::seconds(2);
    }
    if (!outcome.timedOut && std::chrono::steady_clock::now() > deadline) {
      TerminateProcess(child.hProcess, 1);
      outcome.timedOut = true;
    }
    WaitForSingleObject(child.hProcess, 2);
  }
  WaitForSingleObject(child.hProcess, INFINITE);
  DWORD status = 0;
  GetExitCodeProcess(child.hProcess, &status);
  outcome.exitStatus = static_cast<int>(status);
  if (keepInputOpen) CloseHandle(input.writeEnd);
  feeder.join();
  CloseHandle(output.readEnd);
  CloseHandle(child.hProcess);
  CloseHandle(child.hThread);
  return outcome;
}
