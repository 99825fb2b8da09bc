// Serial ports through termios: open a device, set its speed, and read with a bounded wait.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace cb {

// An open serial device; closes itself.
class SerialPort {
 public:
  SerialPort() = default;
  ~SerialPort();
  SerialPort(SerialPort&& other) noexcept;
  SerialPort& operator=(SerialPort&& other) noexcept;
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  bool isOpen() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  void close();

 private:
  friend int openSerialPort(const std::string& path, uint32_t baud, SerialPort* port);
  int fd_ = -1;
};

// Opens an existing character device for reading and writing. A baud of 0 leaves the line
// settings as they are; otherwise the port is set to that speed, 8 data bits, 1 stop bit, raw,
// keeping its parity. Returns 1 when open.
int openSerialPort(const std::string& path, uint32_t baud, SerialPort* port);

// Drops whatever is waiting in either direction.
void purgeSerialPort(SerialPort* port);

// Waits at most timeoutMs for data and reads up to size bytes. Returns the count (0 when
// nothing came in time), or -1 when the device has failed or gone away.
long readSerialPort(SerialPort* port, uint8_t* buffer, size_t size, int timeoutMs);

}  // namespace cb
