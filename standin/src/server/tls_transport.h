// TLS for the server's connections, with OpenSSL: the server's certificate
// as a context every connection shares, and one connection's TLS over its
// socket.
//
// Until its handshake is done a TlsTransport can exchange TLS in PRELOGIN
// packets (see tds/tls_framing.h) or straight on the socket; afterwards its
// records always go straight on the socket. Errors inside OpenSSL's
// callbacks are kept and thrown again once OpenSSL has returned: nothing is
// thrown through its C frames.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "server/transport.h"

struct ssl_ctx_st;
struct ssl_st;

namespace standin::server {

// The application protocol a client of the strict form offers.
inline constexpr std::string_view kAlpnTds80 = "tds/8.0";

class TlsContext {
 public:
  // The certificate (PEM; further certificates after the first are its
  // chain) and its private key (PEM). Throws std::runtime_error naming what
  // is wrong: no certificate, no key, a key that is not the certificate's.
  static std::unique_ptr<TlsContext> from_pem(std::string_view certificate, std::string_view key);
  // The same, read from files; the error names the file.
  static std::unique_ptr<TlsContext> from_files(const std::string& certificate_file, const std::string& key_file);
  ~TlsContext();
  TlsContext(const TlsContext&) = delete;
  TlsContext& operator=(const TlsContext&) = delete;

  // The SHA-256 digest of the certificate, as upper-case hex pairs joined by ':'.
  const std::string& fingerprint() const { return fingerprint_; }
  ssl_ctx_st* get() const { return context_; }

 private:
  explicit TlsContext(ssl_ctx_st* context) : context_(context) {}
  ssl_ctx_st* context_;
  std::string fingerprint_;
};

class TlsTransport : public Transport {
 public:
  enum class Framing {
    Prelogin,  // the handshake travels in PRELOGIN packets, TLS 1.2 at most
    Raw,       // TLS records on the socket from the first byte
  };

  // `lower` is the socket; it must outlive this transport.
  TlsTransport(const TlsContext& context, Transport& lower);
  ~TlsTransport() override;
  TlsTransport(const TlsTransport&) = delete;
  TlsTransport& operator=(const TlsTransport&) = delete;

  // The server's side of the handshake. Throws ProtocolError when it fails
  // (naming OpenSSL's reason), PeerGone when the client stops reading.
  void handshake(Framing framing);
  // The protocol ALPN chose, empty when none.
  std::string alpn() const;

  size_t read(char* buffer, size_t size) override;
  void write(std::string_view bytes) override;

  struct Channel;  // the BIO's side: public for OpenSSL's callbacks only

 private:
  // Throws what a failed OpenSSL call (`result`) left: an error kept by the
  // channel, else a ProtocolError naming `what` and OpenSSL's reason.
  void fail(int result, const char* what);

  std::unique_ptr<Channel> channel_;
  ssl_st* ssl_ = nullptr;
};

}  // namespace standin::server
