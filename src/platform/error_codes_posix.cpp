// The program's failure code for each POSIX error number, so that no system number is shown
// as one of the program's own codes. The table is listed in README.md.
#include <cerrno>

#include "platform/posix_support.h"

namespace platform::posix {
namespace {

// The program's own failure codes: these numbers are what the user sees and what the callers
// compare against, so none may change without the list the callers rely on.
constexpr int kInvalidFunction = 1;
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kTooManyOpenFiles = 4;
constexpr int kAccessDenied = 5;
constexpr int kInvalidHandle = 6;
constexpr int kNotEnoughMemory = 8;
constexpr int kNotSameDevice = 17;
constexpr int kNotSupported = 50;
constexpr int kNetworkError = 59;
constexpr int kFileExists = 80;
constexpr int kInvalidParameter = 87;
constexpr int kInvalidName = 123;
// 101 is the same full-disk code that writeAllToOutput and writeFile return for a write taking
// zero bytes, so both paths read alike.
constexpr int kDiskFull = 101;
constexpr int kWriteProtected = 150;
constexpr int kDriveNotReady = 152;
constexpr int kWriteFault = 160;
constexpr int kReadFault = 161;
constexpr int kGeneralFailure = 162;

}  // namespace

// Any errno not listed falls to 162; only EIO depends on `direction`, e.g. EIO while reading gives
// 161, while writing 160.
int failureCode(int error, Direction direction) {
  switch (error) {
    case ENOSYS:
      return kInvalidFunction;
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
    case ELOOP:
      return kPathNotFound;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EBUSY:
    case ETXTBSY:
    case ENOTEMPTY:
    case EMLINK:
      return kAccessDenied;
    case EBADF:
      return kInvalidHandle;
    case ENOMEM:
      return kNotEnoughMemory;
    case EXDEV:
      return kNotSameDevice;
    case EOPNOTSUPP:
      return kNotSupported;
    case ENETDOWN:
    case ENETUNREACH:
    case ENETRESET:
    case ECONNABORTED:
    case ECONNRESET:
    case ECONNREFUSED:
    case ENOTCONN:
    case ETIMEDOUT:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ESTALE:
    case EREMOTEIO:
    case ENOLINK:
    case ECOMM:
      return kNetworkError;
    case EEXIST:
      return kFileExists;
    case EINVAL:
      return kInvalidParameter;
    case ENAMETOOLONG:
    case EILSEQ:
      return kInvalidName;
    // EPIPE and EFBIG arrive here because installBreakHandling ignores SIGPIPE and SIGXFSZ: a
    // closed pipe or a write over the size limit then reports 101, like a full disk.
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
    case EPIPE:
      return kDiskFull;
    case EROFS:
      return kWriteProtected;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
      return kDriveNotReady;
    case EIO:
      return direction == Direction::reading ? kReadFault : kWriteFault;
    default:
      return kGeneralFailure;
  }
}

}  // namespace platform::posix
