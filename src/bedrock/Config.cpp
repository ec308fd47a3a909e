#include "bedrock/Config.h"

#include "bedrock/CData.h"
#include "bedrock/Logging.h"
#include "bedrock/CSimpleSqlBuild.h"
#include "bedrock/CSqliteObj.h"

#include <Poco/Exception.h>
#include <Poco/Util/Application.h>

#include <vector>

namespace ORLEX {
namespace Config {

namespace {

Poco::Util::LayeredConfiguration& hostConfig() {
    return Poco::Util::Application::instance().config();
}

// Runs one built statement with its values bound; true on success.
bool runBound(const Sql::CSimpleSqlBuild& build, int* changes) {
    std::vector<CData> params;
    const CData sql = build.getBoundSql(params);
    if (sql.empty()) {
        return false;
    }
    CSqliteObj db;
    if (db.Exce(sql, params) != 0) {
        return false;
    }
    if (changes != nullptr) {
        *changes = db.GetChanges();
    }
    return true;
}

bool insertParam(const char* key, const char* value) {
    Sql::CSimpleSqlBuild insert(Sql::SQL_INSERT, "config");
    insert.setValue("config_value", value);
    insert.setValue("config_name", key);
    return runBound(insert, nullptr);
}

}  // namespace

std::string getString(const char* key, const std::string& def) {
    try {
        return hostConfig().getString(key, def);
    } catch (const Poco::Exception&) {
        return def;
    }
}

bool getBool(const char* key, bool def) {
    try {
        return hostConfig().getBool(key, def);
    } catch (const Poco::Exception&) {
        return def;
    }
}

int getInt(const char* key, int def) {
    try {
        return hostConfig().getInt(key, def);
    } catch (const Poco::Exception&) {
        return def;
    }
}

unsigned getUint(const char* key, unsigned def) {
    try {
        return hostConfig().getUInt(key, def);
    } catch (const Poco::Exception&) {
        return def;
    }
}

double getDouble(const char* key, double def) {
    try {
        return hostConfig().getDouble(key, def);
    } catch (const Poco::Exception&) {
        return def;
    }
}

std::string formatString(const std::string& text) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        const size_t pct = text.find('%', i);
        if (pct == std::string::npos) {
            out.append(text, i, std::string::npos);
            break;
        }
        out.append(text, i, pct - i);
        const size_t close = text.find('%', pct + 1);
        if (close == std::string::npos) {
            out.append(text, pct, std::string::npos);
            break;
        }
        out += getString(text.substr(pct + 1, close - pct - 1).c_str(), "");
        i = close + 1;
    }
    return out;
}

bool SaveParam(const char* key, const char* value) {
    if (key == nullptr || value == nullptr) {
        return false;
    }
    try {
        std::string current;
        bool known = true;
        try {
            current = hostConfig().getString(key);
        } catch (const Poco::NotFoundException&) {
            known = false;
        }
        if (known && current == value) {
            return true;
        }
        // Update first, insert when no row has the key: a key known only to
        // the running configuration gets its row (or the value is lost at the
        // next start), and a key the table already holds is not doubled.
        Sql::CSimpleSqlBuild update(Sql::SQL_UPDATE, "config");
        update.setValue("config_value", value);
        update.setCondition("config_name", key, nullptr, "=");
        int changes = 0;
        bool ok = runBound(update, &changes);
        if (ok && changes == 0) {
            ok = insertParam(key, value);
        }
        if (ok) {
            hostConfig().setString(key, value);
        }
        return ok;
    } catch (const Poco::Exception& e) {
        ORLEX_LOG_ERROR("SaveParam error: " << e.name() << " " << e.message());
        return false;
    }
}

bool SaveParam(const char* key, int value) {
    return SaveParam(key, CData(value).c_str());
}

bool SaveParam(const char* key, unsigned value) {
    return SaveParam(key, CData(value).c_str());
}

bool SaveParam(const char* key, bool value) {
    return SaveParam(key, value ? "true" : "false");
}

bool SaveParam(const char* key, double value) {
    return SaveParam(key, CData(value, 4).c_str());
}

}  // namespace Config
}  // namespace ORLEX
