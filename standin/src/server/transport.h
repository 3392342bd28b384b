// Where a connection's bytes go and come from: the socket itself, or TLS
// over it. read() is ByteSource's (at least one byte, or 0 at the end of
// the stream); a failure to read ends the stream too, or throws
// ProtocolError when the bytes broke a protocol (TLS's).
#pragma once

#include <string_view>

#include "tds/packet.h"

namespace standin::server {

// Thrown when the peer is gone while we write: nothing more to say to it.
struct PeerGone {};

class Transport : public tds::ByteSource {
 public:
  // Writes all of `bytes`, or throws PeerGone.
  virtual void write(std::string_view bytes) = 0;
};

// The connection's socket, unchanged. Does not own the descriptor.
class PlainTransport : public Transport {
 public:
  explicit PlainTransport(int fd) : fd_(fd) {}
  size_t read(char* buffer, size_t size) override;
  void write(std::string_view bytes) override;

  // The next byte the peer sends (0 to 255), without taking it; -1 at the
  // end of the stream.
  int peek();
  // Whether the peer has sent something not read yet, or closed its end:
  // asks without waiting.
  bool input_waiting() const;

 private:
  int fd_;
};

}  // namespace standin::server
