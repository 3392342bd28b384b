// jTDS, in its default settings (protocol 7.1, statements with parameters
// prepared by sp_prepare and run by sp_execute), against standin-server.
// Each check prints one line, "ok: what" or "FAIL: what"; the shell side
// counts them.
//
// Usage: java -cp jtds.jar:DIR JtdsClient PORT LOGIN PASSWORD DATABASE write|check
//   write  creates the tables, reads every type back, runs prepared
//          statements, a batch of results and counts, errors, and commits
//          and rolls back rows of Beitrag (1, 2 and 4 committed, 3 rolled
//          back); reads the types once more over protocol 7.0
//   check  after a restart of the server: exactly the committed rows are
//          there, and the typed row reads back as written
import java.math.BigDecimal;
import java.sql.Connection;
import java.sql.Date;
import java.sql.DriverManager;
import java.sql.PreparedStatement;
import java.sql.ResultSet;
import java.sql.SQLException;
import java.sql.Statement;
import java.sql.Timestamp;
import java.sql.Types;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Objects;

public class JtdsClient {
  static int failures = 0;

  static void check(boolean good, String what) {
    System.out.println((good ? "ok: " : "FAIL: ") + what);
    if (!good) failures++;
  }

  static void same(Object expected, Object actual, String what) {
    boolean good = expected instanceof byte[] && actual instanceof byte[]
        ? Arrays.equals((byte[]) expected, (byte[]) actual)
        : Objects.equals(expected, actual);
    check(good, what + (good ? "" : " (expected " + show(expected) + ", got " + show(actual) + ")"));
  }

  static String show(Object o) {
    return o instanceof byte[] ? Arrays.toString((byte[]) o) : String.valueOf(o);
  }

  static final String LONG_TEXT = "Größe ☃ ".repeat(700);  // 5,600 characters: more than nvarchar(4000)
  static final byte[] BYTES = {0, (byte) 0xFF, 0x10, 0x7F};

  public static void main(String[] args) throws Exception {
    String url = "jdbc:jtds:sqlserver://127.0.0.1:" + args[0] + "/" + args[3] + ";user=" + args[1]
        + ";password=" + args[2];
    Class.forName("net.sourceforge.jtds.jdbc.Driver");
    try (Connection c = DriverManager.getConnection(url)) {
      if (args[4].equals("write")) {
        createTables(c);
        typesReadBack(c);
        preparedStatements(c);
        batchOfResultsAndCounts(c);
        errorsCarryTheirNumbers(c);
        transactions(c, url);
        try (Connection old = DriverManager.getConnection(url + ";TDS=7.0")) {
          typedRowRead(old, "over protocol 7.0");
        }
      } else {
        typedRowRead(c, "after the restart");
        committedRowsOnly(c, "after the restart");
      }
    }
    System.exit(failures == 0 ? 0 : 1);
  }

  static void createTables(Connection c) throws SQLException {
    try (Statement s = c.createStatement()) {
      s.execute("CREATE TABLE Typen (id int PRIMARY KEY, b bigint, d decimal(12,3), v varchar(20), n nvarchar(20),"
          + " m nvarchar(max), vb varbinary(10), dt date, ts datetime, f bit)");
      s.execute("CREATE TABLE Beitrag (Nr int PRIMARY KEY, Betrag decimal(10,2))");
      int inserted = s.executeUpdate("INSERT INTO Typen VALUES (1, 9000000000, -123.456, 'Müller', N'Straße ☃',"
          + " N'" + LONG_TEXT + "', 0x00FF107F, '20240229', '20150304 09:05:00.997', 1)");
      same(1, inserted, "a plain INSERT counts its row");
      s.executeUpdate("INSERT INTO Typen (id) VALUES (2)");
    }
  }

