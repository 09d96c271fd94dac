// Runs a check in a child process, as it is or as an unprivileged user: root ignores file
// permissions, so permission failures can only be shown by someone else. POSIX only.
#pragma once

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

// Runs `body` in a forked child and returns its exit status, or 128 + the signal that ended it.
inline int inChild(const std::function<int()>& body) {
  pid_t child = ::fork();
  if (child == 0) ::_exit(body());
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Exit status of a child that could not give up root's rights.
inline constexpr int kCannotDropRights = 250;

// Runs `check` in a forked child as user and group "nobody" when the tests run as root (as
// without root, in a child too), and returns the child's exit status: the check's result.
inline int runUnprivileged(const std::function<int()>& check) {
  pid_t child = ::fork();
  if (child == 0) {
    if (::geteuid() == 0) {
      const passwd* nobody = ::getpwnam("nobody");
      if (nobody == nullptr || ::setgroups(0, nullptr) != 0 || ::setgid(nobody->pw_gid) != 0 ||
          ::setuid(nobody->pw_uid) != 0 || ::geteuid() == 0) {
        ::_exit(kCannotDropRights);
      }
    }
    ::_exit(check());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
