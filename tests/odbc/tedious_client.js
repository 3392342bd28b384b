// tedious (npm), the TDS client of Node.js, against standin-server in the
// settings its users start it with: a login, typed parameters
// (sp_executesql), a prepared statement (sp_prepare / sp_execute), several
// result sets in one batch, errors with their numbers, and its transaction
// calls (transaction-manager requests), and its cancel (an attention).
//
// Usage: node tedious_client.js PORT LOGIN PASSWORD DATABASE on|off
//   on   encrypt: true, trustServerCertificate: true (tedious's default
//        encrypt, with the server's self-signed certificate)
//   off  encrypt: false
// Each check prints one line ("ok: ..." or "FAIL: ..."); the exit status is
// the number of failed checks.
'use strict';

const assert = require('node:assert');
const { Connection, Request, TYPES } = require('tedious');

const [port, login, password, database, encryption] = process.argv.slice(2);
let failures = 0;

function check(what, expected, actual) {
  try {
    assert.deepStrictEqual(actual, expected);
    console.log('ok: ' + what);
  } catch (e) {
    failures++;
    console.log('FAIL: ' + what);
    console.log('  expected: ' + JSON.stringify(expected));
    console.log('  actual:   ' + JSON.stringify(actual));
  }
}

function connect() {
  const connection = new Connection({
    server: '127.0.0.1',
    authentication: { type: 'default', options: { userName: login, password } },
    options: {
      port: Number(port),
      database,
      encrypt: encryption === 'on',
      trustServerCertificate: true,
      connectTimeout: 30000,
      requestTimeout: 30000,
    },
  });
  return new Promise((resolve, reject) => {
    connection.on('connect', (err) => (err ? reject(err) : resolve(connection)));
    connection.connect();
  });
}

// Runs `sql`; resolves with { sets: [[row, ...], ...], counts, error }.
// A row is an array of values; every result set is kept, even an empty one.
function run(connection, sql, parameters = [], how = 'execSql') {
  return new Promise((resolve) => {
    const sets = [];
    const counts = [];
    const request = new Request(sql, (error) => resolve({ sets, counts, error }));
    for (const [name, type, value, options] of parameters) request.addParameter(name, type, value, options);
    request.on('columnMetadata', () => sets.push([]));
    request.on('row', (columns) => sets[sets.length - 1].push(columns.map((c) => c.value)));
    // A batch's statements end in DONE tokens, a procedure's in DONEINPROC.
    const counted = (rowCount) => {
      if (rowCount !== undefined) counts.push(rowCount);
    };
    request.on('done', counted);
    request.on('doneInProc', counted);
    connection[how](request);
  });
}

function call(connection, method, ...args) {
  return new Promise((resolve) => connection[method]((err) => resolve(err || null), ...args));
}

async function identity(connection) {
  const r = await run(connection, 'SELECT @@VERSION, @@SPID, SERVERPROPERTY(\'ProductVersion\')');
  check('SELECT @@VERSION, @@SPID, SERVERPROPERTY answer', undefined, r.error && r.error.message);
  const [version, spid, product] = r.sets[0][0];
  check('@@VERSION names the stand-in', true, version.startsWith('standin'));
  check('@@SPID is a user session number', true, spid >= 51);
  check('the product version is SQL Server 2019\'s', '15.0.2000.5', product);
}

const ROWS = [
  [1, 'Müller', new Date(Date.UTC(2024, 2, 1)), '19.99', true, 1234567890123],
  [2, null, null, null, null, null],
  [3, 'Weiß €', new Date(Date.UTC(2000, 1, 29)), '-0.50', false, -1],
];

async function typed_parameters(connection) {
  let r = await run(connection,
    'CREATE TABLE Mitglied (Nr int NOT NULL PRIMARY KEY, Name nvarchar(40) NULL, Eintritt date NULL, ' +
    'Beitrag decimal(10,2) NULL, Aktiv bit NULL, Konto bigint NULL)');
  check('CREATE TABLE', undefined, r.error && r.error.message);
  for (const [nr, name, since, fee, active, account] of ROWS) {
    r = await run(connection,
      'INSERT INTO Mitglied (Nr, Name, Eintritt, Beitrag, Aktiv, Konto) VALUES (@nr, @name, @since, @fee, @active, @account)',
      [['nr', TYPES.Int, nr], ['name', TYPES.NVarChar, name], ['since', TYPES.Date, since],
       ['fee', TYPES.Decimal, fee === null ? null : Number(fee), { precision: 10, scale: 2 }],
       ['active', TYPES.Bit, active], ['account', TYPES.BigInt, account]]);
    check('insert row ' + nr + ' through typed parameters', undefined, r.error && r.error.message);
  }
  r = await run(connection,
    'SELECT Nr, Name, CONVERT(varchar(10), Eintritt, 120), CONVERT(varchar(20), Beitrag), Aktiv, Konto ' +
    'FROM Mitglied WHERE Nr >= @from ORDER BY Nr', [['from', TYPES.Int, 1]]);
  const expected = ROWS.map(([nr, name, since, fee, active, account]) =>
    [nr, name, since && since.toISOString().slice(0, 10), fee, active, account === null ? null : String(account)]);
  check('the rows read back as written', expected, r.sets[0]);
  r = await run(connection, 'SELECT Eintritt FROM Mitglied WHERE Nr = 1');
  check('a date column arrives as a date', ROWS[0][2].getTime(), r.sets[0] && r.sets[0][0][0].getTime());
}

