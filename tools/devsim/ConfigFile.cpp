#include "tools/devsim/ConfigFile.h"

#include "bedrock/ByteOrder.h"
#include "platform/tessera/TesseraConfigFile.h"

namespace devsim {

namespace {

using namespace tessera_file;

constexpr Space kFileSpaces[] = {Space::kConfig, Space::kEncodeInfo};

void appendU32(std::string& out, uint32_t v) {
    char b[4];
    ORLEX::Bytes::storeLE32(b, v);
    out.append(b, 4);
}

}  // namespace

const std::vector<ResetArea>& resetAreas() {
    static const std::vector<ResetArea> areas = {
        {0x1,
         "general",
         {{Space::kConfig, 1},
          {Space::kConfig, 10},
          {Space::kConfig, 49},
          {Space::kConfig, 0x8000025F}}},
        {0x2, "encoding", {{Space::kConfig, 3}, {Space::kConfig, 87}}},
        {0x4, "recording", {{Space::kConfig, 5}}},
        {0x10, "network", {{Space::kConfig, 2}}},
        {0x20, "alarms", {{Space::kConfig, 7}}},
        {0x200, "channel names", {{Space::kEncodeInfo, 0}}},
    };
    return areas;
}

std::string exportConfigFile(const RecordStore& store) {
    std::string body;
    uint32_t count = 0;
    for (Space space : kFileSpaces) {
        store.visit(space, [&](uint32_t number, int32_t channel, const std::string& bytes) {
            body.push_back(static_cast<char>(space));
            body.append(3, '\0');
            appendU32(body, number);
            appendU32(body, static_cast<uint32_t>(channel));
            appendU32(body, static_cast<uint32_t>(bytes.size()));
            body += bytes;
            ++count;
        });
    }
    std::string file(kConfigFileMagic, sizeof kConfigFileMagic);
    appendU32(file, kConfigFileVersion);
    appendU32(file, static_cast<uint32_t>(body.size()));
    appendU32(file, count);
    return file + body;
}

bool importConfigFile(const std::string& file, RecordStore& store, std::string* error) {
    const auto* p = reinterpret_cast<const uint8_t*>(file.data());
    if (!ConfigFileHeaderOk(p, file.size())) {
        *error = "not a configuration file of this device";
        return false;
    }
    const uint32_t count = ORLEX::Bytes::loadLE32(p + 12);
    if (count > kMaxFileRecords) {
        *error = "too many records";
        return false;
    }
    RecordStore copy = store;
    size_t at = kConfigFileHeaderSize;
    for (uint32_t i = 0; i < count; ++i) {
        if (file.size() - at < kConfigFileRecordHeaderSize) {
            *error = "a record header past the end";
            return false;
        }
        const auto space = static_cast<Space>(p[at]);
        const uint32_t number = ORLEX::Bytes::loadLE32(p + at + 4);
        const auto channel = static_cast<int32_t>(ORLEX::Bytes::loadLE32(p + at + 8));
        const uint32_t length = ORLEX::Bytes::loadLE32(p + at + 12);
        at += kConfigFileRecordHeaderSize;
        if (length > file.size() - at) {
            *error = "a record past the end";
            return false;
        }
        if (space != Space::kConfig && space != Space::kEncodeInfo) {
            *error = "a record of an unknown space";
            return false;
        }
        const std::string bytes = file.substr(at, length);
        at += length;
        const RecordRule* rule = recordRule(space, number);
        if (rule && rule->writes == RecordRule::kExact &&
            rule->addressing != RecordRule::kPerChannel && bytes.size() != rule->readSize) {
            *error = "a record of the wrong size";
            return false;
        }
        if (copy.put(space, number, channel, bytes) != RecordStore::kOk) {
            *error = "too many records";
            return false;
        }
    }
    if (at != file.size()) {
        *error = "bytes after the last record";
        return false;
    }
    store = copy;
    return true;
}

}  // namespace devsim
