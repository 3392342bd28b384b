// Every message the engine raises, each provoked by one statement: the
// number and the text that clients show, grouped by what raises them. A
// last test reads the engine's sources and fails when a message number
// appears there that no case here provokes.
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <span>
#include <sstream>
#include <string>

#include "engine_fixture.h"

namespace standin::test {
namespace {

// The tables the cases refer to: P (keyed, two rows), C (an identity key,
// references P), U (a unique column, no rows) and I2 (an identity column).
constexpr const char* kSchema =
    "CREATE TABLE P (id int NOT NULL, name varchar(10) NOT NULL, CONSTRAINT PK_P PRIMARY KEY (id)) CREATE TABLE C (id "
    "int IDENTITY(1,1) PRIMARY KEY, p int, CONSTRAINT FK_C_P FOREIGN KEY (p) REFERENCES P (id)) CREATE TABLE U (a int, "
    "b int, CONSTRAINT UQ_U UNIQUE (a)) CREATE TABLE I2 (id int IDENTITY(1,1), x int) INSERT INTO P VALUES (1, 'x') "
    "INSERT INTO P VALUES (2, 'y') INSERT INTO C (p) VALUES (1)";

struct Refusal {
  const char* setup;  // run after the schema; must succeed
  const char* statement;
  int number;
  const char* text;
};

void expect_refusals(std::span<const Refusal> cases) {
  for (const Refusal& c : cases) {
    Engine e;
    e.ok(kSchema);
    if (*c.setup) e.ok(c.setup);
    BatchResult r = e.run(c.statement);
    if (r.ok()) {
      ADD_FAILURE() << "succeeded: " << c.statement;
      continue;
    }
    EXPECT_EQ(r.errors[0].number, c.number) << c.statement;
    EXPECT_EQ(r.errors[0].message, c.text) << c.statement;
  }
}

constexpr Refusal kSyntax[] = {
    {"", "SELECT * FROM", 102, "Incorrect syntax near 'FROM'."},
    {"", "SELECT 'abc", 105, "Unclosed quotation mark after the character string 'abc'."},
    {"", "SELECT * FROM P WHERE", 102, "Incorrect syntax near 'WHERE'."},
    {"", "CREATE TABLE X (a int) WHERE", 156, "Incorrect syntax near the keyword 'WHERE'."},
    {"", "SELECT 1 CREATE FUNCTION G() RETURNS TABLE AS RETURN SELECT 1 AS x", 111,
     "'CREATE FUNCTION' must be the first statement in a query batch."},
    {"", "SELECT 123456789012345678901234567890123456789012", 1007,
     "The number '123456789012345678901234567890123456789012' is out of the range for numeric representation (maximum "
     "precision 38)."},
    {"", "SELECT * FROM P JOIN C", 102, "Incorrect syntax near 'C'."},
};

constexpr Refusal kNames[] = {
    {"", "SELECT nope FROM P", 207, "Invalid column name 'nope'."},
    {"", "SELECT * FROM Nowhere", 208, "Invalid object name 'Nowhere'."},
    {"", "SELECT id FROM P, C", 209, "Ambiguous column name 'id'."},
    {"", "SELECT x.id FROM P", 4104, "The multi-part identifier \"x.id\" could not be bound."},
    {"", "SELECT @v", 137, "Must declare the scalar variable \"@v\"."},
    {"", "SELECT NOFUNC(1)", 195, "'NOFUNC' is not a recognized built-in function name."},
    {"", "SELECT LEN()", 174, "The LEN function requires 1 argument(s)."},
    {"", "SELECT * FROM nodb.dbo.P", 2702, "Database 'nodb' does not exist."},
    {"", "USE nodb", 911, "Database 'nodb' does not exist. Make sure that the name is entered correctly."},
    {"", "SELECT *", 263, "Must specify table to select from."},
    {"", "SELECT * FROM (SELECT 1) d", 8155, "No column name was specified for column 1 of 'd'."},
    {"CREATE FUNCTION F(@a int) RETURNS TABLE AS RETURN SELECT @a AS a", "SELECT * FROM F()", 313,
     "An insufficient number of arguments were supplied for the procedure or function F."},
    {"CREATE FUNCTION F(@a int) RETURNS TABLE AS RETURN SELECT @a AS a", "SELECT * FROM F(1, 2)", 8144,
     "Procedure or function F has too many arguments specified."},
    {"", "CREATE TABLE other.X (a int)", 2760,
     "The specified schema name \"other\" either does not exist or you do not have permission to use it."},
};

constexpr Refusal kQueries[] = {
    {"", "SELECT id FROM P WHERE id IN (SELECT id, name FROM P)", 116,
     "Only one expression can be specified in the select list when the subquery is not introduced with EXISTS."},
    {"", "SELECT (SELECT id FROM P)", 512,
     "Subquery returned more than 1 value. This is not permitted when the subquery follows =, !=, <, <= , >, >= or "
     "when the subquery is used as an expression."},
    {"", "SELECT id FROM P WHERE COUNT(*) > 1", 147,
     "An aggregate may not appear in the WHERE clause unless it is in a subquery contained in a HAVING clause or a "
     "select list, and the column being aggregated is an outer reference."},
    {"", "SELECT id FROM P ORDER BY 5", 108,
     "The ORDER BY position number 5 is out of range of the number of items in the select list."},
    {"", "SELECT id FROM P UNION SELECT id FROM C ORDER BY name", 104,
     "ORDER BY items must appear in the select list if the statement contains a UNION, INTERSECT or EXCEPT operator."},
    {"", "SELECT id FROM P UNION SELECT id, p FROM C", 205,
     "All queries combined using a UNION, INTERSECT or EXCEPT operator must have an equal number of expressions in "
     "their target lists."},
    {"", "DECLARE @n int = -1 SELECT TOP (@n) id FROM P", 1060,
     "The number of rows provided for a TOP or FETCH clauses row count parameter must be an integer."},
    {"", "SELECT COALESCE(NULL, NULL)", 4127,
     "At least one of the arguments to COALESCE must be an expression that is not the NULL constant."},
    {"", "SELECT SUM(name) FROM P", 8117, "Operand data type varchar is invalid for sum operator."},
    {"CREATE TABLE L (t text)", "SELECT * FROM L WHERE t <> ''", 402,
     "The data types text and varchar are incompatible in the not equal to operator."},
    {"CREATE TABLE L (t text)", "SELECT t FROM L ORDER BY t", 306,
     "The text, ntext, and image data types cannot be compared or sorted, except when using IS NULL or LIKE "
     "operator."},
    {"CREATE TABLE L (t text)", "SELECT DISTINCT t FROM L", 421,
     "The text data type cannot be selected as DISTINCT because it is not comparable."},
};

constexpr Refusal kTypes[] = {
    {"", "SELECT CAST('abc' AS int)", 245,
     "Conversion failed when converting the varchar value 'abc' to data type int."},
    {"", "SELECT CAST('notadate' AS datetime)", 241,
     "Conversion failed when converting date and/or time from character string."},
    {"", "SELECT CAST('2100-01-01' AS smalldatetime)", 242,
     "The conversion of a varchar data type to a smalldatetime data type resulted in an out-of-range value."},
    {"", "SELECT 1 / 0", 8134, "Divide by zero error encountered."},
    {"", "SELECT CAST(300 AS tinyint)", 8115, "Arithmetic overflow error converting expression to data type tinyint."},
    {"", "SELECT CAST('abc' AS decimal(5, 2))", 8114, "Error converting data type varchar to numeric."},
    {"", "SELECT 1 WHERE 1 = CAST('2000-01-01' AS date)", 206, "Operand type clash: int is incompatible with date"},
    {"", "SELECT CAST('2000-01-01' AS date) + 1", 206, "Operand type clash: date is incompatible with int"},
    {"", "SELECT CAST(CAST('2000-01-01' AS date) AS int)", 529,
     "Explicit conversion from data type date to int is not allowed."},
    {"", "DECLARE @b varbinary(4) = 'ab'", 257,
     "Implicit conversion from data type varchar to varbinary is not allowed. Use the CONVERT function to run this "
     "query."},
    {"", "DECLARE @b varbinary(4) = CAST(1.5 AS float)", 529,
     "Explicit conversion from data type float to varbinary is not allowed."},
    {"", "INSERT INTO P VALUES (3, 'abcdefghijklmnop')", 8152, "String or binary data would be truncated."},
    {"", "SELECT CAST(1 AS nosuchtype)", 243, "Type nosuchtype is not a defined system type."},
    {"", "CREATE TABLE X (a nosuchtype)", 2715, "Column, parameter, or variable #1: Cannot find data type nosuchtype."},
    {"", "SELECT CAST('a' AS varchar(9000))", 131,
     "The size (9000) given to the type 'varchar' exceeds the maximum allowed for any data type (8000)."},
    {"", "SELECT CAST('a' AS varchar(0))", 1001, "Length or precision 0 is invalid."},
    {"", "SELECT CAST(1 AS decimal(5, 6))", 192, "The scale must be less than or equal to the precision."},
    {"", "CREATE TABLE X (a decimal(40, 2))", 2750,
     "Column or parameter #1: Specified column precision 40 is greater than the maximum precision of 38."},
    {"", "SELECT CAST(1 AS int(4))", 291, "CAST or CONVERT: invalid attributes specified for type 'int'"},
    {"", "CREATE TABLE X (a int(4))", 2716,
     "Column, parameter, or variable #1: Cannot specify a column width on data type int."},
    {"", "SELECT DATEADD(foo, 1, GETDATE())", 155, "'foo' is not a recognized dateadd option."},
    {"", "SELECT DATEADD(year, 9000, CAST('2000-01-01' AS datetime))", 517,
     "Adding a value to a 'datetime' column caused an overflow."},
    {"", "SELECT DATEADD(hour, 1, CAST('2000-01-01' AS date))", 9810,
     "The datepart hour is not supported by date function dateadd for data type date."},
    {"", "SELECT DATEDIFF(millisecond, '1900-01-01', '2100-01-01')", 535,
     "The datediff function resulted in an overflow. The number of dateparts separating two date/time instances is too "
     "large. Try to use datediff with a less precise datepart."},
    {"", "SELECT SUBSTRING('abc', 1, -1)", 536, "Invalid length parameter passed to the substring function."},
    {"", "SELECT ABS(CAST('2000-01-01' AS date))", 8116,
     "Argument data type date is invalid for argument 1 of abs function."},
    {"", "SELECT FLOOR(CAST(0x01 AS varbinary(1)))", 8116,
     "Argument data type varbinary is invalid for argument 1 of floor function."},
    {"", "SELECT ABS('a')", 8114, "Error converting data type varchar to float."},
    {"", "SELECT CONVERT(varchar, GETDATE(), 999)", 281,
     "999 is not a valid style number when converting from datetime to a character string."},
    {"", "SELECT CAST('99999999999' AS int)", 248,
     "The conversion of the varchar value '99999999999' overflowed an int column."},
    {"", "SELECT CAST('abc' AS money)", 235,
     "Cannot convert a char value to money. The char value has incorrect syntax."},
    {"", "SELECT CAST('abc' AS uniqueidentifier)", 8169,
     "Conversion failed when converting from a character string to uniqueidentifier."},
    {"", "SELECT CAST(1 AS bigint) + 'a'", 245,
     "Conversion failed when converting the varchar value 'a' to data type bigint."},
    {"", "SELECT -CAST('a' AS varchar(1))", 8117, "Operand data type varchar is invalid for minus operator."},
    {"", "SELECT CAST('a' AS text) + CAST(1 AS int)", 402,
     "The data types text and int are incompatible in the add operator."},
};

constexpr Refusal kDefinitions[] = {
    {"", "CREATE TABLE P (a int)", 2714, "There is already an object named 'P' in the database."},
    {"", "CREATE TABLE X (a int, a int)", 2705,
     "Column names in each table must be unique. Column name 'a' in table 'X' is specified more than once."},
    {"", "CREATE TABLE X (a int IDENTITY, b int IDENTITY)", 2744,
     "Multiple identity columns specified for table 'X'. Only one identity column per table is allowed."},
    {"", "CREATE TABLE X (a varchar(5) IDENTITY)", 2749,
     "Identity column 'a' must be of data type int, bigint, smallint, tinyint, or decimal or numeric with a scale of "
     "0, and constrained to be nonnullable."},
    {"CREATE TABLE X (a int CONSTRAINT DF_X_a DEFAULT 0)", "ALTER TABLE X ADD DEFAULT 1 FOR a", 1781,
     "Column already has a DEFAULT bound to it."},
    {"", "CREATE TABLE X (a int CHECK (b > 0), b int)", 8141,
     "Column CHECK constraint for column 'a' references another column, table 'X'."},
    {"", "ALTER TABLE U ADD CHECK (a IN (SELECT id FROM P))", 1046,
     "Subqueries are not allowed in this context. Only scalar expressions are allowed."},
    {"", "ALTER TABLE P ADD CONSTRAINT PK2 PRIMARY KEY (name)", 1779,
     "Table 'P' already has a primary key defined on it."},
    {"", "ALTER TABLE P ADD CONSTRAINT UQ_P UNIQUE CLUSTERED (name)", 1902,
     "Cannot create more than one clustered index on table 'dbo.P'. Drop the existing clustered index 'PK_P' before "
     "creating another."},
    {"", "ALTER TABLE U ADD CONSTRAINT UQ_U2 UNIQUE (nope)", 1911,
     "Column name 'nope' does not exist in the target table or view."},
    {"", "ALTER TABLE U ADD CONSTRAINT PK_U PRIMARY KEY (b)", 8111,
     "Cannot define PRIMARY KEY constraint on nullable column in table 'U'."},
    {"INSERT INTO U VALUES (1, 1) INSERT INTO U VALUES (2, 1)", "ALTER TABLE U ADD CONSTRAINT UQ_B UNIQUE (b)", 1505,
     "The CREATE UNIQUE INDEX statement terminated because a duplicate key was found for the object name 'dbo.U' and "
     "the index name 'UQ_B'. The duplicate key value is (1)."},
    {"", "ALTER TABLE U ADD CONSTRAINT FK_U FOREIGN KEY (a) REFERENCES Nowhere (id)", 1767,
     "Foreign key 'FK_U' references invalid table 'Nowhere'."},
    {"", "ALTER TABLE U ADD CONSTRAINT FK_U FOREIGN KEY (nope) REFERENCES P (id)", 1769,
     "Foreign key 'FK_U' references invalid column 'nope' in referencing table 'U'."},
    {"", "ALTER TABLE U ADD CONSTRAINT FK_U FOREIGN KEY (a) REFERENCES P (nope)", 1770,
     "Foreign key 'FK_U' references invalid column 'nope' in referenced table 'P'."},
    {"", "ALTER TABLE U ADD CONSTRAINT FK_U FOREIGN KEY (a, b) REFERENCES P (id)", 8139,
     "Number of referencing columns in foreign key differs from number of referenced columns, table 'U'."},
    {"", "ALTER TABLE U ADD CONSTRAINT FK_U FOREIGN KEY (a) REFERENCES P (name)", 1776,
     "There are no primary or candidate keys in the referenced table 'dbo.P' that match the referencing column list in "
     "the foreign key 'FK_U'."},
    {"INSERT INTO U VALUES (9, 9)", "ALTER TABLE U ADD CONSTRAINT FK_U FOREIGN KEY (a) REFERENCES P (id)", 547,
     "The ALTER TABLE statement conflicted with the FOREIGN KEY constraint \"FK_U\". The conflict occurred in database "
     "\"T\", table \"dbo.P\", column 'id'."},
    {"", "ALTER TABLE U ADD CONSTRAINT DF_U DEFAULT 1 FOR nope", 1752,
     "Column 'nope' in table 'U' is invalid for creating a default constraint."},
    {"", "ALTER TABLE P ADD z int NOT NULL", 4901,
     "ALTER TABLE only allows columns to be added that can contain nulls, or have a DEFAULT definition specified, or "
     "the column being added is an identity or timestamp column, or alternatively if none of the previous conditions "
     "are satisfied the table must be empty to allow addition of this column. Column 'z' cannot be added to non-empty "
     "table 'P' because it does not satisfy these conditions."},
    {"", "ALTER TABLE Nowhere ADD z int", 4902,
     "Cannot find the object \"Nowhere\" because it does not exist or you do not have permissions."},
    {"", "ALTER TABLE I2 ADD z int IDENTITY", 2744,
     "Multiple identity columns specified for table 'I2'. Only one identity column per table is allowed."},
    {"", "ALTER TABLE P ADD name int", 2705,
     "Column names in each table must be unique. Column name 'name' in table 'P' is specified more than once."},
    {"", "ALTER TABLE P ALTER COLUMN nope int", 4924,
     "ALTER TABLE ALTER COLUMN failed because column 'nope' does not exist in table 'P'."},
    {"", "ALTER TABLE P ALTER COLUMN id bigint", 5074, "The object 'PK_P' is dependent on column 'id'."},
    {"", "ALTER TABLE P DROP COLUMN nope", 4924,
     "ALTER TABLE DROP COLUMN failed because column 'nope' does not exist in table 'P'."},
    {"", "ALTER TABLE P DROP COLUMN id", 5074, "The object 'PK_P' is dependent on column 'id'."},
    {"CREATE TABLE One (a int)", "ALTER TABLE One DROP COLUMN a", 4923,
     "ALTER TABLE DROP COLUMN failed because 'a' is the only data column in table 'One'. A table must have at least "
     "one data column."},
    {"", "ALTER TABLE P DROP CONSTRAINT PK_P", 3725,
     "The constraint 'PK_P' is being referenced by table 'C', foreign key constraint 'FK_C_P'."},
    {"", "ALTER TABLE P DROP CONSTRAINT nope", 3728, "'nope' is not a constraint."},
    {"", "ALTER TABLE C NOCHECK CONSTRAINT nope", 4917, "Constraint 'nope' does not exist."},
    {"", "ALTER TABLE P NOCHECK CONSTRAINT PK_P", 11415,
     "Object 'PK_P' cannot be disabled or enabled. This action applies only to foreign key and check constraints."},
    {"INSERT INTO U VALUES (1, NULL)", "ALTER TABLE U ALTER COLUMN b int NOT NULL", 515,
     "Cannot insert the value NULL into column 'b', table 'T.dbo.U'; column does not allow nulls. UPDATE fails."},
    {"", "CREATE INDEX IX ON Nowhere (a)", 1088,
     "Cannot find the object \"Nowhere\" because it does not exist or you do not have permissions."},
    {"CREATE INDEX IX_U ON U (a)", "CREATE INDEX IX_U ON U (b)", 1913,
     "The operation failed because an index or statistics with name 'IX_U' already exists on table 'dbo.U'."},
    {"", "CREATE INDEX IX_U ON U (nope)", 1911, "Column name 'nope' does not exist in the target table or view."},
    {"", "CREATE CLUSTERED INDEX IX_P ON P (name)", 1902,
     "Cannot create more than one clustered index on table 'dbo.P'. Drop the existing clustered index 'PK_P' before "
     "creating another."},
    {"", "DROP INDEX U.nope", 3703,
     "Cannot drop the index 'U.nope', because it does not exist or you do not have permission."},
    {"", "DROP TABLE Nowhere", 3701,
     "Cannot drop the table 'Nowhere', because it does not exist or you do not have permission."},
    {"", "DROP FUNCTION Nowhere", 3701,
     "Cannot drop the function 'Nowhere', because it does not exist or you do not have permission."},
    {"", "DROP TABLE P", 3726, "Could not drop object 'dbo.P' because it is referenced by a FOREIGN KEY constraint."},
    {"", "GRANT SELECT ON Nowhere TO public", 15151,
     "Cannot find the object 'Nowhere', because it does not exist or you do not have permission."},
    {"", "GRANT EXECUTE ON P TO public", 4606, "Granted or revoked privilege EXECUTE is not compatible with object."},
    {"", "GRANT SELECT ON P TO Somebody", 15151,
     "Cannot find the user 'Somebody', because it does not exist or you do not have permission."},
    {"", "CREATE DATABASE T", 1801, "Database 'T' already exists. Choose a different database name."},
    {"", "DROP DATABASE T", 3702, "Cannot drop database \"T\" because it is currently in use."},
    {"", "DROP DATABASE Nowhere", 3701,
     "Cannot drop the database 'Nowhere', because it does not exist or you do not have permission."},
};

constexpr Refusal kSession[] = {
    {"", "SET DATEFORMAT xyz", 2741, "SET DATEFORMAT date order 'xyz' is invalid."},
    {"", "SET IDENTITY_INSERT P ON", 8106,
     "Table 'P' does not have the identity property. Cannot perform SET operation."},
    {"", "SET IDENTITY_INSERT Nowhere ON", 1088,
     "Cannot find the object \"Nowhere\" because it does not exist or you do not have permissions."},
    {"SET IDENTITY_INSERT C ON", "SET IDENTITY_INSERT I2 ON", 8107,
     "IDENTITY_INSERT is already ON for table 'T.dbo.C'. Cannot perform SET operation for table 'I2'."},
    {"", "COMMIT", 3902, "The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION."},
    {"", "ROLLBACK", 3903, "The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION."},
    {"", "SAVE TRANSACTION s", 628, "Cannot issue SAVE TRANSACTION when there is no active transaction."},
    {"BEGIN TRAN t SAVE TRAN s", "ROLLBACK TRAN S", 6401,
     "Cannot roll back S. No transaction or savepoint of that name was found."},
    {"BEGIN TRANSACTION", "CREATE DATABASE X", 226,
     "CREATE DATABASE statement not allowed within multi-statement transaction."},
};

constexpr Refusal kChanges[] = {
    {"", "INSERT INTO C (id, p) VALUES (5, 1)", 544,
     "Cannot insert explicit value for identity column in table 'C' when IDENTITY_INSERT is set to OFF."},
    {"SET IDENTITY_INSERT C ON", "INSERT INTO C (p) VALUES (1)", 545,
     "Explicit value must be specified for identity column in table 'C' either when IDENTITY_INSERT is set to ON or "
     "when a replication user is inserting into a NOT FOR REPLICATION identity column."},
    {"SET IDENTITY_INSERT C ON", "INSERT INTO C VALUES (5, 1)", 8101,
     "An explicit value for the identity column in table 'C' can only be specified when a column list is used and "
     "IDENTITY_INSERT is ON."},
    {"", "INSERT INTO P (id, name) VALUES (1)", 109,
     "There are more columns in the INSERT statement than values specified in the VALUES clause. The number of values "
     "in the VALUES clause must match the number of columns specified in the INSERT statement."},
    {"", "INSERT INTO P (id, name) VALUES (1, 'a', 2)", 110,
     "There are fewer columns in the INSERT statement than values specified in the VALUES clause. The number of values "
     "in the VALUES clause must match the number of columns specified in the INSERT statement."},
    {"", "INSERT INTO P (id, name) SELECT 1", 120,
     "The select list for the INSERT statement contains fewer items than the insert list. The number of SELECT values "
     "must match the number of INSERT columns."},
    {"", "INSERT INTO P (id, name) SELECT 1, 'a', 2", 121,
     "The select list for the INSERT statement contains more items than the insert list. The number of SELECT values "
     "must match the number of INSERT columns."},
    {"", "INSERT INTO P VALUES (1)", 213, "Column name or number of supplied values does not match table definition."},
    {"", "INSERT INTO P SELECT 1", 213, "Column name or number of supplied values does not match table definition."},
    {"", "INSERT INTO P (nope) VALUES (1)", 207, "Invalid column name 'nope'."},
    {"", "INSERT INTO P (id) VALUES (5)", 515,
     "Cannot insert the value NULL into column 'name', table 'T.dbo.P'; column does not allow nulls. INSERT fails."},
    {"", "UPDATE P SET name = NULL", 515,
     "Cannot insert the value NULL into column 'name', table 'T.dbo.P'; column does not allow nulls. UPDATE fails."},
    {"", "UPDATE C SET id = 5", 8102, "Cannot update identity column 'id'."},
    {"", "UPDATE P SET nope = 1", 207, "Invalid column name 'nope'."},
    {"", "UPDATE d SET x = 1 FROM (SELECT 1 AS x) d", 4421, "Derived table is not updatable."},
    {"", "DELETE d FROM (SELECT 1 AS x) d", 4421, "Derived table is not updatable."},
    {"", "UPDATE Nowhere SET x = 1", 208, "Invalid object name 'Nowhere'."},
    {"", "DELETE FROM Nowhere", 208, "Invalid object name 'Nowhere'."},
    {"", "TRUNCATE TABLE P", 4712,
     "Cannot truncate table 'P' because it is being referenced by a FOREIGN KEY constraint."},
    {"", "INSERT INTO P VALUES (1, 'dup')", 2627,
     "Violation of PRIMARY KEY constraint 'PK_P'. Cannot insert duplicate key in object 'dbo.P'. The duplicate key "
     "value is (1)."},
    {"CREATE UNIQUE INDEX UX ON U (b) INSERT INTO U VALUES (1, 1)", "INSERT INTO U VALUES (2, 1)", 2601,
     "Cannot insert duplicate key row in object 'dbo.U' with unique index 'UX'. The duplicate key value is (1)."},
    {"", "INSERT INTO C (p) VALUES (99)", 547,
     "The INSERT statement conflicted with the FOREIGN KEY constraint \"FK_C_P\". The conflict occurred in database "
     "\"T\", table \"dbo.P\", column 'id'."},
    {"", "DELETE FROM P WHERE id = 1", 547,
     "The DELETE statement conflicted with the REFERENCE constraint \"FK_C_P\". The conflict occurred in database "
     "\"T\", table \"dbo.C\", column 'p'."},
    {"", "UPDATE P SET id = 7 WHERE id = 1", 547,
     "The UPDATE statement conflicted with the REFERENCE constraint \"FK_C_P\". The conflict occurred in database "
     "\"T\", table \"dbo.C\", column 'p'."},
    {"", "INSERT INTO I2 (x) VALUES (1) DBCC CHECKIDENT", 102, "Incorrect syntax near 'DBCC'."},
    {"CREATE TABLE T8 (id tinyint IDENTITY(255,1), x int) INSERT INTO T8 (x) VALUES (1)",
     "INSERT INTO T8 (x) VALUES (2)", 8115, "Arithmetic overflow error converting IDENTITY to data type tinyint."},
};

constexpr Refusal kViews[] = {
    {"", "DROP VIEW P", 3705, "Cannot use DROP VIEW with 'P' because 'P' is a table. Use DROP TABLE."},
    {"", "CREATE VIEW W AS SELECT id + 1 FROM P", 4511,
     "Create View or Function failed because no column name was specified for column 1."},
    {"", "CREATE VIEW W AS SELECT id, name AS id FROM P", 4506,
     "Column names in each view or function must be unique. Column name 'id' in view or function 'W' is specified "
     "more than once."},
};

TEST(EngineMessages, Syntax) { expect_refusals(kSyntax); }

TEST(EngineMessages, Names) { expect_refusals(kNames); }

TEST(EngineMessages, Queries) { expect_refusals(kQueries); }

TEST(EngineMessages, Types) { expect_refusals(kTypes); }

TEST(EngineMessages, Definitions) { expect_refusals(kDefinitions); }

TEST(EngineMessages, Session) { expect_refusals(kSession); }

TEST(EngineMessages, Changes) { expect_refusals(kChanges); }

TEST(EngineMessages, Views) { expect_refusals(kViews); }

// Numbers raised where no single statement reaches them from one session:
// they have tests of their own or come from the network server.
const std::set<int> kProvokedElsewhere = {
    191,    // nesting too deep: EngineBatch.TooDeeplyNestedTextIsRefusedNotACrash
    1222,   // a lock held by another session: the transaction tests
    50000,  // a write refused inside another session's transaction: the transaction tests
    40000,  // the network server's own refusals
    701,    // a statement past the memory limit: EngineQueryMemory, with a small limit
    8120,   // a guard in evaluation: the binder refuses a misplaced aggregate first (147)
};

// The message numbers the engine's sources raise: the first number
// argument of throw_error, fail, make_error, could_not_create, throw_pair
// and fail_message in exec/, types/ and parser/.
std::set<int> raised_numbers() {
  const char* root = std::getenv("SQLUPDATE_SOURCE_DIR");
  std::set<int> numbers;
  if (!root) return numbers;
  const std::string calls[] = {"throw_error(",      "fail(err, ",    "fail(c.err, ", "make_error(",
                               "could_not_create(", "fail_message(", "throw_pair("};
  for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(root) + "/standin/src")) {
    std::string dir = entry.path().parent_path().filename().string();
    if (dir != "exec" && dir != "types" && dir != "parser") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    for (const std::string& call : calls)
      for (size_t at = s.find(call); at != std::string::npos; at = s.find(call, at + 1)) {
        size_t digits = at + call.size(), end = digits;
        while (end < s.size() && std::isdigit(static_cast<unsigned char>(s[end]))) ++end;
        if (end - digits >= 3) numbers.insert(std::stoi(s.substr(digits, end - digits)));
      }
  }
  return numbers;
}

