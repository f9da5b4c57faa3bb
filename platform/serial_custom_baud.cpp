// Speeds that have no Bxxx constant (14400, for example) are set through
// the kernel's termios2 interface. This file is kept apart because the
// kernel's termios header clashes with the C library's <termios.h>.
#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace platform::detail {

// Returns 0 on success, else -1 with errno set.
int setCustomBaud(int fd, int baud) {
  struct termios2 tio {};
  if (::ioctl(fd, TCGETS2, &tio) != 0) return -1;
  tio.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
  tio.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
  tio.c_ispeed = speed_t(baud);
  tio.c_ospeed = speed_t(baud);
  return ::ioctl(fd, TCSETS2, &tio);
}

}  // namespace platform::detail
