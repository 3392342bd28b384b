#include "exec/transaction_scope.h"

#include <algorithm>

#include "exec/messages.h"
#include "types/ascii.h"

namespace standin {

ObjectKey object_key(std::string_view database, std::string_view name) {
  auto upper = [](std::string_view s) {
    std::string out = ascii_uppered(s);
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
  };
  return {upper(database), upper(name)};
}

namespace {

bool reads_a_table(const Query& q) {
  for (const SelectCore& core : q.cores)
    if (!core.from.empty() || (core.nested && reads_a_table(*core.nested))) return true;
  return false;
}

}  // namespace

bool begins_implicit_transaction(const Statement& s) {
  switch (s.kind) {
    case StatementKind::Select: return reads_a_table(*s.query);
    case StatementKind::If:
    case StatementKind::Block:
      for (const auto& b : s.body)
        if (begins_implicit_transaction(*b)) return true;
      return false;
    case StatementKind::SetOption:
    case StatementKind::SetIdentityInsert:
    case StatementKind::CreateDatabase:  // may not run inside a transaction
    case StatementKind::DropDatabase:
    case StatementKind::Use:
    case StatementKind::Declare:
    case StatementKind::Print:
    case StatementKind::CommitTransaction:
    case StatementKind::RollbackTransaction:
    case StatementKind::SaveTransaction: return false;
    default: return true;
  }
}

TransactionScope::TransactionScope(Server::Impl& server, Transaction& transaction, StatementUndo& statement_undo,
                                   std::vector<TransactionChange>& changes)
    : server_(server), transaction_(transaction), statement_undo_(statement_undo), changes_(changes) {
  statement_undo_.set_guard(
      [this](const Table* table, Database* db, std::string_view name) { guard_write(table, db, name); });
}

void TransactionScope::enter_control() {
  if (!statement_undo_.empty())
    throw_error(50000,
                "BEGIN TRAN, COMMIT and ROLLBACK cannot follow a change in the same IF or BEGIN...END "
                "block; run them as statements of their own.");
  ran_control_ = true;
}

void TransactionScope::begin(std::string_view name) {
  enter_control();
  if (++transaction_.count > 1) return;
  transaction_.name = name;
  changes_.push_back(TransactionChange::Began);
}

void TransactionScope::begin_implicit() {
  transaction_.count = 1;
  changes_.push_back(TransactionChange::Began);
}

void TransactionScope::commit() {
  enter_control();
  if (!transaction_.open()) throw_error(3902, "The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION.");
  if (--transaction_.count > 0) return;
  server_.commit_transaction(transaction_);
  transaction_.end();
  changes_.push_back(TransactionChange::Committed);
}

void TransactionScope::rollback(std::string_view name) {
  enter_control();
  if (!transaction_.open())
    throw_error(3903, "The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION.");
  if (!name.empty() && name != transaction_.name) return rollback_to_savepoint(name);
  transaction_.undo.rollback();
  transaction_.end();
  changes_.push_back(TransactionChange::RolledBack);
}

void TransactionScope::rollback_to_savepoint(std::string_view name) {
  auto& savepoints = transaction_.savepoints;
  auto it = std::find_if(savepoints.rbegin(), savepoints.rend(),
                         [&](const Transaction::Savepoint& s) { return s.name == name; });
  if (it == savepoints.rend())
    throw_error(6401,
                "Cannot roll back " + std::string(name) + ". No transaction or savepoint of that name was found.");
  Transaction::Savepoint savepoint = *it;
  // The savepoint stays, to be returned to again; later ones are gone.
  savepoints.erase(it.base(), savepoints.end());
  transaction_.undo.rollback_to(savepoint.undo_mark);
  transaction_.records.resize(savepoint.records);
  transaction_.undo.mark();
}

void TransactionScope::save(std::string_view name) {
  enter_control();
  if (!transaction_.open()) throw_error(628, "Cannot issue SAVE TRANSACTION when there is no active transaction.");
  size_t undo_mark = transaction_.undo.mark();
  transaction_.savepoints.push_back({std::string(name), undo_mark, transaction_.records.size()});
}

void TransactionScope::refuse_in_transaction(std::string_view statement) {
  if (transaction_.open())
    throw_error(226, std::string(statement) + " statement not allowed within multi-statement transaction.");
}

const Transaction* TransactionScope::other_owner(const ObjectKey& key) const {
  for (const Transaction* t : server_.transactions)
    if (t != &transaction_ && t->open() && t->changed.count(key)) return t;
  return nullptr;
}

void TransactionScope::check_database_free(const Database& db) {
  ObjectKey first = object_key(db.name, "");
  for (const Transaction* t : server_.transactions) {
    if (t == &transaction_ || !t->open()) continue;
    auto it = t->changed.lower_bound(first);
    if (it != t->changed.end() && it->first == first.first) throw_lock_timeout();
  }
}

void TransactionScope::guard_write(const Table* table, Database* db, std::string_view name) {
  if (ran_control_)
    throw_error(50000,
                "A change cannot follow BEGIN TRAN, COMMIT or ROLLBACK in the same IF or BEGIN...END "
                "block; run them as statements of their own.");
  if (!db) db = server_.catalog.database_of(table);
  if (!db) return;  // not in the catalog: nobody else can reach it
  ObjectKey key = object_key(db->name, name);
  if (other_owner(key)) throw_lock_timeout();
  touched_.push_back(std::move(key));
  db->saved = false;  // its snapshot no longer holds it
}

void TransactionScope::statement_completed() {
  if (!transaction_.open() || server_.replaying) return;
  transaction_.undo.absorb(std::move(statement_undo_));
  transaction_.changed.insert(touched_.begin(), touched_.end());
}

}  // namespace standin
