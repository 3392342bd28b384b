#include "server/transport.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

namespace standin::server {

size_t PlainTransport::read(char* buffer, size_t size) {
  for (;;) {
    ssize_t n = ::recv(fd_, buffer, size, 0);
    if (n >= 0) return static_cast<size_t>(n);
    if (errno != EINTR) return 0;
  }
}

void PlainTransport::write(std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw PeerGone{};
    done += static_cast<size_t>(n);
  }
}

bool PlainTransport::input_waiting() const {
  pollfd waiting{fd_, POLLIN, 0};
  return ::poll(&waiting, 1, 0) > 0;
}

int PlainTransport::peek() {
  for (;;) {
    unsigned char byte = 0;
    ssize_t n = ::recv(fd_, &byte, 1, MSG_PEEK);
    if (n == 1) return byte;
    if (n == 0 || errno != EINTR) return -1;
  }
}

}  // namespace standin::server
