// The program's code for every POSIX error number: a DOS code where one fits, a device error for
// a failing device, 162 for the rest; never a number that reads as one of the program's own.
#include <gtest/gtest.h>

#include <cerrno>
#include <set>

#include "platform/posix_support.h"

namespace {

using platform::posix::Direction;
using platform::posix::failureCode;

struct CodeCase {
  int error;
  int code;
};

TEST(PlatformErrorCodes, SystemErrorsTakeTheProgramsCodes) {
  const CodeCase cases[] = {
      {ENOENT, 2},      {ENOTDIR, 3},    {ELOOP, 3},    {EMFILE, 4},      {ENFILE, 4},
      {EACCES, 5},      {EPERM, 5},      {EISDIR, 5},   {EBUSY, 5},       {ENOTEMPTY, 5},
      {EBADF, 6},       {ENOMEM, 8},     {EXDEV, 17},   {EOPNOTSUPP, 50}, {ECONNRESET, 59},
      {ENETDOWN, 59},   {ETIMEDOUT, 59}, {ESTALE, 59},  {EEXIST, 80},     {EINVAL, 87},
      {ENOSPC, 101},    {EDQUOT, 101},   {EFBIG, 101},  {EPIPE, 101},     {ENAMETOOLONG, 123},
      {EROFS, 150},     {ENXIO, 152},    {ENODEV, 152}, {ENOSYS, 1},      {ECHILD, 162},
      {EOVERFLOW, 162}, {EPROTO, 162},
  };
  for (const CodeCase& c : cases) {
    EXPECT_EQ(failureCode(c.error, Direction::writing), c.code) << "errno " << c.error;
  }
  EXPECT_EQ(failureCode(EIO, Direction::reading), 161);
  EXPECT_EQ(failureCode(EIO, Direction::writing), 160);
}

// Whatever the system reports, the code is one of those README.md lists.
TEST(PlatformErrorCodes, EveryErrorNumberLandsInTheTable) {
  const std::set<int> table = {1,  2,  3,   4,   5,   6,   8,   17,  50, 59,
                               80, 87, 101, 123, 150, 152, 160, 161, 162};
  for (int error = 1; error < 200; ++error) {
    for (Direction direction : {Direction::reading, Direction::writing}) {
      EXPECT_EQ(table.count(failureCode(error, direction)), 1u) << "errno " << error;
    }
  }
}

}  // namespace