// SQL Server sends some refusals as two messages, the second saying that
// the statement failed because of the first; both are errors of the
// statement's line. Database engine errors:
// https://learn.microsoft.com/en-us/sql/relational-databases/errors-events/database-engine-events-and-errors-4000-to-4999
// (4922), .../database-engine-events-and-errors-1000-to-1999 (1750),
// .../database-engine-events-and-errors-3000-to-3999 (3727).
TEST(EngineMessages, PairedRefusalsSendBothMessages) {
  struct Pair {
    const char* statement;
    int first;
    int second;
    const char* second_text;
  };
  const Pair pairs[] = {
      {"ALTER TABLE P ALTER COLUMN id bigint", 5074, 4922,
       "ALTER TABLE ALTER COLUMN id failed because one or more objects access this column."},
      {"ALTER TABLE P DROP COLUMN id", 5074, 4922,
       "ALTER TABLE DROP COLUMN id failed because one or more objects access this column."},
      {"ALTER TABLE U ADD CONSTRAINT PK_U PRIMARY KEY (b)", 8111, 1750,
       "Could not create constraint or index. See previous errors."},
      {"ALTER TABLE P ADD CONSTRAINT PK2 PRIMARY KEY (name)", 1779, 1750,
       "Could not create constraint or index. See previous errors."},
      {"INSERT INTO U VALUES (1, 1), (2, 1)\nALTER TABLE U ADD CONSTRAINT UQ_B UNIQUE (b)", 1505, 1750,
       "Could not create constraint or index. See previous errors."},
      {"ALTER TABLE P DROP CONSTRAINT nope", 3728, 3727, "Could not drop constraint. See previous errors."},
  };
  for (const Pair& p : pairs) {
    Engine e;
    e.ok(kSchema);
    BatchResult r = e.run(p.statement);
    ASSERT_EQ(r.errors.size(), 2u) << p.statement;
    EXPECT_EQ(r.errors[0].number, p.first) << p.statement;
    EXPECT_EQ(r.errors[1].number, p.second) << p.statement;
    EXPECT_EQ(r.errors[1].message, p.second_text) << p.statement;
    EXPECT_EQ(r.errors[1].severity, 16) << p.statement;
    EXPECT_EQ(r.errors[1].line, r.errors[0].line) << p.statement;
  }
  // A single refusal stays single.
  Engine e;
  e.ok(kSchema);
  EXPECT_EQ(e.run("ALTER TABLE P ALTER COLUMN nope int").errors.size(), 1u);
}

TEST(EngineMessages, EveryNumberTheEngineRaisesHasACase) {
  std::set<int> provoked(kProvokedElsewhere);
  for (auto group :
       {std::span<const Refusal>(kSyntax), std::span<const Refusal>(kNames), std::span<const Refusal>(kQueries),
        std::span<const Refusal>(kTypes), std::span<const Refusal>(kDefinitions), std::span<const Refusal>(kSession),
        std::span<const Refusal>(kChanges), std::span<const Refusal>(kViews)})
    for (const Refusal& c : group) provoked.insert(c.number);
  std::set<int> raised = raised_numbers();
  ASSERT_GT(raised.size(), 50u) << "SQLUPDATE_SOURCE_DIR must name the source tree";
  for (int n : raised) EXPECT_TRUE(provoked.count(n)) << "no case provokes message " << n;
}

}  // namespace
}  // namespace standin::test
