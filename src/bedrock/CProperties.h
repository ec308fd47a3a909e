#pragma once

// Ordered name/value pairs of CData with text, query-string, ini-file and
// JSON forms. Names compare exactly (CData::operator==); setProperty keeps
// each name once, in first-insertion order. No lock: one thread at a time.

#include <iosfwd>
#include <memory>
#include <utility>
#include <vector>

#include "bedrock/BedrockExport.h"
#include "bedrock/CData.h"

namespace ORLEX {

class BEDROCK_API CProperties {
public:
    using Pairs = std::vector<std::pair<CData, CData>>;

    CProperties();
    CProperties(const CProperties& o);
    CProperties& operator=(const CProperties& o);
    ~CProperties();

    // Replaces the value of the pair with that name or appends a new pair; a
    // null name or value does nothing.
    void setProperty(const char* name, const char* value);
    void setProperty(const CData& name, const CData& value);
    void setProperty(const char* name, int value);
    void setProperty(const char* name, unsigned value);
    // "true" or "false".
    void setProperty(const char* name, bool value);
    // Fixed-point text with 4 decimals.
    void setProperty(const char* name, double value);
    // Parses "name = value" (name up to the first '='); -1 for a null line or
    // an empty name, else 0.
    int setProperty(const char* line);

    // 0, or -1 when the name is absent.
    int removeProperty(const char* name);
    int removeProperty(const CData& name);

    // The stored value, or null; valid until the set changes.
    CData* getPropertyPtr(const char* name);
    const CData* getPropertyPtr(const char* name) const;
    // The value, or def ("" for a null def); valid until the set changes.
    const char* getProperty(const char* name, const char* def) const;
    CData getProperty(const CData& name, const CData& def) const;
    // CData::convertInt of the value, or def when absent.
    int getInt(const char* name, int def) const;
    unsigned getUint(const char* name, unsigned def) const;
    // True exactly for the value "true"; def when absent.
    bool getBool(const char* name, bool def) const;
    double getDouble(const char* name, double def) const;
    bool hasProperty(const char* name) const;
    // Also copies the value into out when present.
    bool hasProperty(const char* name, CData& out) const;

    int size() const;
    bool empty() const;
    void clear();
    // Appends the names in order (out is not cleared).
    void names(std::vector<CData>& out) const;
    const Pairs& getPropertiesPairs() const { return *m_pairs; }

    // "n=v<sep>n=v" pairs; names run to the next '=' (separators included),
    // names and values are trimmed of spaces, empty names are skipped. -1 for
    // null text, else 0.
    int fromString(const char* text, char separator, bool lowerCaseNames);
    // fromString with '&' (no percent-decoding).
    int fromQueryString(const char* text, bool lowerCaseNames);
    // "name = value" lines of a file ('#' comments, sections ignored); the
    // number of pairs afterwards, or -1 when the file cannot be opened.
    int fromIniFile(const char* path);
    // A JSON array of {"name": "...", "value": "..."} objects; the number of
    // pairs afterwards, or -1 for invalid JSON or a root that is no array.
    int fromJsonArrayString(const char* text);
    // name=value joined by separator; "" for an empty set.
    CData toString(char separator) const;
    // [{"name":"N","value":"V"},...] with JSON string escapes, no blanks.
    CData toJsonString() const;
    // name=value (or the name alone for an empty value) joined by separator.
    std::ostream& encode(std::ostream& out, char separator) const;

private:
    Pairs::iterator find(const char* name);
    Pairs::const_iterator find(const char* name) const;

    std::unique_ptr<Pairs> m_pairs;
};

}  // namespace ORLEX
