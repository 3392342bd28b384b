#include "server/certificate.h"

#include <fcntl.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace standin::server {

namespace {

constexpr long kTenYearsInSeconds = 10L * 365 * 24 * 60 * 60;

struct KeyFree {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct X509Free {
  void operator()(X509* x) const { X509_free(x); }
};
struct BioFree {
  void operator()(BIO* b) const { BIO_free(b); }
};

[[noreturn]] void openssl_failed(const char* what) {
  char reason[256] = "no reason given";
  if (unsigned long code = ERR_get_error()) ERR_error_string_n(code, reason, sizeof reason);
  ERR_clear_error();
  throw std::runtime_error(std::string("cannot make the TLS certificate (") + what + "): " + reason);
}

void check(int result, const char* what) {
  if (result != 1) openssl_failed(what);
}

void add_extension(X509* certificate, int nid, const std::string& value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
  if (!extension) openssl_failed("extension");
  int added = X509_add_ext(certificate, extension, -1);
  X509_EXTENSION_free(extension);
  check(added, "extension");
}

// A random positive serial number of 64 bits.
void set_serial(X509* certificate) {
  unsigned char bytes[8];
  check(RAND_bytes(bytes, sizeof bytes), "serial number");
  bytes[0] &= 0x7F;
  BIGNUM* number = BN_bin2bn(bytes, sizeof bytes, nullptr);
  if (!number || !BN_to_ASN1_INTEGER(number, X509_get_serialNumber(certificate))) {
    BN_free(number);
    openssl_failed("serial number");
  }
  BN_free(number);
}

template <typename Write>
std::string pem_text(Write write) {
  std::unique_ptr<BIO, BioFree> out(BIO_new(BIO_s_mem()));
  if (!out || write(out.get()) != 1) openssl_failed("PEM");
  char* data = nullptr;
  long size = BIO_get_mem_data(out.get(), &data);
  return std::string(data, static_cast<size_t>(size));
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  if (!file || !(text << file.rdbuf())) throw std::runtime_error("cannot read " + path.string());
  return text.str();
}

// Writes `text` to `path` with `mode` through a synced temporary file and a
// rename, then syncs the directory.
void write_atomically(const std::filesystem::path& path, const std::string& text, mode_t mode) {
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  auto failed = [&](const char* step) {
    std::string reason = std::strerror(errno);
    ::unlink(temporary.c_str());
    throw std::runtime_error(std::string("cannot ") + step + " " + path.string() + ": " + reason);
  };
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) failed("create");
  bool written = ::fchmod(fd, mode) == 0 &&
                 ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
  ::close(fd);
  if (!written) failed("write");
  if (::rename(temporary.c_str(), path.c_str()) != 0) failed("rename into");
  int directory = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory >= 0) {
    ::fsync(directory);
    ::close(directory);
  }
}

}  // namespace

PemPair make_self_signed_certificate(const std::string& host_name) {
  std::unique_ptr<EVP_PKEY, KeyFree> key(EVP_RSA_gen(2048));
  if (!key) openssl_failed("RSA key");
  std::unique_ptr<X509, X509Free> certificate(X509_new());
  if (!certificate) openssl_failed("certificate");
  X509* c = certificate.get();
  check(X509_set_version(c, 2), "version");
  set_serial(c);
  if (!X509_gmtime_adj(X509_getm_notBefore(c), 0) || !X509_gmtime_adj(X509_getm_notAfter(c), kTenYearsInSeconds))
    openssl_failed("validity");
  X509_NAME* name = X509_get_subject_name(c);
  check(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(host_name.c_str()),
                                   -1, -1, 0),
        "name");
  check(X509_set_issuer_name(c, name), "issuer");
  check(X509_set_pubkey(c, key.get()), "public key");
  add_extension(c, NID_basic_constraints, "critical,CA:FALSE");
  add_extension(c, NID_key_usage, "critical,digitalSignature,keyEncipherment");
  add_extension(c, NID_ext_key_usage, "serverAuth");
  add_extension(c, NID_subject_alt_name, "DNS:" + host_name);
  if (X509_sign(c, key.get(), EVP_sha256()) == 0) openssl_failed("signature");
  PemPair pem;
  pem.certificate = pem_text([&](BIO* out) { return PEM_write_bio_X509(out, c); });
  pem.key = pem_text(
      [&](BIO* out) { return PEM_write_bio_PrivateKey(out, key.get(), nullptr, nullptr, 0, nullptr, nullptr); });
  return pem;
}

PemPair kept_certificate(const std::string& data_directory, const std::string& host_name, bool* made) {
  std::filesystem::path directory(data_directory);
  std::filesystem::path certificate_path = directory / kCertificateFileName;
  std::filesystem::path key_path = directory / kKeyFileName;
  if (std::filesystem::exists(certificate_path) && std::filesystem::exists(key_path)) {
    *made = false;
    return {read_file(certificate_path), read_file(key_path)};
  }
  PemPair pem = make_self_signed_certificate(host_name);
  write_atomically(key_path, pem.key, 0600);
  write_atomically(certificate_path, pem.certificate, 0644);
  *made = true;
  return pem;
}

std::string host_name() {
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "localhost";
  return name;
}

}  // namespace standin::server
