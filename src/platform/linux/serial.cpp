/*
 * Opens a serial device and reads from it with a wait set by the caller. openSerialPort checks and
 * configures the descriptor before handing it to the SerialPort, which then owns it and closes it
 * on destruction. The descriptor stays non-blocking, so readSerialPort waits in poll() and then
 * takes what has arrived. An fd_ of -1 means closed.
 */
#include "platform/serial.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace cb {

SerialPort::~SerialPort() { close(); }

SerialPort::SerialPort(SerialPort&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

SerialPort& SerialPort::operator=(SerialPort&& other) noexcept {
  // Without this test, assigning a port to itself would close it.
  if (this != &other) {
    close();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

void SerialPort::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

namespace {

speed_t speedFor(uint32_t baud) {
  switch (baud) {
    case 300:
      return B300;
    case 1200:
      return B1200;
    case 2400:
      return B2400;
    case 9600:
      return B9600;
    case 19200:
      return B19200;
    case 38400:
      return B38400;
    case 57600:
      return B57600;
    case 115200:
      return B115200;
    default:
      // Any rate not listed above, 4800 included, runs at 4800.
      return B4800;
  }
}

int configure(int fd, uint32_t baud) {
  termios tio{};
  if (tcgetattr(fd, &tio) != 0) return 0;
  // Saved before cfmakeraw and the mask below, which clear parity. The line keeps the parity it
  // had, while the rest becomes 8 data bits, one stop bit and no hardware flow control.
  const tcflag_t parity = tio.c_cflag & (PARENB | PARODD);
  const tcflag_t inputParity = tio.c_iflag & (INPCK | IGNPAR);
  cfmakeraw(&tio);
  tio.c_cflag &= ~(CSIZE | CSTOPB | PARENB | PARODD | CRTSCTS);
  tio.c_cflag |= CS8 | CLOCAL | CREAD | parity;
  tio.c_iflag |= inputParity;
  // Reads never wait here; readSerialPort bounds the wait with poll().
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  if (cfsetispeed(&tio, speedFor(baud)) != 0 || cfsetospeed(&tio, speedFor(baud)) != 0) return 0;
  return tcsetattr(fd, TCSANOW, &tio) == 0 ? 1 : 0;
}

}  // namespace

int openSerialPort(const std::string& path, uint32_t baud, SerialPort* port) {
  port->close();
  // No O_CREAT: only a device that exists. Non-blocking so that a modem line without carrier
  // does not hold the open.
  int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return 0;
  struct stat st {};
  // A baud of 0 leaves the line settings as they are.
  if (fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode) || (baud != 0 && !configure(fd, baud))) {
    ::close(fd);
    return 0;
  }
  port->fd_ = fd;
  return 1;
}

void purgeSerialPort(SerialPort* port) {
  if (port->isOpen()) tcflush(port->fd(), TCIOFLUSH);
}

// Returns the number of bytes read, 0 when nothing came in time, or -1 when the port is closed or
// lost. One call may bring fewer than size bytes, so a caller that needs a full message must
// collect it over several calls.
long readSerialPort(SerialPort* port, uint8_t* buffer, size_t size, int timeoutMs) {
  if (!port->isOpen()) return -1;
  pollfd p{port->fd(), POLLIN, 0};
  int ready;
  do {
    ready = ::poll(&p, 1, timeoutMs);
  } while (ready < 0 && errno == EINTR);
  if (ready < 0) return -1;
  if (ready == 0) return 0;
  if (p.revents & POLLNVAL) return -1;
  ssize_t n;
  do {
    n = ::read(port->fd(), buffer, size);
  } while (n < 0 && errno == EINTR);
  if (n > 0) return static_cast<long>(n);
  if (n < 0 && errno == EAGAIN) return 0;
  // Ready but nothing to read: the other end hung up (unplugged receiver, closed pty).
  return -1;
}

}  // namespace cb
