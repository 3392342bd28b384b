// The server with a certificate, talked to by the tests' TLS client in each
// form a driver uses: the prelogin answer to every wish, the login alone
// encrypted, the whole session encrypted, TLS first with ALPN, and a server
// that requires encryption. What the client put on the socket is searched
// for the password, in UTF-16 and in the login's obfuscated form.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "server/certificate.h"
#include "server/listener.h"
#include "server/tls_transport.h"
#include "tds/login7.h"
#include "tds/prelogin.h"
#include "tds/tokens.h"
#include "tds_test_client.h"
#include "tds_tls_client.h"

namespace standin::server {
namespace {

using tds::Encryption;
using tds::PacketType;
using tds::testing::final_done;
using tds::testing::mentions;
using tds::testing::TlsTestClient;
using tds::testing::utf16;

constexpr const char* kPassword = "Kassenbuch-1921";

// One certificate for every test: making an RSA key takes a while.
const TlsContext& test_context() {
  static std::unique_ptr<TlsContext> context = [] {
    PemPair pem = make_self_signed_certificate("localhost");
    return TlsContext::from_pem(pem.certificate, pem.key);
  }();
  return *context;
}

// Whether the bytes on the wire hold the password in either form a login
// could carry it.
bool password_on_wire(const std::string& wire) {
  std::string text = utf16(kPassword);
  return wire.find(text) != std::string::npos || wire.find(tds::obfuscate_password(text)) != std::string::npos;
}

class TdsTls : public ::testing::Test {
 protected:
  void start(bool required) {
    engine_ = Server::in_memory();
    credentials_.password = kPassword;
    policy_ = EncryptionPolicy{&test_context(), required};
    listener_ = std::make_unique<Listener>("127.0.0.1", 0);
    serving_ = std::thread([this] {
      listener_->serve(
          *engine_, credentials_, [this](std::string_view line) { log_ += std::string(line) + "\n"; }, policy_);
    });
  }
  void SetUp() override { start(false); }
  void TearDown() override {
    listener_->stop();
    serving_.join();
  }
  // Restarts the server with encryption required.
  void require_encryption() {
    TearDown();
    start(true);
  }
  uint16_t port() const { return listener_->port(); }

