#include "bedrock/CSimpleSqlBuild.h"

#include "bedrock/Logging.h"
#include "bedrock/SqlText.h"

#include <string>

namespace ORLEX {
namespace Sql {

namespace {

void logRefused(const char* what, const char* text) {
    ORLEX_LOG_ERROR("invalid sql " << what << ": " << (text ? text : "(null)"));
}

}  // namespace

void CSimpleSqlBuild::Piece::clear() {
    literal.erase();
    bound.erase();
    params.clear();
}

void CSimpleSqlBuild::Piece::append(const char* text) {
    literal += text;
    bound += text;
}

void CSimpleSqlBuild::Piece::append(const CData& text) {
    literal += text;
    bound += text;
}

void CSimpleSqlBuild::Piece::appendValue(const CData& text, bool quoted) {
    if (quoted) {
        literal += quote(text);
        bound += "?";
        params.push_back(text);
    } else {
        literal += text;
        bound += text;
    }
}

CSimpleSqlBuild::CSimpleSqlBuild(SQLMethod method) : m_method(method) {}

CSimpleSqlBuild::CSimpleSqlBuild(SQLMethod method, const char* table) : m_method(method) {
    if (table != nullptr) {
        setTable(table);
    }
}

CSimpleSqlBuild::~CSimpleSqlBuild() = default;

bool CSimpleSqlBuild::checkName(const char* name, const char* what) {
    if (isIdentifier(name)) {
        return true;
    }
    logRefused(what, name);
    m_valid = false;
    return false;
}

void CSimpleSqlBuild::setTable(const char* name) {
    if (!checkName(name, "table")) {
        return;
    }
    if (!m_table.empty()) {
        m_table.append(",");
    }
    m_table.append(name);
}

void CSimpleSqlBuild::setTable(const CData& name) {
    if (hasZeroByte(name)) {
        logRefused("table", name.c_str());
        m_valid = false;
        return;
    }
    setTable(name.c_str());
}

void CSimpleSqlBuild::setCol(const char* name) {
    if (name == nullptr || !isSelectList(CData(name))) {
        logRefused("column", name);
        m_valid = false;
        return;
    }
    if (!m_columns.empty()) {
        m_columns.append(",");
    }
    m_columns.append(name);
}

void CSimpleSqlBuild::setCol(const CData& name) {
    if (hasZeroByte(name)) {
        logRefused("column", name.c_str());
        m_valid = false;
        return;
    }
    setCol(name.c_str());
}

void CSimpleSqlBuild::setConditionWhole(const char* condition, const char* join) {
    if (join != nullptr) {
        m_conditions.append(join);
    }
    if (condition != nullptr) {
        m_conditions.append(condition);
    }
}

void CSimpleSqlBuild::addCondition(const char* name, const CData& text, bool quoted,
                                   const char* join, const char* op) {
    if (!checkName(name, "condition column")) {
        return;
    }
    if (!isComparison(op)) {
        logRefused("operator", op);
        m_valid = false;
        return;
    }
    if (join != nullptr && !isJoin(join)) {
        logRefused("join", join);
        m_valid = false;
        return;
    }
    if (join != nullptr) {
        m_conditions.append(join);
    }
    m_conditions.append(name);
    m_conditions.append(op);
    m_conditions.appendValue(text, quoted);
}

void CSimpleSqlBuild::setCondition(const char* name, int value, const char* join, const char* op) {
    addCondition(name, CData(value), false, join, op);
}

void CSimpleSqlBuild::setCondition(const char* name, unsigned value, const char* join,
                                   const char* op) {
    addCondition(name, CData(value), false, join, op);
}

void CSimpleSqlBuild::setCondition(const char* name, const char* value, const char* join,
                                   const char* op) {
    addCondition(name, CData(value), true, join, op);
}

void CSimpleSqlBuild::setCondition(const char* name, const CData& value, const char* join,
                                   const char* op) {
    addCondition(name, value, true, join, op);
}

void CSimpleSqlBuild::setValue(const char* name, const CData& text, bool quoted) {
    if (m_method != SQL_UPDATE && m_method != SQL_INSERT) {
        return;
    }
    if (!checkName(name, "column")) {
        return;
    }
    if (!m_columns.empty()) {
        m_columns.append(", ");
    }
    m_columns.append(name);
    if (m_method == SQL_UPDATE) {
        m_columns.append("=");
        m_columns.appendValue(text, quoted);
    } else {
        if (!m_values.empty()) {
            m_values.append(", ");
        }
        m_values.appendValue(text, quoted);
    }
}

void CSimpleSqlBuild::setValue(const char* name, const char* value) {
    setValue(name, CData(value), true);
}

void CSimpleSqlBuild::setValue(const char* name, const CData& value) {
    setValue(name, value, true);
}

void CSimpleSqlBuild::setValue(const char* name, int value) {
    setValue(name, CData(value), false);
}

void CSimpleSqlBuild::setValue(const char* name, unsigned value) {
    setValue(name, CData(value), false);
}

void CSimpleSqlBuild::setValue(const char* name, double value) {
    setValue(name, CData(value, 4), false);
}

void CSimpleSqlBuild::setGroupBy(const char* text) {
    if (!isOrderList(text)) {
        logRefused("group by", text);
        m_valid = false;
        return;
    }
    if (!m_extension.empty()) {
        m_extension.append(" ");
    }
    m_extension.append("group by ");
    m_extension.append(text);
}

void CSimpleSqlBuild::setOrderBy(const char* text) {
    if (!isOrderList(text)) {
        logRefused("order by", text);
        m_valid = false;
        return;
    }
    if (!m_extension.empty()) {
        m_extension.append(" ");
    }
    m_extension.append("order by ");
    m_extension.append(text);
}

void CSimpleSqlBuild::setExtend(const char* text) {
    if (text == nullptr) {
        return;
    }
    if (!m_extension.empty()) {
        m_extension.append(" ");
    }
    m_extension.append(text);
}

CData CSimpleSqlBuild::build(bool bound, std::vector<CData>* params) const {
    if (!m_valid) {
        return CData("");
    }
    // An insert has no place for conditions.
    if (m_method == SQL_INSERT && !m_conditions.empty()) {
        logRefused("insert with conditions", m_conditions.literal.c_str());
        return CData("");
    }
    auto text = [bound](const Piece& p) -> const CData& { return bound ? p.bound : p.literal; };
    auto take = [params](const Piece& p) {
        if (params != nullptr) {
            params->insert(params->end(), p.params.begin(), p.params.end());
        }
    };
    CData sql;
    switch (m_method) {
        case SQL_SELECT:
            sql += "select ";
            sql += text(m_columns);
            sql += " from ";
            sql += text(m_table);
            break;
        case SQL_INSERT:
            sql += "insert into ";
            break;
        case SQL_UPDATE:
            sql += "update ";
            sql += text(m_table);
            sql += " set ";
            sql += text(m_columns);
            take(m_columns);
            break;
        case SQL_DELETE:
            sql += "delete from ";
            sql += text(m_table);
            break;
        default:
            break;
    }
    if (!m_conditions.empty()) {
        sql += " where ";
        sql += text(m_conditions);
        take(m_conditions);
    }
    if (m_method == SQL_INSERT) {
        sql += text(m_table);
        sql += "(";
        sql += text(m_columns);
        sql += ")";
        sql += " values (";
        sql += text(m_values);
        sql += ")";
        take(m_values);
    }
    if (m_method == SQL_SELECT && !m_extension.empty()) {
        sql += " ";
        sql += text(m_extension);
    }
    return sql;
}

CData CSimpleSqlBuild::getSql() const {
    return build(false, nullptr);
}

CData CSimpleSqlBuild::getBoundSql(std::vector<CData>& params) const {
    params.clear();
    CData sql = build(true, &params);
    if (sql.empty()) {
        params.clear();
    }
    return sql;
}

void CSimpleSqlBuild::reset(SQLMethod method) {
    m_method = method;
    reset();
}

void CSimpleSqlBuild::reset() {
    m_table.clear();
    m_columns.clear();
    m_conditions.clear();
    m_extension.clear();
    m_values.clear();
    m_valid = true;
}

}  // namespace Sql
}  // namespace ORLEX
