#include "prodtest/AudioTestConfig.h"

#include <Poco/String.h>
#include <sys/stat.h>

#include <cstdlib>

#include "bedrock/Logging.h"
#include "bedrock/Singleton.h"
#include "platform/win32/PrivateProfile.h"

namespace {

constexpr const char* kFileName = "QelAudioCfg.ini";
constexpr const char* kDefaultBroadcastFile = "Broadcast.ulaw";
constexpr DWORD kValueBuffer = 1024;

std::string ReadValue(const std::string& section, const std::string& key, const std::string& def,
                      const std::string& file) {
    char buffer[kValueBuffer] = {};
    GetPrivateProfileString(section.c_str(), key.c_str(), def.c_str(), buffer, kValueBuffer,
                            file.c_str());
    return buffer;
}

// Empty name, 1 channel, 16 bits, 8000 Hz.
tagAudioWaveFormat FallbackFormat() {
    tagAudioWaveFormat f;
    f.channels = 1;
    f.bitsPerSample = 16;
    f.sampleRate = 8000;
    return f;
}

// A number piece of a format value, read as a decimal integer.
unsigned long DecimalOf(const std::string& piece) {
    return std::strtoul(piece.c_str(), nullptr, 10);
}

}  // namespace

bool SplitText(const std::string& text, const std::string& separator,
               std::vector<std::string>& out) {
    if (separator.empty()) {
        if (!text.empty()) {
            out.push_back(text);
        }
        return !text.empty();
    }
    bool any = false;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::string::npos) {
            end = text.size();
        }
        if (end > start) {
            out.push_back(text.substr(start, end - start));
            any = true;
        }
        start = end + separator.size();
    }
    return any;
}

bool ParseAudioFormat(const std::string& text, tagAudioWaveFormat& format) {
    std::vector<std::string> pieces;
    if (!SplitText(text, ":", pieces) || pieces.size() != 4) {
        return false;
    }
    format.name = pieces[0];
    format.sampleRate = static_cast<uint32_t>(DecimalOf(pieces[1]));
    format.bitsPerSample = static_cast<uint16_t>(DecimalOf(pieces[2]));
    format.channels = static_cast<uint16_t>(DecimalOf(pieces[3]));
    return true;
}

TalkRecord MakeTalkRecord(const AudioTestConfig& config, const std::string& deviceType,
                          int formatSelection) {
    static const char* const kCodes[] = {"PCM", "G711A", "G711U", "AAC"};
    TalkRecord record = {{0, static_cast<uint32_t>(formatSelection), 0, 0, 0}};
    std::shared_ptr<tagAudioWaveFormat> format = config.DefaultFormat();
    if (auto type = config.FindDeviceType(deviceType)) {
        format = std::make_shared<tagAudioWaveFormat>(type->format);
        for (uint32_t code = 0; code < 4; ++code) {
            if (type->format.name == kCodes[code]) {
                record.fields[1] = code;
            }
        }
    }
    if (format) {
        record.fields[2] = format->channels;
        record.fields[3] = format->bitsPerSample;
        record.fields[4] = format->sampleRate;
    }
    return record;
}

AudioTestConfig* AudioTestConfig::Instance() {
    return ORLEX::Singleton<AudioTestConfig>::instance();
}

AudioTestConfig::~AudioTestConfig() {
    CloseBroadcastFile();
}

void AudioTestConfig::Load(const std::string& programDir) {
    CloseBroadcastFile();
    m_deviceTypes.clear();
    m_broadcast.reset();
    m_defaultFormat.reset();
    std::string file = programDir + kFileName;
    LoadDefaultFormat(file);
    LoadDeviceTypes(file);
    LoadBroadcast(programDir, file);
}

void AudioTestConfig::LoadDefaultFormat(const std::string& file) {
    tagAudioWaveFormat format;
    if (ParseAudioFormat(ReadValue("default", "audio", "", file), format)) {
        m_defaultFormat = std::make_shared<tagAudioWaveFormat>(format);
    }
    if (!m_defaultFormat) {
        m_defaultFormat = std::make_shared<tagAudioWaveFormat>(FallbackFormat());
    }
}