  // Row 1 as the INSERT of createTables wrote it.
  static void typedRowRead(Connection c, String when) throws SQLException {
    try (Statement s = c.createStatement(); ResultSet r = s.executeQuery("SELECT * FROM Typen WHERE id = 1")) {
      check(r.next(), "the typed row is there " + when);
      if (r.getRow() == 0) return;
      same(9000000000L, r.getLong("b"), "bigint " + when);
      same(new BigDecimal("-123.456"), r.getBigDecimal("d"), "decimal " + when);
      same("Müller", r.getString("v"), "varchar in the server's code page " + when);
      same("Straße ☃", r.getString("n"), "nvarchar " + when);
      same(LONG_TEXT, r.getString("m"), "nvarchar(max), sent as ntext " + when);
      same(BYTES, r.getBytes("vb"), "varbinary " + when);
      same(Date.valueOf("2024-02-29"), r.getDate("dt"), "date, sent as its text " + when);
      same(Timestamp.valueOf("2015-03-04 09:05:00.997"), r.getTimestamp("ts"), "datetime " + when);
      same(true, r.getBoolean("f"), "bit " + when);
      check(!r.next(), "one row " + when);
    }
  }

  static void typesReadBack(Connection c) throws SQLException {
    typedRowRead(c, "");
    try (Statement s = c.createStatement(); ResultSet r = s.executeQuery("SELECT * FROM Typen WHERE id = 2")) {
      check(r.next(), "the row of NULLs is there");
      boolean allNull = true;
      for (int i = 2; i <= r.getMetaData().getColumnCount(); i++) {
        allNull &= r.getObject(i) == null && r.wasNull();
      }
      check(allNull, "NULL in every type");
      same(Types.INTEGER, r.getMetaData().getColumnType(1), "int described as INTEGER");
      same(Types.DECIMAL, r.getMetaData().getColumnType(3), "decimal described as DECIMAL");
      same(3, r.getMetaData().getScale(3), "decimal's scale");
    }
  }

