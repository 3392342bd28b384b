// What the protocol version negotiated at login allows, asked by everything
// that reads or writes the stream after it:
//   7.0  no collations (string types carry none in TYPE_INFO, the login
//        sends no collation change), no request headers;
//   7.1  collations; the large values travel as text, ntext and image,
//        with a text pointer and a timestamp before each value in a row;
//   7.2  ALL_HEADERS before each request; the max types as partially
//        length-prefixed values (PLP), the large old types with them; a
//        column's user type and a message's line number in four bytes, the
//        row count of a DONE in eight (before, two, two and four);
//   7.3  date and time types of their own (before, a date travels as its
//        ISO text, nvarchar(10), as the server sends it to older clients);
//   7.3B the null-bitmap row (NBCROW);
//   7.4  the feature extension of the login.
#pragma once

#include <cstdint>

namespace standin::tds {

// Protocol versions as the login message carries them.
constexpr uint32_t kTds70 = 0x70000000;
constexpr uint32_t kTds71 = 0x71000000;
constexpr uint32_t kTds71Rev1 = 0x71000001;
constexpr uint32_t kTds72 = 0x72090002;
constexpr uint32_t kTds73A = 0x730A0003;
constexpr uint32_t kTds73B = 0x730B0003;
constexpr uint32_t kTds74 = 0x74000004;

struct WireDialect {
  uint32_t version = kTds74;  // as the login message carries it, at most 7.4

  // The dialect of a client that logged in with `login_version`; a version
  // above the newest this server speaks is answered in the newest.
  static constexpr WireDialect of(uint32_t login_version) {
    return WireDialect{login_version < kTds74 ? login_version : kTds74};
  }

  constexpr bool collations() const { return version >= kTds71; }
  constexpr bool all_headers() const { return version >= kTds72; }
  constexpr bool plp() const { return version >= kTds72; }
  constexpr bool long_user_type() const { return version >= kTds72; }
  constexpr bool long_row_count() const { return version >= kTds72; }
  constexpr bool long_line_number() const { return version >= kTds72; }
  constexpr bool date_types() const { return version >= kTds73A; }
  constexpr bool null_bitmap_rows() const { return version >= kTds73B; }
  constexpr bool feature_extension() const { return version >= kTds74; }

  // The version the login acknowledgement names, written as its bytes read
  // in order. SQL Server answers 7.0 and 7.1 in the older form of the field
  // (07 00 00 00, 07 01 00 00); from 7.1 revision 1 on it is the login's
  // own value read big-endian (71 00 00 01, 74 00 00 04).
  constexpr uint32_t acknowledged_version() const {
    if (version < kTds71) return 0x07000000;
    if (version < kTds71Rev1) return 0x07010000;
    return version;
  }
};

}  // namespace standin::tds
