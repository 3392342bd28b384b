// Statement dispatch, session statements (SET, USE, DECLARE), databases,
// transaction statements.
#include "exec/executor.h"

#include "exec/messages.h"
#include "exec/transaction.h"
#include "parser/lexer.h"
#include "types/convert.h"
#include "types/sql_error.h"
#include "types/type_names.h"

namespace standin {

void throw_error(int number, std::string message, int severity) {
  SqlError e;
  e.error.number = number;
  e.error.severity = severity;
  e.error.message = std::move(message);
  throw e;
}

void throw_error(const Error& e) {
  SqlError s;
  s.error = e;
  throw s;
}

Database& Executor::current_database() {
  Database* db = catalog_.find(session_.database);
  if (!db) throw_database_missing(session_.database);
  return *db;
}

void Executor::run(Statement& s, BatchResult& out) {
  switch (s.kind) {
    case StatementKind::Select: return run_select(s, out);
    case StatementKind::Insert: return run_insert(s, out);
    case StatementKind::Update: return run_update(s, out);
    case StatementKind::Delete: return run_delete(s, out);
    case StatementKind::Truncate: return run_truncate(s);
    case StatementKind::CreateTable: return run_create_table(s);
    case StatementKind::AlterTable: return run_alter_table(s);
    case StatementKind::CreateIndex: return run_create_index(s);
    case StatementKind::DropIndex: return run_drop_index(s);
    case StatementKind::DropTable: return run_drop_table(s);
    case StatementKind::CreateFunction: return run_create_function(s);
    case StatementKind::DropFunction: return run_drop_function(s);
    case StatementKind::CreateView: return run_create_view(s);
    case StatementKind::AlterView: return run_alter_view(s);
    case StatementKind::DropView: return run_drop_view(s);
    case StatementKind::Grant: return run_grant(s);
    case StatementKind::SetOption: return run_set_option(s);
    case StatementKind::SetIdentityInsert: return run_identity_insert(s);
    case StatementKind::CreateDatabase: return run_create_database(s);
    case StatementKind::DropDatabase: return run_drop_database(s);
    case StatementKind::Use: return run_use(s);
    case StatementKind::Declare: return run_declare(s);
    case StatementKind::Print: return;
    case StatementKind::BeginTransaction: return transactions().begin(transaction_name(s));
    case StatementKind::CommitTransaction: return transactions().commit();
    case StatementKind::RollbackTransaction: return transactions().rollback(transaction_name(s));
    case StatementKind::SaveTransaction: return transactions().save(transaction_name(s));
    case StatementKind::If: {
      if (eval_constant_predicate(*s.condition))
        run(*s.body[0], out);
      else if (s.has_else)
        run(*s.body[1], out);
      return;
    }
    case StatementKind::Block:
      for (auto& b : s.body) run(*b, out);
      return;
  }
}

TransactionControl& Executor::transactions() {
  if (!transactions_) throw std::logic_error("statement run without transaction control");
  return *transactions_;
}

// BEGIN TRAN, ROLLBACK TRAN and SAVE TRAN name a transaction or savepoint
// by a name or by a variable that holds it.
std::string Executor::transaction_name(const Statement& s) {
  if (!s.option.starts_with("@")) return s.option;
  auto it = session_.variables.find(ascii_uppered(s.option));
  if (it == session_.variables.end()) throw_error(137, "Must declare the scalar variable \"" + s.option + "\".", 15);
  return it->second.is_null() ? std::string() : it->second.string_value();
}

int Executor::trancount() const { return transactions_ ? transactions_->trancount() : 0; }

void Executor::run_select(Statement& s, BatchResult& out) {
  ResultSet rs = run_query(*s.query, nullptr, nullptr);
  out.rows_affected = static_cast<int64_t>(rs.rows.size());
  out.reports.push_back(StatementReport{StatementReport::Kind::ResultSet, out.rows_affected, out.errors.size()});
  out.result_sets.push_back(std::move(rs));
}

void Executor::run_set_option(Statement& s) {
  for (const std::string& option : s.options) set_option(option, s.on, s.option_value);
}

void Executor::set_option(std::string_view option, bool on, const std::string& value) {
  SessionSettings& settings = session_.settings;
  if (iequals(option, "ANSI_WARNINGS")) {
    settings.ansi_warnings = on;
  } else if (iequals(option, "XACT_ABORT")) {
    settings.xact_abort = on;
  } else if (iequals(option, "IMPLICIT_TRANSACTIONS")) {
    settings.implicit_transactions = on;
  } else if (iequals(option, "ANSI_DEFAULTS")) {
    // Of the options ANSI_DEFAULTS stands for, these two change behaviour
    // here; the others (ANSI_NULLS, QUOTED_IDENTIFIER, ...) are fixed.
    settings.ansi_warnings = on;
    settings.implicit_transactions = on;
  } else if (iequals(option, "DATEFORMAT")) {
    set_date_format(value);
  } else if (iequals(option, "LANGUAGE")) {
    // Deutsch brings day-month-year, us_english month-day-year.
    if (iequals(value, "Deutsch") || iequals(value, "German"))
      settings.date_order = DateOrder::DMY;
    else if (iequals(value, "us_english") || iequals(value, "English"))
      settings.date_order = DateOrder::MDY;
  }
  // NOCOUNT, ANSI_NULLS, QUOTED_IDENTIFIER and the like change nothing
  // here, nor does the isolation level: there are no locks to take.
}

void Executor::set_date_format(const std::string& value) {
  static const std::pair<const char*, DateOrder> kOrders[] = {{"dmy", DateOrder::DMY}, {"mdy", DateOrder::MDY},
                                                              {"ymd", DateOrder::YMD}, {"ydm", DateOrder::YDM},
                                                              {"myd", DateOrder::MYD}, {"dym", DateOrder::DYM}};
  for (const auto& [name, order] : kOrders)
    if (iequals(value, name)) {
      session_.settings.date_order = order;
      return;
    }
  throw_error(2741, "SET DATEFORMAT date order '" + value + "' is invalid.");
}

void Executor::run_identity_insert(Statement& s) {
  Database* db = nullptr;
  Table* t = resolve_table(s.target, false, &db);
  if (!t) throw_object_not_found(1088, s.target.back());
  if (!s.on) {
    if (session_.identity_insert && names_equal(session_.identity_insert->first, db->name) &&
        names_equal(session_.identity_insert->second, t->name))
      session_.identity_insert.reset();
    return;
  }
  if (t->identity_column() < 0)
    throw_error(8106, "Table '" + t->name + "' does not have the identity property. Cannot perform SET operation.");
  if (session_.identity_insert && !(names_equal(session_.identity_insert->first, db->name) &&
                                    names_equal(session_.identity_insert->second, t->name)))
    throw_error(8107, "IDENTITY_INSERT is already ON for table '" + session_.identity_insert->first + ".dbo." +
                          session_.identity_insert->second + "'. Cannot perform SET operation for table '" + t->name +
                          "'.");
  session_.identity_insert = std::make_pair(db->name, t->name);
}

void Executor::run_create_database(Statement& s) {
  const std::string& name = s.target[0];
  transactions().refuse_in_transaction("CREATE DATABASE");
  if (catalog_.find(name))
    throw_error(1801, "Database '" + name + "' already exists. Choose a different database name.");
  Database* db = catalog_.create(name);
  db->created = ctx_.now ? ctx_.now() : DateTime{};
}

void Executor::run_drop_database(Statement& s) {
  transactions().refuse_in_transaction("DROP DATABASE");
  const std::string& name = s.target.back();
  Database* db = catalog_.find(name);
  if (!db) {
    if (s.if_exists) return;
    throw_cannot_drop("database", name);
  }
  if (iequals(name, "master") || names_equal(session_.database, db->name))
    throw_error(3702, "Cannot drop database \"" + name + "\" because it is currently in use.");
  transactions().check_database_free(*db);
  auto& dbs = catalog_.databases;
  dbs.erase(std::remove_if(dbs.begin(), dbs.end(), [&](const auto& p) { return p.get() == db; }), dbs.end());
}

void Executor::run_use(Statement& s) {
  Database* db = catalog_.find(s.target[0]);
  if (!db) throw_database_missing(s.target[0]);
  session_.database = db->name;
}

void Executor::run_declare(Statement& s) {
  for (auto& [name, type_spec, init] : s.declarations) {
    TypeInfo type;
    Error err;
    if (!parse_type_name(type_spec.name, type_spec.arg1, type_spec.arg2, type_spec.max, TypeUse::Column, &type, &err))
      throw_error(err);
    Value v = Value::null(type);
    if (init && !assign_value(eval_constant(*init), type, ctx_, &v, &err)) throw_error(err);
    session_.variables[ascii_uppered(name)] = v;
  }
}

}  // namespace standin
