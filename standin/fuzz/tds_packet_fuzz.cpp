// libFuzzer target: arbitrary bytes as what a client sends to the server.
// The packet reader puts messages together and each message goes to the
// parser of its type (prelogin, login, SQL batch, RPC, transaction-manager
// request, with their request headers), as a client of protocol 7.4 and one
// of 7.1 send them; parameters decode into engine values. Each input is
// also read as the TLS handshake a client sends inside PRELOGIN packets:
// unwrapped, and the first packet of a login taken from it as a server
// takes an encrypted login. Hostile input may only end in ProtocolError: no
// crash, no other exception, no read out of bounds, no huge allocation
// (-rss_limit_mb), no hang.
//
// Build as parser_fuzz (see there), target tds_packet_fuzz:
//   cmake --build build-fuzz --target tds_packet_fuzz
// Run for ten minutes:
//   mkdir -p /tmp/tds-corpus
//   build-fuzz/bin/tds_packet_fuzz -max_total_time=600 -timeout=10 -rss_limit_mb=2048 \
//         -max_len=8192 /tmp/tds-corpus
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "tds/login7.h"
#include "tds/packet.h"
#include "tds/prelogin.h"
#include "tds/requests.h"
#include "tds/tls_framing.h"
#include "tds/wire.h"

namespace {

// Hands out the input in pieces of varying size, as a socket may.
class FuzzSource : public standin::tds::ByteSource {
 public:
  FuzzSource(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  size_t read(char* buffer, size_t size) override {
    size_t n = std::min({size, size_ - at_, size_t{1} + (at_ * 31) % 97});
    std::copy(data_ + at_, data_ + at_ + n, buffer);
    at_ += n;
    return n;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

void parse_as(const standin::tds::Message& m, standin::tds::WireDialect dialect) {
  using standin::tds::PacketType;
  switch (m.type) {
    case PacketType::PreLogin: standin::tds::parse_prelogin(m.body); break;
    case PacketType::Login7: standin::tds::parse_login7(m.body); break;
    case PacketType::SqlBatch:
      (void)standin::tds::request_transaction_descriptor(m.body, dialect);
      standin::tds::parse_sql_batch(m.body, dialect);
      break;
    case PacketType::Rpc:
      (void)standin::tds::request_transaction_descriptor(m.body, dialect);
      for (const auto& call : standin::tds::parse_rpc(m.body, dialect))
        for (const auto& p : call.parameters) (void)p.value.to_display();
      break;
    case PacketType::TransactionManager:
      (void)standin::tds::request_transaction_descriptor(m.body, dialect);
      standin::tds::parse_transaction_request(m.body, dialect);
      break;
    default: break;
  }
}

// Each message as a client of today's protocol sends it, and as one of 7.1
// (no request headers, parameters without PLP).
void parse(const standin::tds::Message& m) {
  for (auto dialect : {standin::tds::WireDialect{}, standin::tds::WireDialect::of(standin::tds::kTds71)}) {
    try {
      parse_as(m, dialect);
    } catch (const standin::tds::ProtocolError&) {
      // the connection would end here
    }
  }
}

// The input as the PRELOGIN packets of a TLS handshake, unwrapped as OpenSSL
// reads them; then as a login whose first packet comes out of TLS and whose
// further packets follow in the clear (here: the same bytes again).
void unwrap(const uint8_t* data, size_t size) {
  FuzzSource packets(data, size);
  standin::tds::PreloginPayloadSource tls(packets);
  char buffer[300];
  while (tls.read(buffer, sizeof buffer) > 0) {
  }
  FuzzSource decrypted(data, size);
  FuzzSource clear(data, size);
  standin::tds::FirstPacketSource login(decrypted, clear);
  standin::tds::MessageReader reader(login, 1 << 16);
  while (auto message = reader.next()) parse(*message);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    FuzzSource source(data, size);
    // A small message limit, so that the fuzzer reaches it.
    standin::tds::MessageReader reader(source, 1 << 16);
    while (auto message = reader.next()) parse(*message);
  } catch (const standin::tds::ProtocolError&) {
    // the connection would end here
  }
  try {
    unwrap(data, size);
  } catch (const standin::tds::ProtocolError&) {
  }
  return 0;
}
