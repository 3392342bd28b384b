#include "server/connection.h"

#include <algorithm>
#include <memory>

#include "server/request_handler.h"
#include "server/tls_transport.h"
#include "server/transport.h"
#include "tds/login7.h"
#include "tds/packet.h"
#include "tds/prelogin.h"
#include "tds/tls_framing.h"
#include "tds/tokens.h"
#include "tds/wire.h"
#include "types/ascii.h"

namespace standin::server {

namespace {

using tds::PacketType;
using tds::ProtocolError;

constexpr int kMsgLoginFailed = 18456;
constexpr int kLoginFailedSeverity = 14;

class Connection {
 public:
  Connection(int fd, Server& server, const Credentials& credentials, const EncryptionPolicy& encryption, const Log& log)
      : plain_(fd), server_(server), credentials_(credentials), encryption_(encryption), log_(log) {}

  void run();

 private:
  std::optional<tds::Message> next() { return tds::MessageReader(*in_).next(); }
  void send(PacketType type, std::string_view body);
  void prelogin(const tds::Message& first);
  void start_tls(tds::Protection protection);
  void start_strict_tls();
  // False when the login was refused and the connection is to end.
  bool login(const tds::Message& message);
  void refuse_login(const Error& error);
  bool credentials_match(const tds::Login7& login) const;
  void serve_requests();
  std::string answer(RequestHandler& handler, const tds::Message& request);
  bool client_cancelled() const;

