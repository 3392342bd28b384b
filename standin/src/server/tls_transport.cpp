#include "server/tls_transport.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <cstdio>
#include <exception>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tds/tls_framing.h"
#include "tds/wire.h"

namespace standin::server {

namespace {

// OpenSSL's queued reasons of the calling thread, oldest first, cleared.
std::string openssl_reasons() {
  std::string text;
  while (unsigned long code = ERR_get_error()) {
    char buffer[256];
    ERR_error_string_n(code, buffer, sizeof buffer);
    if (!text.empty()) text += "; ";
    text += buffer;
  }
  return text.empty() ? "no reason given" : text;
}

struct BioFree {
  void operator()(BIO* b) const { BIO_free(b); }
};
struct X509Free {
  void operator()(X509* x) const { X509_free(x); }
};
struct KeyFree {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};

std::unique_ptr<BIO, BioFree> memory_bio(std::string_view text) {
  return std::unique_ptr<BIO, BioFree>(BIO_new_mem_buf(text.data(), static_cast<int>(text.size())));
}

std::string hex_fingerprint(X509* certificate) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  X509_digest(certificate, EVP_sha256(), digest, &length);
  std::string text;
  for (unsigned int i = 0; i < length; ++i) {
    char pair[4];
    std::snprintf(pair, sizeof pair, i == 0 ? "%02X" : ":%02X", digest[i]);
    text += pair;
  }
  return text;
}

// Chooses "tds/8.0" when the client offers it; no protocol otherwise.
int select_alpn(SSL* /*ssl*/, const unsigned char** out, unsigned char* out_length, const unsigned char* offered,
                unsigned int offered_length, void* /*arg*/) {
  static const unsigned char ours[] = "\x07tds/8.0";
  unsigned char* chosen = nullptr;
  if (SSL_select_next_proto(&chosen, out_length, ours, sizeof ours - 1, offered, offered_length) !=
      OPENSSL_NPN_NEGOTIATED)
    return SSL_TLSEXT_ERR_NOACK;
  *out = chosen;
  return SSL_TLSEXT_ERR_OK;
}

void use_certificates(SSL_CTX* context, std::string_view certificate) {
  auto in = memory_bio(certificate);
  std::unique_ptr<X509, X509Free> leaf(PEM_read_bio_X509(in.get(), nullptr, nullptr, nullptr));
  if (!leaf || SSL_CTX_use_certificate(context, leaf.get()) != 1)
    throw std::runtime_error("no PEM certificate: " + openssl_reasons());
  while (X509* chain = PEM_read_bio_X509(in.get(), nullptr, nullptr, nullptr)) {
    if (SSL_CTX_add0_chain_cert(context, chain) != 1) {
      X509_free(chain);
      throw std::runtime_error("a chain certificate is refused: " + openssl_reasons());
    }
  }
  ERR_clear_error();  // the end of the file reads as an error
}

std::string read_text_file(const std::string& path, const char* what) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  if (!file || !(text << file.rdbuf())) throw std::runtime_error(std::string("cannot read the ") + what + " " + path);
  return text.str();
}

}  // namespace

std::unique_ptr<TlsContext> TlsContext::from_pem(std::string_view certificate, std::string_view key) {
  SSL_CTX* raw = SSL_CTX_new(TLS_server_method());
  if (!raw) throw std::runtime_error("cannot make a TLS context: " + openssl_reasons());
  std::unique_ptr<TlsContext> context(new TlsContext(raw));
  SSL_CTX_set_min_proto_version(raw, TLS1_2_VERSION);
  // Clients often close the socket without a close_notify: that is an end,
  // not an attack. Renegotiation has no place in this protocol.
  SSL_CTX_set_options(raw, SSL_OP_IGNORE_UNEXPECTED_EOF | SSL_OP_NO_RENEGOTIATION);
  SSL_CTX_set_alpn_select_cb(raw, select_alpn, nullptr);
  use_certificates(raw, certificate);
  auto key_in = memory_bio(key);
  std::unique_ptr<EVP_PKEY, KeyFree> private_key(PEM_read_bio_PrivateKey(key_in.get(), nullptr, nullptr, nullptr));
  if (!private_key || SSL_CTX_use_PrivateKey(raw, private_key.get()) != 1)
    throw std::runtime_error("no PEM private key: " + openssl_reasons());
  if (SSL_CTX_check_private_key(raw) != 1)
    throw std::runtime_error("the private key is not the certificate's: " + openssl_reasons());
  context->fingerprint_ = hex_fingerprint(SSL_CTX_get0_certificate(raw));
  return context;
}

std::unique_ptr<TlsContext> TlsContext::from_files(const std::string& certificate_file, const std::string& key_file) {
  std::string certificate = read_text_file(certificate_file, "certificate file");
  std::string key = read_text_file(key_file, "key file");
  try {
    return from_pem(certificate, key);
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(certificate_file + ", " + key_file + ": " + e.what());
  }
}

TlsContext::~TlsContext() { SSL_CTX_free(context_); }