  static void preparedStatements(Connection c) throws SQLException {
    try (PreparedStatement insert = c.prepareStatement(
             "INSERT INTO Typen (id, b, d, v, n, m, vb, dt, ts, f) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
         PreparedStatement select = c.prepareStatement("SELECT * FROM Typen WHERE id = ? AND (n = ? OR ? IS NULL)")) {
      for (int id = 10; id <= 11; id++) {  // the second run executes the prepared handle again
        insert.setInt(1, id);
        insert.setLong(2, -id * 1000000000L);
        insert.setBigDecimal(3, new BigDecimal("7.5").add(BigDecimal.valueOf(id)));
        insert.setString(4, "Jäger " + id);
        insert.setString(5, "Ω " + id);
        insert.setString(6, LONG_TEXT + id);
        insert.setBytes(7, BYTES);
        insert.setDate(8, Date.valueOf("1999-12-3" + (id - 10)));
        insert.setTimestamp(9, Timestamp.valueOf("2020-01-02 03:04:05.5"));
        insert.setBoolean(10, id == 10);
        same(1, insert.executeUpdate(), "a prepared INSERT counts its row (run " + (id - 9) + ")");
      }
      select.setInt(1, 11);
      select.setString(2, "Ω 11");
      select.setString(3, "x");
      try (ResultSet r = select.executeQuery()) {
        check(r.next(), "a prepared SELECT finds the row by its parameters");
        same(-11000000000L, r.getLong("b"), "bigint parameter");
        same(new BigDecimal("18.500"), r.getBigDecimal("d"), "decimal parameter");
        same("Jäger 11", r.getString("v"), "varchar parameter");
        same(LONG_TEXT + 11, r.getString("m"), "a long text parameter");
        same(BYTES, r.getBytes("vb"), "binary parameter");
        same(Date.valueOf("1999-12-31"), r.getDate("dt"), "date parameter");
        same(Timestamp.valueOf("2020-01-02 03:04:05.5"), r.getTimestamp("ts"), "timestamp parameter");
        same(false, r.getBoolean("f"), "boolean parameter");
        check(!r.next(), "and only that row");
      }
      select.setInt(1, 10);
      select.setString(2, "nicht da");
      select.setNull(3, Types.VARCHAR);
      try (ResultSet r = select.executeQuery()) {
        check(r.next() && r.getInt("id") == 10, "a NULL parameter IS NULL");
      }
      select.setString(3, "");
      try (ResultSet r = select.executeQuery()) {
        check(!r.next(), "an empty text parameter is not NULL");
      }
    }
  }

  static void batchOfResultsAndCounts(Connection c) throws SQLException {
    try (Statement s = c.createStatement()) {
      boolean isResult = s.execute("SELECT COUNT(*) FROM Typen; UPDATE Typen SET f = 0 WHERE id >= 10;"
          + " SELECT id FROM Typen WHERE id >= 10 ORDER BY id; DELETE FROM Typen WHERE id = 11");
      List<String> seen = new ArrayList<>();
      while (true) {
        if (isResult) {
          try (ResultSet r = s.getResultSet()) {
            StringBuilder rows = new StringBuilder("rows");
            while (r.next()) rows.append(' ').append(r.getInt(1));
            seen.add(rows.toString());
          }
        } else {
          int count = s.getUpdateCount();
          if (count == -1) break;
          seen.add("count " + count);
        }
        isResult = s.getMoreResults();
      }
      same("[rows 4, count 2, rows 10 11, count 1]", seen.toString(), "a batch's results and counts in order");
    }
  }

  static void errorsCarryTheirNumbers(Connection c) throws SQLException {
    try (Statement s = c.createStatement()) {
      try {
        s.executeQuery("SELECT * FROM Fehlt");
        check(false, "a missing table fails");
      } catch (SQLException e) {
        same(208, e.getErrorCode(), "a missing table is error 208");
        same("Invalid object name 'Fehlt'.", e.getMessage(), "and says which");
      }
      try {
        s.executeUpdate("INSERT INTO Typen (id) VALUES (1)");
        check(false, "a duplicate key fails");
      } catch (SQLException e) {
        same(2627, e.getErrorCode(), "a duplicate key is error 2627");
        same("23000", e.getSQLState(), "in SQL state 23000");
      }
      try (PreparedStatement p = c.prepareStatement("INSERT INTO Typen (id) VALUES (?)")) {
        p.setInt(1, 2);
        p.executeUpdate();
        check(false, "a duplicate key through a prepared statement fails");
      } catch (SQLException e) {
        same(2627, e.getErrorCode(), "a duplicate key through a prepared statement is error 2627");
      }
      try (ResultSet r = s.executeQuery("SELECT COUNT(*) FROM Typen")) {
        check(r.next() && r.getInt(1) == 3, "the connection goes on after the errors");
      }
    }
  }

  static void insertBeitrag(Connection c, int nr) throws SQLException {
    try (PreparedStatement p = c.prepareStatement("INSERT INTO Beitrag VALUES (?, ?)")) {
      p.setInt(1, nr);
      p.setBigDecimal(2, new BigDecimal(nr + ".25"));
      p.executeUpdate();
    }
  }

  static int trancount(Connection c) throws SQLException {
    try (Statement s = c.createStatement(); ResultSet r = s.executeQuery("SELECT @@TRANCOUNT")) {
      return r.next() ? r.getInt(1) : -1;
    }
  }

  static void transactions(Connection c, String url) throws SQLException {
    c.setAutoCommit(false);
    insertBeitrag(c, 1);
    insertBeitrag(c, 2);
    same(1, trancount(c), "with autocommit off the inserts run in a transaction");
    c.commit();
    insertBeitrag(c, 3);
    c.rollback();
    try (Connection other = DriverManager.getConnection(url); Statement s = other.createStatement();
         ResultSet r = s.executeQuery("SELECT COUNT(*) FROM Beitrag")) {
      check(r.next() && r.getInt(1) == 2, "another session finds the committed rows, the rolled back one gone");
    }
    insertBeitrag(c, 4);
    c.commit();
    c.setAutoCommit(true);
    same(0, trancount(c), "autocommit on again: no transaction");
    committedRowsOnly(c, "");
  }

  static void committedRowsOnly(Connection c, String when) throws SQLException {
    try (Statement s = c.createStatement(); ResultSet r = s.executeQuery("SELECT Nr, Betrag FROM Beitrag ORDER BY Nr")) {
      List<String> rows = new ArrayList<>();
      while (r.next()) rows.add(r.getInt(1) + "=" + r.getBigDecimal(2));
      same("[1=1.25, 2=2.25, 4=4.25]", rows.toString(), "the committed rows and not the rolled back one " + when);
    }
  }
}
