#include "platform/office/ZipPackage.h"

#include <Poco/DateTime.h>
#include <Poco/Exception.h>
#include <Poco/Path.h>
#include <Poco/Zip/Compress.h>
#include <Poco/Zip/ZipArchive.h>
#include <Poco/Zip/ZipStream.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "bedrock/AtomicFile.h"
#include "bedrock/ByteOrder.h"

namespace office {

namespace {

// The signature of compound binary files: binary workbooks, and Open XML
// workbooks encrypted with a password.
const char kCompoundFileSignature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

bool equalsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// True when every zip64 end-of-directory record in the package claims no more
// bytes than follow it. The zip reader allocates what such a record claims
// before it reads, so a damaged one could ask for petabytes. The records are
// walked in order, as the reader meets them, so that the signature's bytes in
// a part's name or data are not taken for a record; from where the walk cannot
// follow (sizes after the data, zip64 sizes, unknown bytes) every signature is
// checked.
bool zip64RecordsFit(const std::string& bytes) {
    using ORLEX::Bytes::loadLE16;
    using ORLEX::Bytes::loadLE32;
    constexpr uint32_t kLocalHeader = 0x04034B50;
    constexpr uint32_t kDirectoryHeader = 0x02014B50;
    constexpr uint32_t kZip64End = 0x06064B50;
    constexpr uint32_t kZip64Locator = 0x07064B50;
    constexpr uint32_t kEnd = 0x06054B50;
    const auto fits = [&](size_t at) {
        return at + 12 <= bytes.size() &&
               ORLEX::Bytes::loadLE64(bytes.data() + at + 4) <= bytes.size() - at - 12;
    };
    size_t at = 0;
    while (at + 4 <= bytes.size()) {
        const char* p = bytes.data() + at;
        const size_t left = bytes.size() - at;
        const uint32_t signature = loadLE32(p);
        if (signature == kLocalHeader && left >= 30) {
            const bool sizesAfterData = (loadLE16(p + 6) & 0x0008) != 0;
            const uint32_t packed = loadLE32(p + 18);
            if (sizesAfterData || packed == 0xFFFFFFFF || loadLE32(p + 22) == 0xFFFFFFFF) {
                break;
            }
            at += 30 + size_t{loadLE16(p + 26)} + loadLE16(p + 28) + packed;
        } else if (signature == kDirectoryHeader && left >= 46) {
            at += 46 + size_t{loadLE16(p + 28)} + loadLE16(p + 30) + loadLE16(p + 32);
        } else if (signature == kZip64End) {
            if (!fits(at)) {
                return false;
            }
            at += 12 + static_cast<size_t>(ORLEX::Bytes::loadLE64(p + 4));
        } else if (signature == kZip64Locator && left >= 20) {
            at += 20;
        } else if (signature == kEnd && left >= 22) {
            at += 22 + size_t{loadLE16(p + 20)};
        } else {
            break;
        }
    }
    if (at >= bytes.size()) {
        return true;
    }
    static const char kSignature[] = "PK\x06\x06";
    for (size_t found = bytes.find(kSignature, at, 4); found != std::string::npos;
         found = bytes.find(kSignature, found + 1, 4)) {
        if (!fits(found)) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool ZipPackage::load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0) {
        error = "cannot read " + path;
        return false;
    }
    if (static_cast<uint64_t>(size) > m_limits.maxPackageBytes) {
        error = path + " is larger than " + std::to_string(m_limits.maxPackageBytes >> 20) + " MiB";
        return false;
    }
    std::string bytes(static_cast<size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(bytes.data(), size)) {
        error = "cannot read " + path;
        return false;
    }
    if (!loadBytes(bytes, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool ZipPackage::loadBytes(const std::string& bytes, std::string& error) {
    m_parts.clear();
    if (bytes.compare(0, 8, kCompoundFileSignature, 8) == 0) {
        error = "not an Open XML workbook (a binary .xls workbook or an encrypted one)";
        return false;
    }
    if (bytes.compare(0, 4, "PK\x03\x04", 4) != 0) {
        error = "not a zip package";
        return false;
    }
    if (!zip64RecordsFit(bytes)) {
        error = "damaged zip package: a zip64 directory record claims more than the file holds";
        return false;
    }
    try {
        std::istringstream in(bytes);
        Poco::Zip::ZipArchive archive(in);
        std::vector<const Poco::Zip::ZipLocalFileHeader*> headers;
        for (auto it = archive.headerBegin(); it != archive.headerEnd(); ++it) {
            headers.push_back(&it->second);
        }
        if (headers.size() > m_limits.maxParts) {
            error = "more than " + std::to_string(m_limits.maxParts) + " parts";
            return false;
        }
        std::sort(headers.begin(), headers.end(), [](const auto* a, const auto* b) {
            return a->getStartPos() < b->getStartPos();
        });
        uint64_t total = 0;
        for (const auto* header : headers) {
            if (header->isDirectory()) {
                continue;
            }
            if (header->isEncrypted()) {
                error = "encrypted part " + header->getFileName();
                return false;
            }
            const auto method = header->getCompressionMethod();
            if (method != Poco::Zip::ZipCommon::CM_STORE &&
                method != Poco::Zip::ZipCommon::CM_DEFLATE) {
                error = "unsupported compression of part " + header->getFileName();
                return false;
            }
            // Positioned at the data by hand: Poco's own repositioning fails
            // for parts whose sizes follow their data (LibreOffice writes those).
            in.clear();
            in.seekg(header->getDataStartPos());
            Poco::Zip::ZipInputStream part(in, *header, false);
            std::string content;
            char buffer[16384];
            while (part.read(buffer, sizeof buffer) || part.gcount() > 0) {
                total += static_cast<uint64_t>(part.gcount());
                if (total > m_limits.maxTotalBytes) {
                    error = "parts larger than " + std::to_string(m_limits.maxTotalBytes >> 20) +
                            " MiB unpacked";
                    m_parts.clear();
                    return false;
                }
                content.append(buffer, static_cast<size_t>(part.gcount()));
            }
            if (part.bad()) {
                error = "damaged part " + header->getFileName();
                m_parts.clear();
                return false;
            }
            if (find(header->getFileName()) >= 0) {
                error = "part " + header->getFileName() + " appears twice";
                m_parts.clear();
                return false;
            }
            m_parts.emplace_back(header->getFileName(), std::move(content));
        }
    } catch (const Poco::Exception& e) {
        error = "damaged zip package: " + e.displayText();
        m_parts.clear();
        return false;
    } catch (const std::exception& e) {
        error = std::string("damaged zip package: ") + e.what();
        m_parts.clear();
        return false;
    }
    return true;
}

int ZipPackage::find(std::string_view name) const {
    for (size_t i = 0; i < m_parts.size(); ++i) {
        if (m_parts[i].first == name) {
            return static_cast<int>(i);
        }
    }
    for (size_t i = 0; i < m_parts.size(); ++i) {
        if (equalsNoCase(m_parts[i].first, name)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const std::string* ZipPackage::part(std::string_view name) const {
    const int i = find(name);
    return i < 0 ? nullptr : &m_parts[static_cast<size_t>(i)].second;
}

std::string ZipPackage::storedName(std::string_view name) const {
    const int i = find(name);
    return i < 0 ? std::string() : m_parts[static_cast<size_t>(i)].first;
}

void ZipPackage::setPart(std::string_view name, std::string bytes) {
    const int i = find(name);
    if (i >= 0) {
        m_parts[static_cast<size_t>(i)].second = std::move(bytes);
    } else {
        m_parts.emplace_back(std::string(name), std::move(bytes));
    }
}

void ZipPackage::removePart(std::string_view name) {
    const int i = find(name);
    if (i >= 0) {
        m_parts.erase(m_parts.begin() + i);
    }
}

bool ZipPackage::toBytes(std::string& out, std::string& error) const {
    try {
        std::ostringstream stream;
        Poco::Zip::Compress zip(stream, true);
        const Poco::DateTime now;
        for (const auto& [name, bytes] : m_parts) {
            std::istringstream content(bytes);
            // An empty part is stored: there is nothing to deflate.
            zip.addFile(content, now, Poco::Path(name, Poco::Path::PATH_UNIX),
                        bytes.empty() ? Poco::Zip::ZipCommon::CM_STORE
                                      : Poco::Zip::ZipCommon::CM_DEFLATE,
                        Poco::Zip::ZipCommon::CL_SUPERFAST);
        }
        zip.close();
        out = stream.str();
    } catch (const Poco::Exception& e) {
        error = "cannot pack the workbook: " + e.displayText();
        return false;
    }
    return true;
}

bool ZipPackage::save(const std::string& path, std::string& error) const {
    std::string bytes;
    return toBytes(bytes, error) && ORLEX::writeFileAtomically(path, bytes, ORLEX::FileAccess::Shared, &error);
}

}  // namespace office