async function prepared_statement(connection) {
  const request = new Request('SELECT Name FROM Mitglied WHERE Nr = @nr', () => {});
  request.addParameter('nr', TYPES.Int);
  const prepared = await new Promise((resolve) => {
    request.on('prepared', () => resolve(true));
    request.on('error', () => resolve(false));
    connection.prepare(request);
  });
  check('prepare', true, prepared);
  const names = [];
  for (const nr of [3, 1]) {
    const got = await new Promise((resolve) => {
      const rows = [];
      request.removeAllListeners('row');
      request.on('row', (columns) => rows.push(columns[0].value));
      request.removeAllListeners('requestCompleted');
      request.on('requestCompleted', () => resolve(rows));
      connection.execute(request, { nr });
    });
    names.push(got[0]);
  }
  check('a prepared statement runs with each value', ['Weiß €', 'Müller'], names);
  await new Promise((resolve) => {
    request.on('requestCompleted', resolve);
    connection.unprepare(request);
  });
}

async function several_results(connection) {
  const r = await run(connection,
    'SELECT COUNT(*) AS n FROM Mitglied; UPDATE Mitglied SET Aktiv = 1 WHERE Nr < 3; ' +
    'SELECT Nr FROM Mitglied WHERE Aktiv = 1 ORDER BY Nr; SELECT 1 AS a WHERE 1 = 0', [], 'execSqlBatch');
  check('several result sets in one batch', [[[3]], [[1], [2]], []], r.sets);
  check('the update count among them', true, r.counts.includes(2));
}

async function errors(connection) {
  let r = await run(connection, 'SELECT * FROM Fehlt');
  check('a missing table is error 208', 208, r.error && r.error.number);
  r = await run(connection, 'INSERT INTO Mitglied (Nr) VALUES (@nr)', [['nr', TYPES.Int, 1]]);
  check('a duplicate key is error 2627', 2627, r.error && r.error.number);
  check('the error names the constraint', true, !!r.error && /PRIMARY KEY constraint/.test(r.error.message));
  r = await run(connection, 'SELECT 1');
  check('the connection goes on after errors', [[1]], r.sets[0]);
}

async function count_of(connection, nr) {
  const r = await run(connection, 'SELECT COUNT(*) FROM Mitglied WHERE Nr = @nr', [['nr', TYPES.Int, nr]]);
  return r.sets[0][0][0];
}

async function transactions(connection) {
  check('beginTransaction', null, await call(connection, 'beginTransaction', 'rollback_me'));
  await run(connection, 'INSERT INTO Mitglied (Nr, Name) VALUES (10, N\'zurück\')');
  let r = await run(connection, 'SELECT @@TRANCOUNT');
  check('the transaction is open on the server', [[1]], r.sets[0]);
  check('rollbackTransaction', null, await call(connection, 'rollbackTransaction'));
  check('a rolled-back insert is gone', 0, await count_of(connection, 10));

  check('beginTransaction again', null, await call(connection, 'beginTransaction'));
  await run(connection, 'INSERT INTO Mitglied (Nr, Name) VALUES (11, N\'bleibt\')');
  check('commitTransaction', null, await call(connection, 'commitTransaction'));
  check('a committed insert is there', 1, await count_of(connection, 11));
  r = await run(connection, 'SELECT @@TRANCOUNT');
  check('no transaction is left open', [[0]], r.sets[0]);

  // Begun in T-SQL, ended by the client's call: the two ways mix.
  await run(connection, 'BEGIN TRANSACTION');
  await run(connection, 'DELETE FROM Mitglied WHERE Nr = 11');
  check('rollbackTransaction of a T-SQL transaction', null, await call(connection, 'rollbackTransaction'));
  check('its delete is undone', 1, await count_of(connection, 11));
}

// connection.cancel() sends an attention while a statement runs that would
// otherwise build 10^9 rows (and end in error 701 long after): SQL Server
// stops it, the connection stays usable and the open transaction open.
async function cancel(connection) {
  await run(connection, 'CREATE TABLE Ziffer (n int NOT NULL)');
  await run(connection, 'INSERT INTO Ziffer VALUES (0),(1),(2),(3),(4),(5),(6),(7),(8),(9)');
  await run(connection, 'CREATE TABLE Tausend (n int NOT NULL)');
  await run(connection, 'INSERT INTO Tausend SELECT a.n * 100 + b.n * 10 + c.n FROM Ziffer a, Ziffer b, Ziffer c');
  await run(connection, 'BEGIN TRANSACTION');
  await run(connection, 'INSERT INTO Ziffer VALUES (10)');
  const pending = run(connection, 'SELECT COUNT(*) FROM Tausend a, Tausend b, Tausend c');
  setTimeout(() => connection.cancel(), 300);
  const r = await pending;
  check('the cancelled request ends as cancelled', 'ECANCEL', r.error && r.error.code);
  let after = await run(connection, 'SELECT @@TRANCOUNT, COUNT(*) FROM Ziffer');
  check('the session goes on, its transaction still open', [[1, 11]], after.sets[0]);
  await run(connection, 'ROLLBACK');
  after = await run(connection, 'SELECT @@TRANCOUNT, COUNT(*) FROM Ziffer');
  check('and its rollback undoes what it did', [[0, 10]], after.sets[0]);
}

async function main() {
  let connection;
  try {
    connection = await connect();
    console.log('ok: login with encrypt ' + encryption);
  } catch (e) {
    console.log('FAIL: login with encrypt ' + encryption + ': ' + e.message);
    return 1;
  }
  for (const step of [identity, typed_parameters, prepared_statement, several_results, errors, transactions, cancel]) {
    try {
      await step(connection);
    } catch (e) {
      failures++;
      console.log('FAIL: ' + step.name + ' threw: ' + (e.stack || e));
    }
  }
  connection.close();
  return failures;
}

main().then((code) => process.exit(Math.min(code, 100)));
