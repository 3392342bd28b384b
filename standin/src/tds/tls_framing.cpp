#include "tds/tls_framing.h"

#include <algorithm>
#include <cstring>

#include "tds/wire.h"

namespace standin::tds {

namespace {

// Fills `out` with `size` bytes; false when the stream ends before the
// first byte, a ProtocolError when it ends later.
bool read_header(ByteSource& source, char* out, size_t size) {
  size_t done = 0;
  while (done < size) {
    size_t n = source.read(out + done, size - done);
    if (n == 0) {
      if (done == 0) return false;
      throw ProtocolError("the connection ended inside a packet header");
    }
    done += n;
  }
  return true;
}

// The length of a packet from its header, checked against the limits.
size_t packet_length(std::string_view header) {
  WireReader h(header);
  h.skip(2);
  size_t length = h.u16_be();
  if (length < kPacketHeaderSize || length > kMaxPacketSize)
    throw ProtocolError("packet length " + std::to_string(length) + " out of range");
  return length;
}

}  // namespace

bool PreloginPayloadSource::next_packet() {
  // Packets without payload carry nothing of the stream: read past them.
  while (remaining_ == 0) {
    char header[kPacketHeaderSize];
    if (!read_header(packets_, header, sizeof header)) return false;
    if (static_cast<uint8_t>(header[0]) != static_cast<uint8_t>(PacketType::PreLogin))
      throw ProtocolError("a packet of type " + std::to_string(static_cast<uint8_t>(header[0])) +
                          " inside the TLS handshake");
    remaining_ = packet_length(std::string_view(header, sizeof header)) - kPacketHeaderSize;
  }
  return true;
}

size_t PreloginPayloadSource::read(char* buffer, size_t size) {
  if (size == 0) return 0;
  if (!next_packet()) return 0;
  size_t n = packets_.read(buffer, std::min(size, remaining_));
  if (n == 0) throw ProtocolError("the connection ended inside a TLS handshake packet");
  remaining_ -= n;
  return n;
}

size_t FirstPacketSource::read(char* buffer, size_t size) {
  if (size == 0) return 0;
  if (switched()) return rest_.read(buffer, size);
  if (!header_done_) {
    size_t n = first_.read(buffer, std::min(size, kPacketHeaderSize - header_read_));
    if (n == 0) return 0;
    std::memcpy(header_ + header_read_, buffer, n);
    header_read_ += n;
    if (header_read_ == kPacketHeaderSize) {
      left_ = packet_length(std::string_view(header_, sizeof header_)) - kPacketHeaderSize;
      header_done_ = true;
    }
    return n;
  }
  size_t n = first_.read(buffer, std::min(size, left_));
  if (n == 0) throw ProtocolError("the connection ended inside the encrypted login packet");
  left_ -= n;
  return n;
}

}  // namespace standin::tds
