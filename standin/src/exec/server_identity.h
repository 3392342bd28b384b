// What the server says it is: the values of @@VERSION, SERVERPROPERTY and
// the other system variables (@@SPID, @@MAX_PRECISION, ...). Clients read
// them on connect to learn which SQL Server they talk to, so the answers
// are those of SQL Server 2019 (version 15.0.2000.5, the number the TDS
// login acknowledgement carries too), under a product name that says the
// server is the stand-in.
#pragma once

#include <optional>
#include <string_view>

#include "standin/value.h"

namespace standin {

struct SessionState;

// The value of system variable `upper_name` ("@@VERSION", upper-case) in
// `session`, whose transaction count is `trancount`; nullopt for a name that
// is not a system variable.
std::optional<Value> system_variable(std::string_view upper_name, const SessionState& session, int trancount);

// SERVERPROPERTY(property): NULL for a property SQL Server does not know,
// as SQL Server answers.
Value server_property(std::string_view property);

}  // namespace standin
