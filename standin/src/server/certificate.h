// The server's own certificate, for when none is given: self-signed, made
// on the first start and kept in the data directory beside the databases,
// so that clients that pin it see the same one after a restart.
//
//   tls-certificate.pem   the certificate (RSA 2048, CN = the host's name,
//                         valid for ten years from its making)
//   tls-key.pem           its private key, readable by the owner only
//
// Both are written atomically (a temporary file, synced, renamed), the key
// first: a start cut short leaves either both or a key without its
// certificate, and then the next start makes both anew.
#pragma once

#include <string>

namespace standin::server {

struct PemPair {
  std::string certificate;
  std::string key;
};

inline constexpr const char* kCertificateFileName = "tls-certificate.pem";
inline constexpr const char* kKeyFileName = "tls-key.pem";

// A new self-signed certificate and key for `host_name`. Throws
// std::runtime_error when OpenSSL cannot make one.
PemPair make_self_signed_certificate(const std::string& host_name);

// The certificate kept in `data_directory`, made there first when it has
// none; `made` tells which happened. Throws std::runtime_error naming the
// file that cannot be read or written.
PemPair kept_certificate(const std::string& data_directory, const std::string& host_name, bool* made);

// This machine's host name, "localhost" when it has none.
std::string host_name();

}  // namespace standin::server
