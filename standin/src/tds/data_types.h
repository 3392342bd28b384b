// How the engine's types travel: the TYPE_INFO that describes a column or a
// parameter, and the bytes of one value of it.
//
// Columns go out as the nullable wire types a server sends (INTN, BITN,
// DECIMALN, MONEYN, FLTN, DATETIMN, DATEN, GUID, and the BIG* string and
// binary types with a two-byte maximum length). The max forms and the old
// large types (text, ntext, image) go out, from 7.2 on, as varchar(max),
// nvarchar(max) and varbinary(max): partially length-prefixed (PLP)
// values, which need no text pointers. Before 7.2 all of them go out as
// text, ntext and image, each value behind a text pointer and a timestamp.
// Before 7.3 a date goes out as its text, nvarchar(10) "yyyy-mm-dd".
// varchar travels in the server's code page (Windows-1252) under its
// collation (none before 7.1), nvarchar as UTF-16LE.
//
// Parameters come in as any wire type a client sends, fixed-length ones
// and datetime2 included, and become engine values.
#pragma once

#include <string_view>

#include "standin/value.h"
#include "tds/dialect.h"
#include "tds/wire.h"

namespace standin::tds {

// The collation of every string column: Latin1_General_CI_AS (locale
// 0x0409, case-insensitive, kana- and width-insensitive, Windows sort).
inline constexpr std::string_view kCollation{"\x09\x04\xD0\x00\x00", 5};

// The TYPE_INFO of a parameter or a return value.
void write_type_info(WireWriter& out, const TypeInfo& type, WireDialect dialect = {});
// The TYPE_INFO of a result column: text, ntext and image columns add the
// name of their table (none: the engine does not tell it).
void write_column_type_info(WireWriter& out, const TypeInfo& type, WireDialect dialect = {});

// A value of a column of `type`; a value of another type is converted to it
// first (a result column's values may differ in type from its metadata).
void write_value(WireWriter& out, const TypeInfo& type, const Value& value, WireDialect dialect = {});

// Reads a TYPE_INFO and the value after it, as a client of `dialect` sends
// them (string types without a collation before 7.1). Throws ProtocolError
// on a type this server does not know, an impossible length, or a value
// past the end.
Value read_typed_value(WireReader& in, WireDialect dialect = {});

// 16 GUID bytes as the wire orders them (the first three groups
// little-endian), and the canonical text of the engine.
std::string guid_text(std::string_view wire16);
std::string guid_bytes(std::string_view canonical);  // empty when not a GUID

}  // namespace standin::tds