  PlainTransport plain_;
  std::unique_ptr<TlsTransport> tls_;
  std::unique_ptr<tds::FirstPacketSource> login_source_;  // while only the login is encrypted
  tds::ByteSource* in_ = &plain_;
  Transport* out_ = &plain_;
  bool encrypted_ = false;  // the login travels inside TLS
  Server& server_;
  const Credentials& credentials_;
  const EncryptionPolicy& encryption_;
  const Log& log_;
  size_t packet_size_ = tds::kDefaultPacketSize;
  uint8_t packet_id_ = 1;
  tds::WireDialect dialect_;
  std::unique_ptr<Session> session_;
};

void Connection::send(PacketType type, std::string_view body) {
  out_->write(tds::frame_message(type, body, packet_size_, &packet_id_));
}

void Connection::prelogin(const tds::Message& first) {
  tds::PreLogin hello = tds::parse_prelogin(first.body);
  if (tls_) {
    // Strict: the session is inside TLS already, there is nothing to add.
    send(PacketType::TabularResult, tds::prelogin_response(tds::Encryption::NotSupported));
    return;
  }
  tds::Negotiation agreed =
      tds::negotiate_encryption(hello.encryption, encryption_.context != nullptr, encryption_.required);
  send(PacketType::TabularResult, tds::prelogin_response(agreed.answer));
  switch (agreed.protection) {
    case tds::Protection::None: return;
    case tds::Protection::Refused:
      throw ProtocolError("the client requires encryption, which this server does not offer");
    case tds::Protection::Demanded:
      // The client said it cannot encrypt; it may begin TLS all the same,
      // else its login is refused.
      if (plain_.peek() == static_cast<int>(PacketType::PreLogin)) start_tls(tds::Protection::Everything);
      return;
    case tds::Protection::LoginOnly:
    case tds::Protection::Everything: start_tls(agreed.protection); return;
  }
}

void Connection::start_tls(tds::Protection protection) {
  tls_ = std::make_unique<TlsTransport>(*encryption_.context, plain_);
  tls_->handshake(TlsTransport::Framing::Prelogin);
  encrypted_ = true;
  if (protection == tds::Protection::Everything) {
    in_ = out_ = tls_.get();
    return;
  }
  login_source_ = std::make_unique<tds::FirstPacketSource>(*tls_, plain_);
  in_ = login_source_.get();
}

void Connection::start_strict_tls() {
  tls_ = std::make_unique<TlsTransport>(*encryption_.context, plain_);
  tls_->handshake(TlsTransport::Framing::Raw);
  encrypted_ = true;
  in_ = out_ = tls_.get();
}

bool Connection::credentials_match(const tds::Login7& login) const {
  if (!iequals(login.user_name, credentials_.login)) return false;
  return !credentials_.password || *credentials_.password == login.password;
}

void Connection::refuse_login(const Error& error) {
  tds::TokenWriter out(dialect_);
  out.message(error);
  out.done(tds::kTokenDone, tds::kDoneError);
  send(PacketType::TabularResult, out.bytes());
}

bool Connection::login(const tds::Message& message) {
  if (message.type != PacketType::Login7) throw ProtocolError("expected a login message");
  tds::Login7 login = tds::parse_login7(message.body);
  if (login.tds_version < tds::kTds70) {
    refuse_login(Error{kMsgLoginFailed, kLoginFailedSeverity, 1, 1,
                       "This server speaks protocol version 7.0 or later (TDSVER=7.4)."});
    return false;
  }
  dialect_ = tds::WireDialect::of(login.tds_version);
  if (encryption_.required && !encrypted_) {
    log_("refused the login of '" + login.user_name +
         "': the client does not encrypt, and this server requires encryption");
    refuse_login(Error{kMsgLoginFailed, kLoginFailedSeverity, 1, 1,
                       "Login failed for user '" + login.user_name +
                           "'. The server requires encryption, and the client does not encrypt the connection."});
    return false;
  }
  if (login.integrated_security || !credentials_match(login)) {
    refuse_login(
        Error{kMsgLoginFailed, kLoginFailedSeverity, 1, 1, "Login failed for user '" + login.user_name + "'."});
    return false;
  }
  std::string database = login.database.empty() ? "master" : login.database;
  Error error;
  session_ = server_.connect(database, &error);
  if (!session_) {
    refuse_login(error);
    return false;
  }
  if (login.packet_size != 0)
    packet_size_ = std::clamp<size_t>(login.packet_size, tds::kMinPacketSize, tds::kMaxPacketSize);
  tds::TokenWriter out(dialect_);
  out.env_change(tds::EnvChange::Database, database, "master");
  out.info(5701, "Changed database context to '" + database + "'.");
  // A 7.0 client learns the code page of varchar values from the character
  // set's name, later ones from the collation.
  if (dialect_.collations())
    out.collation_change();
  else
    out.env_change(tds::EnvChange::CharacterSet, "iso_1", "");
  out.env_change(tds::EnvChange::Language, "us_english", "");
  out.info(5703, "Changed language setting to us_english.");
  out.login_ack();
  if (login.wants_feature_ack) out.feature_ext_ack();
  out.env_change(tds::EnvChange::PacketSize, std::to_string(packet_size_), std::to_string(tds::kDefaultPacketSize));
  out.done(tds::kTokenDone, tds::kDoneFinal);
  send(PacketType::TabularResult, out.bytes());
  return true;
}

// While a request runs the client sends nothing but an attention (or goes
// away): input waiting on the socket, in the clear or as a TLS record,
// cancels the request. The attention itself is read, and answered, once
// the request's answer is out.
bool Connection::client_cancelled() const { return plain_.input_waiting(); }

void Connection::serve_requests() {
  RequestHandler handler(*session_, dialect_, [this] { return client_cancelled(); });
  while (auto message = next()) {
    if (message->type == PacketType::Attention) {
      // The request it cancelled has ended and been answered, or had
      // ended before it came: only the acknowledgement is left.
      tds::TokenWriter out(dialect_);
      out.done(tds::kTokenDone, tds::kDoneAttention);
      send(PacketType::TabularResult, out.bytes());
      continue;
    }
    send(PacketType::TabularResult, answer(handler, *message));
  }
}

std::string Connection::answer(RequestHandler& handler, const tds::Message& request) {
  uint64_t descriptor = tds::request_transaction_descriptor(request.body, dialect_);
  if (auto refusal = handler.refuse_stale_descriptor(descriptor)) return *std::move(refusal);
  switch (request.type) {
    case PacketType::SqlBatch: return handler.batch(tds::parse_sql_batch(request.body, dialect_));
    case PacketType::Rpc: return handler.rpc(tds::parse_rpc(request.body, dialect_));
    case PacketType::TransactionManager:
      return handler.transaction(tds::parse_transaction_request(request.body, dialect_));
    default: throw ProtocolError("unexpected message of type " + std::to_string(static_cast<int>(request.type)));
  }
}

void Connection::run() {
  if (encryption_.context && plain_.peek() == tds::kTlsHandshakeRecord) start_strict_tls();
  auto first = next();
  if (!first) return;
  if (first->type == PacketType::PreLogin) {
    prelogin(*first);
    first = next();
    if (!first) return;
  }
  if (login_source_) {
    // The login was the one encrypted message: TLS ends, the clear begins.
    in_ = &plain_;
    out_ = &plain_;
    login_source_.reset();
    tls_.reset();
  }
  if (!login(*first)) return;
  serve_requests();
}

}  // namespace

void serve_connection(int socket_fd, Server& server, const Credentials& credentials, const Log& log,
                      const EncryptionPolicy& encryption) {
  Connection connection(socket_fd, server, credentials, encryption, log);
  try {
    connection.run();
  } catch (const ProtocolError& e) {
    log(std::string("connection ended: ") + e.what());
  } catch (const PeerGone&) {
    log("connection ended: the client stopped reading");
  } catch (const std::exception& e) {
    log(std::string("connection ended: ") + e.what());
  }
}

}  // namespace standin::server
