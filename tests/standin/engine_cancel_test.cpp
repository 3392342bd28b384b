// A client's cancel (the attention of the wire protocol): SQL Server stops
// the running statement at once, undoes it, runs nothing after it, and
// leaves an open transaction open ("Cancel a query", MS-TDS 2.2.1.7
// "Attention"; "SET XACT_ABORT" for what a cancel does not roll back).
#include "engine_fixture.h"

namespace standin::test {
namespace {

class Cancel : public ::testing::Test {
 protected:
  void SetUp() override {
    e.ok("CREATE TABLE d (n int NOT NULL) INSERT INTO d VALUES (0),(1),(2),(3),(4),(5),(6),(7),(8),(9)");
    e.ok("CREATE TABLE t (n int NOT NULL)");
  }
  // A cancel check that says yes on its `n`th call.
  Session::CancelCheck yes_on_call(int n) {
    return [this, n] { return ++calls == n; };
  }
  Engine e;
  int calls = 0;
};

TEST_F(Cancel, BeforeAStatementStopsTheCommandTextThere) {
  BatchResult r = e.session().execute("INSERT INTO t VALUES (1) INSERT INTO t VALUES (2) INSERT INTO t VALUES (3)", {},
                                      yes_on_call(2));
  EXPECT_TRUE(r.cancelled);
  EXPECT_TRUE(r.ok());  // a cancel is not an error
  EXPECT_EQ(e.rows("SELECT n FROM t"), (Rows{{"1"}}));
}

// Ten thousand rows from a cross join: the check is asked while the rows
// are built, and the rows inserted so far are undone.
TEST_F(Cancel, InsideAStatementUndoesItAndKeepsTheTransactionOpen) {
  e.ok("BEGIN TRAN INSERT INTO t VALUES (-1)");
  BatchResult r = e.session().execute(
      "INSERT INTO t SELECT a.n * 1000 + b.n * 100 + c.n * 10 + x.n FROM d a, d b, d c, d x "
      "INSERT INTO t VALUES (-2)",
      {}, yes_on_call(3));  // 4,096 rows into the statement
  EXPECT_TRUE(r.cancelled);
  EXPECT_EQ(e.scalar("SELECT @@TRANCOUNT"), "1");
  EXPECT_EQ(e.rows("SELECT n FROM t"), (Rows{{"-1"}}));
  e.ok("ROLLBACK");
  EXPECT_EQ(e.scalar("SELECT COUNT(*) FROM t"), "0");
}

TEST_F(Cancel, ACheckThatNeverSaysYesChangesNothing) {
  BatchResult r = e.session().execute("INSERT INTO t SELECT a.n FROM d a, d b, d c, d x", {}, yes_on_call(-1));
  EXPECT_FALSE(r.cancelled);
  EXPECT_GE(calls, 3);  // before the statement and while its rows were built
  EXPECT_EQ(e.scalar("SELECT COUNT(*) FROM t"), "10000");
}

}  // namespace
}  // namespace standin::test
