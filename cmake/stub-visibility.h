// Included first in every source of the stub. The C library's declarations
// come first, as they are; everything the stub declares after them is its
// own, so calls between its parts go straight to their target instead of
// through the table kept for shared libraries.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>
#pragma GCC visibility push(hidden)