void AudioTestConfig::LoadDeviceTypes(const std::string& file) {
    std::string types = Poco::trim(ReadValue("configuration", "TYPE", "", file));
    std::vector<std::string> sections;
    if (!SplitText(types, ";", sections)) {
        return;
    }
    for (const std::string& section : sections) {
        auto configuration = std::make_shared<tagAudioConfiguration>();
        configuration->regex = ReadValue(section, "regex", "", file);
        if (!configuration->regex.empty()) {
            try {
                configuration->compiled = std::regex(configuration->regex, std::regex::ECMAScript);
            } catch (const std::regex_error& e) {
                // One broken line of the file costs its section, not the program.
                ORLEX_LOG_ERROR(kFileName << ": section [" << section << "] regex \""
                                          << configuration->regex << "\" is no valid regular "
                                          << "expression (" << e.what() << "); section skipped");
                continue;
            }
        }
        if (!ParseAudioFormat(ReadValue(section, "device", "", file), configuration->format)) {
            continue;
        }
        std::vector<std::string> names;
        SplitText(section, "|", names);
        for (const std::string& name : names) {
            m_deviceTypes.emplace(name, configuration);  // an existing name keeps its first
        }
    }
}

void AudioTestConfig::LoadBroadcast(const std::string& programDir, const std::string& file) {
    m_broadcast = std::make_shared<tagBroadcastConfiguration>();
    m_broadcast->format = FallbackFormat();
    std::string name = Poco::trim(ReadValue("broadcast", "filename", kDefaultBroadcastFile, file));
    if (name.empty()) {
        return;
    }
    m_broadcast->path = programDir + name;
    struct stat info {};
    if (::stat(m_broadcast->path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) {
        return;
    }
    std::FILE* probe = std::fopen(m_broadcast->path.c_str(), "rb");
    if (probe == nullptr) {
        return;
    }
    std::fclose(probe);
    ParseAudioFormat(ReadValue("broadcast", "format", "", file), m_broadcast->format);
}

std::shared_ptr<tagAudioConfiguration> AudioTestConfig::FindDeviceType(
    const std::string& deviceType) const {
    if (deviceType.empty()) {
        return nullptr;
    }
    for (const auto& [name, configuration] : m_deviceTypes) {
        if (!configuration->regex.empty() &&
            std::regex_match(deviceType, configuration->compiled)) {
            return configuration;
        }
    }
    std::size_t dash = deviceType.find('-');
    if (dash != std::string::npos && dash > 0) {
        auto found = m_deviceTypes.find(deviceType.substr(0, dash));
        if (found != m_deviceTypes.end()) {
            return found->second;
        }
    }
    return nullptr;
}

bool AudioTestConfig::IsBroadcastOpen() const {
    return m_broadcast && m_broadcast->file != nullptr;
}

bool AudioTestConfig::OpenBroadcastFile() {
    if (!m_broadcast) {
        return false;
    }
    if (m_broadcast->file != nullptr) {
        std::rewind(m_broadcast->file);
        return true;
    }
    if (m_broadcast->path.empty()) {
        return false;
    }
    m_broadcast->file = std::fopen(m_broadcast->path.c_str(), "rb");
    return m_broadcast->file != nullptr;
}

void AudioTestConfig::CloseBroadcastFile() {
    if (m_broadcast && m_broadcast->file != nullptr) {
        std::fclose(m_broadcast->file);
        m_broadcast->file = nullptr;
    }
}

int AudioTestConfig::ReadBroadcastChunk(char* buffer, std::size_t n) {
    if (buffer == nullptr || n == 0 || !IsBroadcastOpen()) {
        return 0;
    }
    if (std::fread(buffer, 1, n, m_broadcast->file) == n) {
        return 1;
    }
    std::rewind(m_broadcast->file);
    return 0;
}
