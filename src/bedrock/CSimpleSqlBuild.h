#pragma once

#include "bedrock/BedrockExport.h"
#include "bedrock/CData.h"

#include <vector>

namespace ORLEX {
namespace Sql {

enum SQLMethod : int32_t { SQL_SELECT = 0, SQL_INSERT = 1, SQL_UPDATE = 2, SQL_DELETE = 3 };

// Builds one SELECT, INSERT, UPDATE or DELETE statement from pieces added one
// call at a time. Table, column and condition names must be plain SQL names
// and operators and joins come from a fixed set; a piece that breaks this is
// left out, logged at level 3, and makes the builder invalid (getSql then
// gives the empty text). Text values are written as SQL string literals in
// getSql and as bound "?" parameters in getBoundSql. Not thread safe.
class BEDROCK_API CSimpleSqlBuild {
public:
    explicit CSimpleSqlBuild(SQLMethod method);
    // A null table gives an empty table.
    CSimpleSqlBuild(SQLMethod method, const char* table);
    virtual ~CSimpleSqlBuild();
    CSimpleSqlBuild(const CSimpleSqlBuild&) = default;
    CSimpleSqlBuild& operator=(const CSimpleSqlBuild&) = default;

    // Adds a table; several are joined by ",".
    void setTable(const char* name);
    void setTable(const CData& name);
    // Adds to the select list (select items such as a, t.a, count(*), x as y).
    void setCol(const char* name);
    void setCol(const CData& name);

    // Appends join (when not null) and the condition text as it stands. The
    // condition is the caller's own SQL, never outside input.
    void setConditionWhole(const char* condition, const char* join);
    // Appends join (when not null), name, op and the value (decimal or quoted).
    void setCondition(const char* name, int value, const char* join, const char* op);
    void setCondition(const char* name, unsigned value, const char* join, const char* op);
    void setCondition(const char* name, const char* value, const char* join, const char* op);
    void setCondition(const char* name, const CData& value, const char* join, const char* op);

    // Adds a column value of an insert or an assignment of an update (nothing
    // for select and delete): text quoted, numbers bare, doubles with 4 decimals.
    void setValue(const char* name, const char* value);
    void setValue(const char* name, const CData& value);
    void setValue(const char* name, int value);
    void setValue(const char* name, unsigned value);
    void setValue(const char* name, double value);

    // "group by <text>", "order by <text>" (lists of names with asc/desc).
    void setGroupBy(const char* text);
    void setOrderBy(const char* text);
    // Free text appended to a select (the caller's own SQL, e.g. "limit 10").
    void setExtend(const char* text);

    // The statement with text values as literals; empty when invalid.
    CData getSql() const;
    // The statement with "?" for every text value; params receives the values
    // in order. Empty when invalid.
    CData getBoundSql(std::vector<CData>& params) const;
    // False once a piece was refused.
    bool isValid() const { return m_valid; }

    // Sets the method (or keeps it) and empties every piece.
    void reset(SQLMethod method);
    void reset();

private:
    // Text of one piece in both forms.
    struct Piece {
        CData literal;
        CData bound;
        std::vector<CData> params;
        bool empty() const { return literal.empty(); }
        void clear();
        void append(const char* text);
        void append(const CData& text);
        void appendValue(const CData& text, bool quoted);
    };

    void setValue(const char* name, const CData& text, bool quoted);
    void addCondition(const char* name, const CData& text, bool quoted, const char* join,
                      const char* op);
    bool checkName(const char* name, const char* what);
    CData build(bool bound, std::vector<CData>* params) const;

    Piece m_table;
    Piece m_columns;
    Piece m_conditions;
    Piece m_extension;
    Piece m_values;
    SQLMethod m_method;
    bool m_valid = true;
};

}  // namespace Sql
}  // namespace ORLEX
