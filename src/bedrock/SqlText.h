#pragma once

#include "bedrock/BedrockExport.h"
#include "bedrock/CData.h"

namespace ORLEX {
namespace Sql {

// Helpers that keep outside text from changing what a statement does.

// True for a plain SQL name: [A-Za-z_][A-Za-z0-9_]*.
BEDROCK_API bool isIdentifier(const char* name);
BEDROCK_API bool isIdentifier(const CData& name);

// True for a comma-separated list of select items: "*", a name, table.name,
// table.*, a function of a name or "*" (count(*)), each with an optional
// "as <name>" alias.
BEDROCK_API bool isSelectList(const CData& list);

// True for a comma-separated list of names, each optionally followed by
// "asc" or "desc" (group by / order by texts).
BEDROCK_API bool isOrderList(const char* list);

// True for a comparison operator the builders accept: = == != <> < <= > >=
// like, not like, is, is not, glob (letters case-blind, blanks around allowed).
BEDROCK_API bool isComparison(const char* op);

// True for a condition join: "and" or "or" (case-blind) with blanks around.
BEDROCK_API bool isJoin(const char* join);

// An SQL string literal: the value in single quotes, each quote doubled.
// The whole length is used; zero bytes inside are kept.
BEDROCK_API CData quote(const CData& value);

// True when the value is a plain decimal number ("-12", "3.5"), which may
// stand unquoted in a statement.
BEDROCK_API bool isNumberText(const CData& value);

// True when the text holds a zero byte before its length (such a statement
// cannot pass through the text interface without being cut).
BEDROCK_API bool hasZeroByte(const CData& text);

}  // namespace Sql
}  // namespace ORLEX