// What OpenSSL reads and writes through the BIO: the handshake wrapped in
// PRELOGIN packets, or the records as they are.
struct TlsTransport::Channel {
  explicit Channel(Transport& socket) : lower(socket), unwrap(socket) {}

  int read(char* buffer, int size) noexcept {
    try {
      flush();
      size_t wanted = static_cast<size_t>(size);
      return static_cast<int>(framing == Framing::Prelogin ? unwrap.read(buffer, wanted) : lower.read(buffer, wanted));
    } catch (...) {
      failure = std::current_exception();
      return -1;
    }
  }
  int write(const char* data, int size) noexcept {
    try {
      std::string_view bytes(data, static_cast<size_t>(size));
      if (framing == Framing::Prelogin)
        pending.append(bytes);
      else
        lower.write(bytes);
      return size;
    } catch (...) {
      failure = std::current_exception();
      return -1;
    }
  }
  // One flight of handshake records goes out as one PRELOGIN message.
  void flush() {
    if (pending.empty()) return;
    lower.write(tds::frame_message(tds::PacketType::PreLogin, pending, tds::kDefaultPacketSize, &packet_id));
    pending.clear();
  }
  bool flush_noexcept() noexcept {
    try {
      flush();
      return true;
    } catch (...) {
      failure = std::current_exception();
      return false;
    }
  }

  Transport& lower;
  tds::PreloginPayloadSource unwrap;
  Framing framing = Framing::Raw;
  std::string pending;  // handshake bytes not yet wrapped and sent
  uint8_t packet_id = 1;
  std::exception_ptr failure;
};

namespace {

TlsTransport::Channel* channel_of(BIO* bio) { return static_cast<TlsTransport::Channel*>(BIO_get_data(bio)); }

int bio_read(BIO* bio, char* buffer, int size) { return channel_of(bio)->read(buffer, size); }
int bio_write(BIO* bio, const char* data, int size) { return channel_of(bio)->write(data, size); }
long bio_ctrl(BIO* bio, int command, long /*number*/, void* /*pointer*/) {
  if (command == BIO_CTRL_FLUSH) return channel_of(bio)->flush_noexcept() ? 1 : 0;
  return 0;
}

BIO_METHOD* channel_method() {
  static BIO_METHOD* method = [] {
    BIO_METHOD* m = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "tds channel");
    BIO_meth_set_read(m, bio_read);
    BIO_meth_set_write(m, bio_write);
    BIO_meth_set_ctrl(m, bio_ctrl);
    return m;
  }();
  return method;
}

}  // namespace

TlsTransport::TlsTransport(const TlsContext& context, Transport& lower)
    : channel_(std::make_unique<Channel>(lower)), ssl_(SSL_new(context.get())) {
  if (!ssl_) throw std::runtime_error("cannot start TLS: " + openssl_reasons());
  BIO* bio = BIO_new(channel_method());
  BIO_set_data(bio, channel_.get());
  BIO_set_init(bio, 1);
  SSL_set_bio(ssl_, bio, bio);  // the connection owns the BIO now
}

TlsTransport::~TlsTransport() { SSL_free(ssl_); }

void TlsTransport::fail(int result, const char* what) {
  if (channel_->failure) {
    std::exception_ptr failure = channel_->failure;
    channel_->failure = nullptr;
    ERR_clear_error();
    std::rethrow_exception(failure);
  }
  int error = SSL_get_error(ssl_, result);
  std::string reason = error == SSL_ERROR_SYSCALL || error == SSL_ERROR_ZERO_RETURN ? "the client closed the connection"
                                                                                    : openssl_reasons();
  throw tds::ProtocolError(std::string(what) + ": " + reason);
}

void TlsTransport::handshake(Framing framing) {
  channel_->framing = framing;
  if (framing == Framing::Prelogin) SSL_set_max_proto_version(ssl_, TLS1_2_VERSION);
  int result = SSL_accept(ssl_);
  if (result != 1) fail(result, "TLS handshake failed");
  channel_->flush();
  if (!channel_->unwrap.at_packet_boundary())
    throw tds::ProtocolError("a PRELOGIN packet goes on after the TLS handshake ended");
  channel_->framing = Framing::Raw;
}

std::string TlsTransport::alpn() const {
  const unsigned char* name = nullptr;
  unsigned int length = 0;
  SSL_get0_alpn_selected(ssl_, &name, &length);
  return name ? std::string(reinterpret_cast<const char*>(name), length) : std::string();
}

size_t TlsTransport::read(char* buffer, size_t size) {
  size_t n = 0;
  int result = SSL_read_ex(ssl_, buffer, size, &n);
  if (result == 1) return n;
  int error = SSL_get_error(ssl_, result);
  if (!channel_->failure && (error == SSL_ERROR_ZERO_RETURN || error == SSL_ERROR_SYSCALL)) return 0;
  fail(result, "TLS read failed");
  return 0;
}

void TlsTransport::write(std::string_view bytes) {
  size_t written = 0;
  if (SSL_write_ex(ssl_, bytes.data(), bytes.size(), &written) == 1) return;
  if (channel_->failure) fail(0, "TLS write failed");
  ERR_clear_error();
  throw PeerGone{};
}

}  // namespace standin::server
