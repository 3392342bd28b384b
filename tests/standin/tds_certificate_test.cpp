// The server's own certificate kept in the data directory, and the options
// that name another one or require encryption.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "server/certificate.h"
#include "server/server_options.h"
#include "server/tls_transport.h"

namespace standin::server {
namespace {

class KeptCertificate : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("standin-cert-" + std::to_string(::getpid()) + "-" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(KeptCertificate, IsMadeOnceWithAPrivateKeyAndServedAgainOnTheNextStart) {
  bool made = false;
  PemPair first = kept_certificate(dir_.string(), "vereinsheim", &made);
  EXPECT_TRUE(made);
  struct stat key_status {};
  ASSERT_EQ(::stat((dir_ / kKeyFileName).c_str(), &key_status), 0);
  EXPECT_EQ(key_status.st_mode & 0777, 0600u);
  auto context = TlsContext::from_pem(first.certificate, first.key);
  EXPECT_EQ(context->fingerprint().size(), 32u * 3 - 1);  // 32 hex pairs joined by ':'

  PemPair again = kept_certificate(dir_.string(), "vereinsheim", &made);
  EXPECT_FALSE(made);
  EXPECT_EQ(again.certificate, first.certificate);
  EXPECT_EQ(TlsContext::from_pem(again.certificate, again.key)->fingerprint(), context->fingerprint());
  for (const auto& entry : std::filesystem::directory_iterator(dir_))
    EXPECT_EQ(entry.path().extension(), ".pem") << "a temporary file was left: " << entry.path();
}

TEST_F(KeptCertificate, AKeyWithoutItsCertificateIsMadeAnew) {
  bool made = false;
  PemPair first = kept_certificate(dir_.string(), "vereinsheim", &made);
  std::filesystem::remove(dir_ / kCertificateFileName);  // a first start cut short
  PemPair second = kept_certificate(dir_.string(), "vereinsheim", &made);
  EXPECT_TRUE(made);
  EXPECT_NE(second.key, first.key);
  EXPECT_NO_THROW(TlsContext::from_pem(second.certificate, second.key));
}

TEST(TlsContextFromPem, AKeyThatIsNotTheCertificatesOrNoPemIsRefused) {
  PemPair one = make_self_signed_certificate("eins");
  PemPair two = make_self_signed_certificate("zwei");
  EXPECT_THROW(TlsContext::from_pem(one.certificate, two.key), std::runtime_error);
  EXPECT_THROW(TlsContext::from_pem("kein Zertifikat", one.key), std::runtime_error);
  EXPECT_THROW(TlsContext::from_pem(one.certificate, ""), std::runtime_error);
  EXPECT_THROW(TlsContext::from_files("/nonexistent/cert.pem", "/nonexistent/key.pem"), std::runtime_error);
}

TEST(ServerOptionsTls, CertificateAndKeyGoTogetherAndEncryptionCanBeRequired) {
  std::string problem;
  auto options = parse_server_options(
      {"--data", "d", "--tls-cert", "c.pem", "--tls-key", "k.pem", "--require-encryption"}, &problem);
  ASSERT_TRUE(options) << problem;
  EXPECT_EQ(options->tls_certificate_file, "c.pem");
  EXPECT_EQ(options->tls_key_file, "k.pem");
  EXPECT_TRUE(options->require_encryption);
  EXPECT_FALSE(parse_server_options({"--data", "d"}, &problem)->require_encryption);

  EXPECT_FALSE(parse_server_options({"--data", "d", "--tls-cert", "c.pem"}, &problem));
  EXPECT_EQ(problem, "--tls-cert and --tls-key go together");
  EXPECT_FALSE(parse_server_options({"--data", "d", "--tls-key", "k.pem"}, &problem));
}

}  // namespace
}  // namespace standin::server
