#pragma once

// The parts of a zip package (an .xlsx file) held in memory, in the order of
// the archive. Parts the caller does not change are written back with the
// same bytes.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/office/OfficeExport.h"

namespace office {

class OFFICE_API ZipPackage {
public:
    // Bounds against archives that would unpack without end.
    struct Limits {
        size_t maxParts = 10000;
        uint64_t maxPackageBytes = 512ull << 20;  // the file itself
        uint64_t maxTotalBytes = 1024ull << 20;   // all parts unpacked
    };

    ZipPackage() = default;
    explicit ZipPackage(const Limits& limits) : m_limits(limits) {}

    // Reads every part of the zip file at path. False with error when the
    // file cannot be read, is no zip archive (a binary or encrypted workbook
    // says so), is damaged, encrypted or beyond the limits.
    bool load(const std::string& path, std::string& error);
    // The same from the file's bytes.
    bool loadBytes(const std::string& bytes, std::string& error);

    // The part's bytes, or null when the package has no such part. Names are
    // matched exactly first, then case-blind (part names are case-blind).
    const std::string* part(std::string_view name) const;
    bool has(std::string_view name) const { return part(name) != nullptr; }
    // The name as stored of a part matched case-blind (empty when none).
    std::string storedName(std::string_view name) const;
    // Replaces a part's bytes, or appends a new part.
    void setPart(std::string_view name, std::string bytes);
    // Removes a part (nothing when missing).
    void removePart(std::string_view name);
    const std::vector<std::pair<std::string, std::string>>& parts() const { return m_parts; }

    // The zip archive of all parts (deflated), in memory.
    bool toBytes(std::string& out, std::string& error) const;
    // Writes the archive to path through a temporary file and a rename.
    bool save(const std::string& path, std::string& error) const;

private:
    int find(std::string_view name) const;

    Limits m_limits;
    std::vector<std::pair<std::string, std::string>> m_parts;
};

}  // namespace office
