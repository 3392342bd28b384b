// What clients read on connect to learn which server they talk to, and the
// SET statements their connect batches send. References: "@@VERSION",
// "SERVERPROPERTY (Transact-SQL)", "@@SPID", "@@MAX_PRECISION", "SET
// TRANSACTION ISOLATION LEVEL", "SET LOCK_TIMEOUT" and "SET
// DEADLOCK_PRIORITY" (learn.microsoft.com/sql/t-sql).
#include <cstdlib>

#include "engine_fixture.h"

namespace standin::test {
namespace {

TEST(ServerIdentity, VersionTextAndPropertiesTellOneVersionAndNameTheStandIn) {
  Engine e;
  std::string version = e.scalar("SELECT @@VERSION");
  EXPECT_TRUE(version.starts_with("standin (SQL Server 2019 stand-in) - 15.0.2000.5 (X64)")) << version;
  EXPECT_EQ(e.scalar("SELECT SERVERPROPERTY('ProductVersion')"), "15.0.2000.5");
  EXPECT_EQ(e.scalar("SELECT SERVERPROPERTY('productmajorversion')"), "15");
  EXPECT_EQ(e.scalar("SELECT SERVERPROPERTY('ProductLevel')"), "RTM");
  EXPECT_EQ(e.scalar("SELECT SERVERPROPERTY('EngineEdition') + 0"), "3");
  EXPECT_EQ(e.scalar("SELECT SERVERPROPERTY('Collation')"), "Latin1_General_CI_AS");
  EXPECT_EQ(e.scalar("SELECT SERVERPROPERTY('NoSuchProperty')"), "NULL");
  EXPECT_EQ(e.scalar("SELECT SERVERPROPERTY(NULL)"), "NULL");
  // @@MICROSOFTVERSION: major version in the top byte, build in the low word.
  long microsoft = std::strtol(e.scalar("SELECT @@MICROSOFTVERSION").c_str(), nullptr, 10);
  EXPECT_EQ(microsoft >> 24, 15);
  EXPECT_EQ(microsoft & 0xFFFF, 2000);
  EXPECT_EQ(e.scalar("SELECT @@MAX_PRECISION"), "38");
  EXPECT_EQ(e.scalar("SELECT @@SERVERNAME"), e.scalar("SELECT SERVERPROPERTY('ServerName')"));
}

TEST(ServerIdentity, UnknownNamesAreRefusedAsSqlServerRefusesThem) {
  Engine e;
  EXPECT_EQ(e.error("SELECT @@NO_SUCH_THING"), 137);
  EXPECT_EQ(e.error("SELECT SERVERPROPERTIES('Edition')"), 195);
}

// User sessions count from 51; an ended session's number is handed out again.
TEST(ServerIdentity, EachOpenSessionHasItsOwnSpid) {
  Engine e;
  std::string first = e.scalar("SELECT @@SPID");
  auto second = e.server().connect("T");
  BatchResult r = second->execute("SELECT @@SPID");
  ASSERT_TRUE(r.ok());
  std::string second_spid = r.result_sets[0].rows[0][0].to_display();
  EXPECT_NE(first, second_spid);
  EXPECT_GE(std::atoi(first.c_str()), 51);
  EXPECT_GE(std::atoi(second_spid.c_str()), 51);
  second.reset();
  auto third = e.server().connect("T");
  EXPECT_EQ(third->execute("SELECT @@SPID").result_sets[0].rows[0][0].to_display(), second_spid);
}

TEST(ConnectSettings, TheSetStatementsOfClientConnectBatchesRun) {
  Engine e;
  e.ok(
      "set textsize 2147483647\nset quoted_identifier on\nset arithabort off\nset numeric_roundabort off\n"
      "set ansi_warnings on\nset ansi_padding on\nset ansi_nulls on\nset concat_null_yields_null on\n"
      "set cursor_close_on_commit off\nset implicit_transactions off\nset language us_english\n"
      "set dateformat mdy\nset datefirst 7\nset transaction isolation level read committed");
  for (const char* level : {"READ UNCOMMITTED", "READ COMMITTED", "REPEATABLE READ", "SNAPSHOT", "SERIALIZABLE"})
    e.ok(std::string("SET TRANSACTION ISOLATION LEVEL ") + level);
  e.ok("SET LOCK_TIMEOUT -1 SET LOCK_TIMEOUT 1800 SET DEADLOCK_PRIORITY LOW SET DEADLOCK_PRIORITY -5");
  EXPECT_EQ(e.error("SET TRANSACTION ISOLATION LEVEL READ SOMETIMES"), 102);
  EXPECT_EQ(e.error("SET TRANSACTION LEVEL READ COMMITTED"), 102);
  EXPECT_EQ(e.error("SET LOCK_TIMEOUT - LOW"), 102);
}

}  // namespace
}  // namespace standin::test
