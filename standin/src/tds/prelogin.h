// The prelogin exchange that opens every connection: the client lists its
// version and what it wants of encryption, the server answers with its own,
// and the two values decide what the session encrypts (see
// negotiate_encryption).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace standin::tds {

enum class Encryption : uint8_t {
  Off = 0,  // encrypt the login only, if the server can
  On = 1,   // encrypt everything
  NotSupported = 2,
  Required = 3,
};

struct PreLogin {
  Encryption encryption = Encryption::Off;
  bool mars = false;
};

// Reads a client's prelogin message body. Throws ProtocolError on an
// option table that points outside the message.
PreLogin parse_prelogin(std::string_view body);

// What a session encrypts once the prelogin exchange is over.
enum class Protection : uint8_t {
  None,        // nothing: neither side encrypts
  LoginOnly,   // the first packet of the login message, the rest in the clear
  Everything,  // the whole session
  Refused,     // the client wants encryption the server cannot give: it is refused
  // The server requires encryption of a client that said it cannot encrypt:
  // the session goes on only if the client begins TLS all the same.
  Demanded,
};

struct Negotiation {
  Encryption answer = Encryption::NotSupported;  // the server's prelogin value
  Protection protection = Protection::None;
};

// The server's answer to the client's `wish`, as SQL Server answers it.
// `server_can` says whether the server has a certificate; `required`
// whether it refuses clients in the clear. A server that can encrypt
// encrypts the login of a client that has no preference (Off) and the whole
// session of one that asks (On, Required); it encrypts everything of any
// client that can encrypt when it is required, and answers Required then.
Negotiation negotiate_encryption(Encryption wish, bool server_can, bool required);

// The server's prelogin answer: its version, the encryption value `answer`,
// no MARS.
std::string prelogin_response(Encryption answer = Encryption::NotSupported);

}  // namespace standin::tds
