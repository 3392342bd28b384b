#include "exec/server_identity.h"

#include <string>
#include <utility>

#include "exec/executor.h"
#include "types/ascii.h"

namespace standin {

namespace {

constexpr std::string_view kProductVersion = "15.0.2000.5";
constexpr std::string_view kServerName = "standin";
constexpr std::string_view kCollation = "Latin1_General_CI_AS";
// The layout of SQL Server's @@VERSION: product and version on the first
// line, build date, copyright and edition on the lines after it. Tools that
// look for the major version find "2019" and "15.0" where they expect them.
constexpr std::string_view kVersionText =
    "standin (SQL Server 2019 stand-in) - 15.0.2000.5 (X64) \n"
    "\tDec 11 2026 00:00:00 \n"
    "\tstandin: an embedded T-SQL engine\n"
    "\tDeveloper Edition (64-bit) on Linux <X64>";
// @@MICROSOFTVERSION: major version in the top byte, build in the low word.
constexpr int64_t kMicrosoftVersion = (int64_t{15} << 24) | 2000;

Value nvarchar(std::string_view text, int32_t length = 128) {
  return Value::string(std::string(text), TypeInfo::nvarchar(length));
}

// What SERVERPROPERTY answers besides NULL. Integer properties are int.
struct Property {
  std::string_view name;
  std::string_view text;  // empty for an integer property
  int64_t number;
};

constexpr Property kProperties[] = {
    {"Collation", kCollation, 0},
    {"ComputerNamePhysicalNetBIOS", kServerName, 0},
    {"Edition", "Developer Edition (64-bit)", 0},
    {"EditionID", "", -2117995310},
    {"EngineEdition", "", 3},
    {"IsClustered", "", 0},
    {"IsFullTextInstalled", "", 0},
    {"IsHadrEnabled", "", 0},
    {"IsIntegratedSecurityOnly", "", 0},
    {"IsLocalDB", "", 0},
    {"IsSingleUser", "", 0},
    {"LCID", "", 1033},
    {"MachineName", kServerName, 0},
    {"ProductBuild", "", 2000},
    {"ProductLevel", "RTM", 0},
    {"ProductMajorVersion", "15", 0},
    {"ProductMinorVersion", "0", 0},
    {"ProductVersion", kProductVersion, 0},
    {"ServerName", kServerName, 0},
};

}  // namespace

std::optional<Value> system_variable(std::string_view upper_name, const SessionState& session, int trancount) {
  if (upper_name == "@@TRANCOUNT") return Value::integer(trancount);
  if (upper_name == "@@SPID") return Value::integer(session.spid, Type::SmallInt);
  if (upper_name == "@@VERSION") return nvarchar(kVersionText, 300);
  if (upper_name == "@@MAX_PRECISION") return Value::integer(38, Type::TinyInt);
  if (upper_name == "@@MICROSOFTVERSION") return Value::integer(kMicrosoftVersion);
  if (upper_name == "@@SERVERNAME") return nvarchar(kServerName);
  if (upper_name == "@@SERVICENAME") return nvarchar("MSSQLSERVER");
  if (upper_name == "@@NESTLEVEL") return Value::integer(0);
  return std::nullopt;
}

Value server_property(std::string_view property) {
  for (const Property& p : kProperties) {
    if (!iequals(p.name, property)) continue;
    return p.text.empty() ? Value::integer(p.number) : nvarchar(p.text);
  }
  return Value::null(TypeInfo::nvarchar(128));
}

}  // namespace standin