  std::unique_ptr<Server> engine_;
  Credentials credentials_;
  EncryptionPolicy policy_;
  std::unique_ptr<Listener> listener_;
  std::thread serving_;
  std::string log_;  // written by connection threads, read after the join only
};

TEST_F(TdsTls, AClientThatAsksEncryptsTheWholeSession) {
  for (uint8_t wish : {1, 3}) {  // on, required
    TlsTestClient client(port());
    EXPECT_EQ(client.prelogin(wish), Encryption::On);
    std::string answer = client.login("sa", kPassword);
    EXPECT_NE(answer.find(static_cast<char>(tds::kTokenLoginAck)), std::string::npos) << int(wish);
    EXPECT_TRUE(mentions(client.batch("SELECT N'vertraulich' AS x"), "vertraulich"));
    EXPECT_FALSE(password_on_wire(client.sent())) << int(wish);
    EXPECT_EQ(client.sent().find(utf16("vertraulich")), std::string::npos) << "the batch crossed in the clear";
  }
}

TEST_F(TdsTls, AClientWithoutPreferenceEncryptsTheLoginAndTheRestIsClear) {
  TlsTestClient client(port());
  EXPECT_EQ(client.prelogin(0), Encryption::Off);
  std::string answer = client.login("sa", kPassword);  // the answer arrives in the clear
  EXPECT_EQ(final_done(answer).status, tds::kDoneFinal);
  EXPECT_TRUE(mentions(client.batch("SELECT N'offen' AS x"), "offen"));
  EXPECT_FALSE(password_on_wire(client.sent()));
  EXPECT_NE(client.sent().find(utf16("offen")), std::string::npos) << "the batch after the login is clear";
}

TEST_F(TdsTls, AClientThatCannotEncryptIsServedInTheClear) {
  TlsTestClient client(port());
  EXPECT_EQ(client.prelogin(2), Encryption::NotSupported);
  EXPECT_EQ(final_done(client.login("sa", kPassword)).status, tds::kDoneFinal);
  EXPECT_TRUE(password_on_wire(client.sent())) << "the capture must see a login in the clear";
}

TEST_F(TdsTls, TlsFirstChoosesTheProtocolsAlpnAndCarriesTheWholeSession) {
  TlsTestClient client(port());
  ASSERT_TRUE(client.strict_handshake(kAlpnTds80));
  EXPECT_EQ(client.alpn(), kAlpnTds80);
  std::string prelogin = client.request(PacketType::PreLogin, tds::testing::TestClient::prelogin_request(0));
  EXPECT_EQ(tds::parse_prelogin(prelogin).encryption, Encryption::NotSupported) << "no second TLS inside";
  EXPECT_EQ(final_done(client.login("sa", kPassword)).status, tds::kDoneFinal);
  EXPECT_TRUE(mentions(client.batch("SELECT N'streng' AS x"), "streng"));
  EXPECT_FALSE(password_on_wire(client.sent()));

  TlsTestClient without_alpn(port());
  ASSERT_TRUE(without_alpn.strict_handshake(""));
  EXPECT_EQ(without_alpn.alpn(), "");
  EXPECT_EQ(final_done(without_alpn.login("sa", kPassword)).status, tds::kDoneFinal);
}

TEST_F(TdsTls, ARequiredServerEncryptsEveryClientThatCanAndRefusesTheOthersNamingWhy) {
  require_encryption();
  {
    TlsTestClient client(port());
    EXPECT_EQ(client.prelogin(0), Encryption::Required);  // no preference: everything encrypted
    EXPECT_EQ(final_done(client.login("sa", kPassword)).status, tds::kDoneFinal);
    EXPECT_TRUE(mentions(client.batch("SELECT N'ganz' AS x"), "ganz"));
    EXPECT_EQ(client.sent().find(utf16("ganz")), std::string::npos);
  }
  {
    TlsTestClient client(port());
    EXPECT_EQ(client.prelogin(2), Encryption::Required);
    std::string refused = client.login("sa", kPassword);  // in the clear, as it said
    EXPECT_TRUE(mentions(refused, "The server requires encryption, and the client does not encrypt the connection."));
    EXPECT_EQ(final_done(refused).status, tds::kDoneError);
    EXPECT_EQ(client.batch("SELECT 1"), "") << "the connection ends with the refusal";
  }
  {
    // A client that skips the prelogin altogether.
    tds::testing::TestClient client(port());
    std::string refused = client.request(PacketType::Login7, tds::testing::login7_message("sa", kPassword, "master"));
    EXPECT_TRUE(mentions(refused, "The server requires encryption"));
  }
  TearDown();
  EXPECT_NE(log_.find("refused the login of 'sa': the client does not encrypt, and this server requires encryption"),
            std::string::npos)
      << log_;
  start(false);
}

TEST_F(TdsTls, ABrokenHandshakeEndsItsConnectionOnly) {
  {
    tds::testing::TestClient client(port());
    client.request(PacketType::PreLogin, tds::testing::TestClient::prelogin_request(1));
    // Not a TLS record inside the PRELOGIN packet.
    EXPECT_EQ(client.request(PacketType::PreLogin, std::string(40, 'x')), "");
  }
  {
    tds::testing::TestClient client(port());
    client.request(PacketType::PreLogin, tds::testing::TestClient::prelogin_request(1));
    // A login where the handshake should be.
    EXPECT_EQ(client.request(PacketType::Login7, tds::testing::login7_message("sa", kPassword, "master")), "");
  }
  {
    tds::testing::TestClient client(port());
    client.send_raw(std::string("\x16\x03\x01\x00\x05hello", 10));  // a TLS record that is no handshake
    EXPECT_EQ(client.receive(), "");
  }
  TlsTestClient client(port());
  EXPECT_EQ(client.prelogin(1), Encryption::On);
  EXPECT_EQ(final_done(client.login("sa", kPassword)).status, tds::kDoneFinal);
  TearDown();
  EXPECT_NE(log_.find("TLS handshake failed"), std::string::npos) << log_;
  EXPECT_NE(log_.find("a packet of type 16 inside the TLS handshake"), std::string::npos) << log_;
  start(false);
}

}  // namespace
}  // namespace standin::server
