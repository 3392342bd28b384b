// The stream as clients of protocol 7.0 and 7.1 read and write it: their
// login message, the acknowledged version, column metadata without
// collations (7.0), text, ntext and image values behind text pointers,
// dates as text, the narrower fields of DONE, ERROR and COLMETADATA, and
// parameters without collations or request headers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tds/data_types.h"
#include "tds/login7.h"
#include "tds/requests.h"
#include "tds/tokens.h"
#include "tds/wire.h"
#include "tds_test_client.h"

namespace standin::tds {
namespace {

using testing::utf16;

const WireDialect k70 = WireDialect::of(kTds70);
const WireDialect k71 = WireDialect::of(kTds71Rev1);

std::string bytes(std::initializer_list<int> list) {
  std::string s;
  for (int b : list) s += static_cast<char>(b);
  return s;
}

TEST(TdsDownLevel, TheLoginOfA71ClientHasTheShorterFixedPart) {
  std::string message = testing::login7_message("Kassenwart", "gëheim!", "club1", kTds71Rev1);
  ASSERT_EQ(static_cast<uint8_t>(message[36]), 86);  // the host name right after 86 bytes
  Login7 login = parse_login7(message);
  EXPECT_EQ(login.tds_version, kTds71Rev1);
  EXPECT_EQ(login.user_name, "Kassenwart");
  EXPECT_EQ(login.password, "gëheim!");
  EXPECT_EQ(login.database, "club1");
  EXPECT_FALSE(login.wants_feature_ack);
  // A 7.4 login must have its 94 bytes: the same message claiming 7.4 is
  // shorter than that once the names are cut off.
  std::string claims_74 = message.substr(0, 90);
  claims_74[0] = 90;
  claims_74[4] = 0x04;
  claims_74[7] = 0x74;
  EXPECT_THROW(parse_login7(claims_74), ProtocolError);
}

TEST(TdsDownLevel, TheLoginAcknowledgementNamesTheVersionInTheFormOfItsClients) {
  struct Case {
    uint32_t login;
    std::string acknowledged;
  };
  const Case cases[] = {
      {kTds70, bytes({0x07, 0x00, 0x00, 0x00})},     {kTds71, bytes({0x07, 0x01, 0x00, 0x00})},
      {kTds71Rev1, bytes({0x71, 0x00, 0x00, 0x01})}, {kTds72, bytes({0x72, 0x09, 0x00, 0x02})},
      {kTds74, bytes({0x74, 0x00, 0x00, 0x04})},     {0x75000000, bytes({0x74, 0x00, 0x00, 0x04})},
  };
  for (const auto& c : cases) {
    TokenWriter t(WireDialect::of(c.login));
    t.login_ack();
    EXPECT_EQ(t.bytes().substr(4, 4), c.acknowledged) << std::hex << c.login;
  }
}

TEST(TdsDownLevel, A70ColumnHasNoCollationAndATwoByteUserType) {
  TokenWriter t(k70);
  t.columns({ColumnInfo{"v", TypeInfo::varchar(20), true}, ColumnInfo{"t", TypeInfo::varchar(TypeInfo::kMax), false}});
  std::string expected = bytes({0x81, 0x02, 0x00,              // two columns
                                0x00, 0x00, 0x09, 0x00,        // user type, nullable
                                0xA7, 0x14, 0x00,              // varchar(20), no collation
                                0x01, 'v',  0x00,              // name
                                0x00, 0x00, 0x08, 0x00,        // user type, not nullable
                                0x23, 0xFF, 0xFF, 0xFF, 0x7F,  // text
                                0x00, 0x00,                    // no table name
                                0x01, 't',  0x00});
  EXPECT_EQ(t.bytes(), expected);
}

TEST(TdsDownLevel, A71MaxColumnIsTextNtextOrImageAndItsValuesFollowATextPointer) {
  std::vector<ColumnInfo> columns = {ColumnInfo{"m", TypeInfo::nvarchar(TypeInfo::kMax), true},
                                     ColumnInfo{"b", TypeInfo{Type::VarBinary, TypeInfo::kMax}, true},
                                     ColumnInfo{"i", TypeInfo::of(Type::Int), true}};
  TokenWriter meta(k71);
  meta.columns(columns);
  std::string ntext = bytes({0x00, 0x00, 0x09, 0x00, 0x63, 0xFE, 0xFF, 0xFF, 0x7F}) + std::string(kCollation) +
                      bytes({0x00, 0x00, 0x01, 'm', 0x00});
  std::string image = bytes({0x00, 0x00, 0x09, 0x00, 0x22, 0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x00, 0x01, 'b', 0x00});
  EXPECT_EQ(meta.bytes().substr(3, ntext.size()), ntext);
  EXPECT_EQ(meta.bytes().substr(3 + ntext.size(), image.size()), image);

  // A NULL among the values: still a ROW, which 7.1 clients know, and a
  // NULL large value is a text pointer of length 0.
  TokenWriter row(k71);
  row.row(columns, {Value::string("ab", TypeInfo::nvarchar(TypeInfo::kMax)), Value::null(), Value::integer(7)});
  const std::string& r = row.bytes();
  ASSERT_EQ(static_cast<uint8_t>(r[0]), kTokenRow);
  ASSERT_EQ(static_cast<uint8_t>(r[1]), 16);  // text pointer, then 8 bytes of timestamp
  EXPECT_EQ(r.substr(2 + 16 + 8), bytes({0x04, 0x00, 0x00, 0x00, 'a', 0x00, 'b', 0x00,  // the value
                                         0x00,                                          // NULL image
                                         0x04, 0x07, 0x00, 0x00, 0x00}));
}

TEST(TdsDownLevel, ADateBefore73IsItsIsoText) {
  const Value date = Value::datetime(DateTime::from_civil(2024, 2, 29), Type::Date);
  for (WireDialect dialect : {k70, k71, WireDialect::of(kTds72)}) {
    WireWriter out;
    write_type_info(out, date.type(), dialect);
    write_value(out, date.type(), date, dialect);
    WireReader in(out.bytes());
    Value back = read_typed_value(in, dialect);
    EXPECT_EQ(back.type().type, Type::NVarChar);
    EXPECT_EQ(back.string_value(), "2024-02-29");
  }
}

TEST(TdsDownLevel, DoneErrorAndRowTokensUseTheNarrowerFieldsBefore72) {
  TokenWriter done(k71);
  done.done(kTokenDone, kDoneCount, 5, kCommandUpdate);
  EXPECT_EQ(done.bytes(), testing::done_token(kTokenDone, kDoneCount, kCommandUpdate, 5, false));

  TokenWriter error(k71);
  error.message(Error{208, 16, 1, 3, "x"});
  EXPECT_EQ(error.bytes().substr(error.bytes().size() - 2), bytes({0x03, 0x00}));  // a two-byte line number
  WireReader length(std::string_view(error.bytes()).substr(1, 2));
  EXPECT_EQ(length.u16(), error.bytes().size() - 3);

  // 7.3A has no null-bitmap row yet; 7.3B does.
  std::vector<ColumnInfo> columns(2, ColumnInfo{"c", TypeInfo::of(Type::Int), true});
  TokenWriter before(WireDialect::of(kTds73A));
  before.row(columns, {Value::null(), Value::null()});
  EXPECT_EQ(static_cast<uint8_t>(before.bytes()[0]), kTokenRow);
  TokenWriter after(WireDialect::of(kTds73B));
  after.row(columns, {Value::null(), Value::null()});
  EXPECT_EQ(static_cast<uint8_t>(after.bytes()[0]), kTokenNbcRow);
}

TEST(TdsDownLevel, ParametersOfOlderClientsDecode) {
  // 7.0: nvarchar(2) without a collation
  const std::string nvarchar_bytes = bytes({0xE7, 0x04, 0x00, 0x02, 0x00, 'a', 0x00});
  WireReader nvarchar(nvarchar_bytes);
  Value n = read_typed_value(nvarchar, k70);
  EXPECT_EQ(n.string_value(), "a");
  EXPECT_TRUE(nvarchar.at_end());

  // 7.1: text, ntext and image, each a four-byte maximum and a four-byte
  // length; the string ones with a collation
  std::string text =
      bytes({0x23, 0xFF, 0xFF, 0xFF, 0x7F}) + std::string(kCollation) + bytes({3, 0, 0, 0, 'a', 'b', 'c'});
  WireReader text_in(text);
  Value t = read_typed_value(text_in, k71);
  EXPECT_EQ(t.string_value(), "abc");
  EXPECT_EQ(t.type().type, Type::VarChar);
  EXPECT_EQ(t.type().length, TypeInfo::kMax);
  std::string ntext =
      bytes({0x63, 0xFE, 0xFF, 0xFF, 0x7F}) + std::string(kCollation) + bytes({2, 0, 0, 0}) + utf16("ß");
  WireReader ntext_in(ntext);
  EXPECT_EQ(read_typed_value(ntext_in, k71).string_value(), "ß");
  const std::string image = bytes({0x22, 0xFF, 0xFF, 0xFF, 0x7F, 2, 0, 0, 0, 0x00, 0xFF});
  WireReader image_in(image);
  EXPECT_EQ(read_typed_value(image_in, k71).string_value(), std::string("\0\xFF", 2));
  const std::string null_image_bytes = bytes({0x22, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF});
  WireReader null_image(null_image_bytes);
  EXPECT_TRUE(read_typed_value(null_image, k71).is_null());
}

// An RPC of a 7.1 client: no ALL_HEADERS, the procedure by number, an
// ntext statement.
TEST(TdsDownLevel, AnRpcWithoutHeadersIsRead) {
  WireWriter w;
  w.u16(0xFFFF);
  w.u16(10);  // sp_executesql
  w.u16(0);
  w.b_varchar("");
  w.u8(0);
  std::string statement = utf16("SELECT 1");
  w.raw(bytes({0x63, 0xFE, 0xFF, 0xFF, 0x7F}));
  w.raw(kCollation);
  w.u32(static_cast<uint32_t>(statement.size()));
  w.raw(statement);
  auto calls = parse_rpc(w.bytes(), k71);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(procedure_of(calls[0]), ProcId::ExecuteSql);
  ASSERT_EQ(calls[0].parameters.size(), 1u);
  EXPECT_EQ(calls[0].parameters[0].value.string_value(), "SELECT 1");
  // A batch whose text happens to read as a header length stays text.
  std::string odd = std::string("\x04\x00\x00\x00", 4) + utf16("ab");
  EXPECT_EQ(parse_sql_batch(odd, k71), std::string("\x04\0ab", 4));
  EXPECT_EQ(parse_sql_batch(odd, WireDialect::of(kTds72)), "ab");
}

}  // namespace
}  // namespace standin::tds
