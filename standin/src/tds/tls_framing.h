// How TLS travels on a connection before and after its handshake.
//
// In the protocol's own negotiation the client and the server exchange the
// TLS handshake inside PRELOGIN packets: each packet's payload is a piece of
// the TLS byte stream, cut wherever the sender's packet ended. Once the
// handshake is done the TLS records go on the socket as they are, and the
// protocol's packets travel inside them. A client that starts with TLS
// instead of a packet (its first byte opens a TLS handshake record) speaks
// the strict form: TLS first, every packet inside it.
//
// When only the login is to be encrypted, the client sends the first packet
// of its login message through TLS and everything after it in the clear.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tds/packet.h"

namespace standin::tds {

// The first byte of a TLS handshake record; no packet type has it.
constexpr uint8_t kTlsHandshakeRecord = 0x16;

// The TLS byte stream a client sends inside PRELOGIN packets: reads the
// packets from `packets` and hands out their payloads, across packet
// boundaries. Throws ProtocolError on a packet of another type, a length out
// of range, or a stream that ends inside a packet; read() returns 0 when the
// stream ends between packets.
class PreloginPayloadSource : public ByteSource {
 public:
  explicit PreloginPayloadSource(ByteSource& packets) : packets_(packets) {}
  size_t read(char* buffer, size_t size) override;

  // No payload of the current packet is left unread.
  bool at_packet_boundary() const { return remaining_ == 0; }

 private:
  // Reads the next packet header; false at the end of the stream.
  bool next_packet();

  ByteSource& packets_;
  size_t remaining_ = 0;  // payload bytes of the current packet not yet read
};

// Hands out the bytes of one packet from `first` (the packet's header says
// how many), then everything else from `rest`. Throws ProtocolError when the
// first packet's header is not one.
class FirstPacketSource : public ByteSource {
 public:
  FirstPacketSource(ByteSource& first, ByteSource& rest) : first_(first), rest_(rest) {}
  size_t read(char* buffer, size_t size) override;

  // The first packet has been read whole: `first` is no longer read.
  bool switched() const { return header_done_ && left_ == 0; }

 private:
  ByteSource& first_;
  ByteSource& rest_;
  char header_[kPacketHeaderSize] = {};
  size_t header_read_ = 0;
  bool header_done_ = false;
  size_t left_ = 0;  // payload bytes of the first packet still to come
};

}  // namespace standin::tds
