// A part planted where a careless lookup would find it: loaded, it leaves the file PLANTED-RAN in
// the current folder, so that a test sees that code from there ran.
#include <fcntl.h>
#include <unistd.h>

namespace {

__attribute__((constructor)) void LeaveAMark() {
  const int fd = open("PLANTED-RAN", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd >= 0) close(fd);
}

}  // namespace
