// The tests' client with TLS, in each form a driver may use: the handshake
// inside PRELOGIN packets for the login only or the whole session, or TLS
// first (the strict form, with ALPN). OpenSSL works on memory buffers and
// the client moves the bytes to and from the socket itself, so that it can
// keep every byte it put on the wire for the tests to search.
#pragma once

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <sys/socket.h>

#include <string>
#include <string_view>

#include "tds/packet.h"
#include "tds/prelogin.h"
#include "tds_test_client.h"

namespace standin::tds::testing {

class TlsTestClient {
 public:
  enum class Mode { Clear, LoginOnly, Everything };

  explicit TlsTestClient(uint16_t port) : socket_(port) {
    ssl_ = SSL_new(context());
    rbio_ = BIO_new(BIO_s_mem());
    wbio_ = BIO_new(BIO_s_mem());
    SSL_set_bio(ssl_, rbio_, wbio_);
    SSL_set_connect_state(ssl_);
  }
  ~TlsTestClient() { SSL_free(ssl_); }
  TlsTestClient(const TlsTestClient&) = delete;
  TlsTestClient& operator=(const TlsTestClient&) = delete;

  // The prelogin exchange with `wish`, then the handshake the answer asks
  // for (none when the wish was "not supported": such a client goes on in
  // the clear whatever the answer); the server's encryption value.
  Encryption prelogin(uint8_t wish) {
    send_clear(PacketType::PreLogin, TestClient::prelogin_request(wish));
    Encryption answer = parse_prelogin(receive_clear()).encryption;
    if (wish != static_cast<uint8_t>(Encryption::NotSupported) && answer != Encryption::NotSupported) {
      handshake_in_prelogin();
      mode_ = answer == Encryption::Off ? Mode::LoginOnly : Mode::Everything;
    }
    return answer;
  }
  // TLS before anything else, offering ALPN `alpn` (none when empty).
  bool strict_handshake(std::string_view alpn) {
    if (!alpn.empty()) {
      std::string list = std::string(1, static_cast<char>(alpn.size())) + std::string(alpn);
      SSL_set_alpn_protos(ssl_, reinterpret_cast<const unsigned char*>(list.data()), list.size());
    }
    for (;;) {
      int result = SSL_do_handshake(ssl_);
      flush_tls();
      if (result == 1) break;
      if (SSL_get_error(ssl_, result) != SSL_ERROR_WANT_READ || !pull_tls()) return false;
    }
    mode_ = Mode::Everything;
    return true;
  }
  std::string alpn() const {
    const unsigned char* name = nullptr;
    unsigned int length = 0;
    SSL_get0_alpn_selected(ssl_, &name, &length);
    return name ? std::string(reinterpret_cast<const char*>(name), length) : std::string();
  }

  void send(PacketType type, std::string_view body) {
    std::string packets = frame_message(type, body, kDefaultPacketSize, &packet_id_);
    if (mode_ == Mode::Clear) return send_raw(packets);
    SSL_write(ssl_, packets.data(), static_cast<int>(packets.size()));
    flush_tls();
    if (mode_ == Mode::LoginOnly) mode_ = Mode::Clear;  // the login was the one encrypted message
  }
  // The next answer's body; empty when the server closed the connection.
  std::string receive() {
    if (mode_ == Mode::Clear) return receive_clear();
    TlsSource source(*this);
    try {
      auto m = MessageReader(source).next();
      return m ? m->body : std::string();
    } catch (const ProtocolError&) {
      return {};
    }
  }
  std::string request(PacketType type, std::string_view body) {
    send(type, body);
    return receive();
  }
  std::string login(std::string_view user, std::string_view password, std::string_view database = "master") {
    return request(PacketType::Login7, login7_message(user, password, database));
  }
  std::string batch(std::string_view text) { return request(PacketType::SqlBatch, sql_batch_message(text)); }

  // Every byte this client put on the socket.
  const std::string& sent() const { return sent_; }
  void send_raw(std::string_view bytes) {
    sent_ += bytes;
    socket_.send_raw(bytes);
  }

 private:
  // Reads TLS records through the socket.
  class TlsSource : public ByteSource {
   public:
    explicit TlsSource(TlsTestClient& client) : client_(client) {}
    size_t read(char* buffer, size_t size) override {
      for (;;) {
        size_t n = 0;
        if (SSL_read_ex(client_.ssl_, buffer, size, &n) == 1) return n;
        if (!client_.pull_tls()) return 0;
      }
    }

   private:
    TlsTestClient& client_;
  };

  static SSL_CTX* context() {
    static SSL_CTX* shared = [] {
      SSL_CTX* c = SSL_CTX_new(TLS_client_method());
      SSL_CTX_set_verify(c, SSL_VERIFY_NONE, nullptr);  // the test certificate is self-signed
      return c;
    }();
    return shared;
  }

  void send_clear(PacketType type, std::string_view body) {
    send_raw(frame_message(type, body, kDefaultPacketSize, &packet_id_));
  }
  std::string receive_clear() { return socket_.receive(); }

  // The handshake with its records in PRELOGIN packets both ways.
  void handshake_in_prelogin() {
    for (;;) {
      int result = SSL_do_handshake(ssl_);
      std::string out = take_tls_output();
      if (!out.empty()) send_clear(PacketType::PreLogin, out);
      if (result == 1) return;
      if (SSL_get_error(ssl_, result) != SSL_ERROR_WANT_READ) return;
      std::string in = receive_clear();
      if (in.empty()) return;
      BIO_write(rbio_, in.data(), static_cast<int>(in.size()));
    }
  }
  std::string take_tls_output() {
    std::string out;
    char buffer[4096];
    int n = 0;
    while ((n = BIO_read(wbio_, buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
    return out;
  }
  void flush_tls() {
    std::string out = take_tls_output();
    if (!out.empty()) send_raw(out);
  }
  // Moves what the socket has into OpenSSL; false at its end.
  bool pull_tls() {
    char buffer[4096];
    size_t n = socket_.read_raw(buffer, sizeof buffer);
    if (n == 0) return false;
    BIO_write(rbio_, buffer, static_cast<int>(n));
    return true;
  }

  TestClient socket_;
  SSL* ssl_ = nullptr;
  BIO* rbio_ = nullptr;  // owned by ssl_
  BIO* wbio_ = nullptr;  // owned by ssl_
  Mode mode_ = Mode::Clear;
  uint8_t packet_id_ = 1;
  std::string sent_;
};

}  // namespace standin::tds::testing
