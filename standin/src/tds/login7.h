// The login message: the client's protocol version and packet size, and the
// names it logs in with (user, password, initial database, application).
// Each name lies somewhere in the variable part of the message, found by an
// offset and a length in characters from the fixed part; each is checked to
// lie inside the message. The password travels obfuscated, not encrypted:
// every byte had its nibbles swapped and was XORed with 0xA5.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tds/dialect.h"

namespace standin::tds {

struct Login7 {
  uint32_t tds_version = 0;
  uint32_t packet_size = 0;
  bool integrated_security = false;  // the client wants SSPI, which is not offered
  bool wants_feature_ack = false;    // a 7.4 client sent a feature extension block
  std::string host_name;
  std::string user_name;
  std::string password;
  std::string app_name;
  std::string server_name;
  std::string library_name;
  std::string language;
  std::string database;
};

// The fixed part is 94 bytes from 7.2 on and 86 before (no change-password
// name, no long SSPI length). Throws ProtocolError on a message shorter
// than its fixed part, a declared
// length that disagrees with the message, or a name outside the message.
Login7 parse_login7(std::string_view body);

// The client's obfuscation of a password, and its reverse (on UTF-16LE
// bytes).
std::string obfuscate_password(std::string_view utf16le);
std::string clarify_password(std::string_view wire);

}  // namespace standin::tds
