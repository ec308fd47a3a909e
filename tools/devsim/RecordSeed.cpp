#include "tools/devsim/RecordSeed.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "bedrock/ByteOrder.h"

namespace devsim {

namespace {

// Largest record a seed builds (the largest record of the table is 298480 bytes).
constexpr uint64_t kMaxSeedRecord = 1u << 20;

std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) {
        s.replace(at, from.size(), to);
    }
    return s;
}

std::string withDevice(std::string s, const SeedContext& ctx, int32_t channel) {
    s = replaceAll(s, "{dev}", std::to_string(ctx.device));
    s = replaceAll(s, "{channels}", std::to_string(ctx.channels));
    s = replaceAll(s, "{name}", ctx.name);
    s = replaceAll(s, "{devno}", ctx.devno);
    s = replaceAll(s, "{version}", ctx.version);
    s = replaceAll(s, "{ip}", ctx.ip);
    s = replaceAll(s, "{mask}", ctx.mask);
    s = replaceAll(s, "{gateway}", ctx.gateway);
    s = replaceAll(s, "{mac}", ctx.mac);
    s = replaceAll(s, "{dns1}", ctx.dns1);
    s = replaceAll(s, "{dns2}", ctx.dns2);
    s = replaceAll(s, "{ch}", std::to_string(channel));
    s = replaceAll(s, "{ch1}", std::to_string(channel + 1));
    return s;
}

bool parseNumber(const std::string& text, int64_t min, int64_t max, int64_t* out) {
    if (text.empty()) {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 0);
    if (errno != 0 || *end != 0 || v < min || v > max) {
        return false;
    }
    *out = v;
    return true;
}

struct Field {
    std::string type;
    uint64_t offset = 0;
    uint64_t stride = 0;
    uint64_t count = 1;
    std::string value;
};

// TYPE@OFFSET[+STRIDExCOUNT]=VALUE (placeholders already replaced, {i} left in the value).
bool parseField(const std::string& word, Field* f, std::string* error) {
    const size_t at = word.find('@');
    const size_t eq = word.find('=');
    if (at == std::string::npos || eq == std::string::npos || eq < at) {
        *error = "expected TYPE@OFFSET=VALUE: " + word;
        return false;
    }
    f->type = word.substr(0, at);
    static const char* types[] = {"u8", "u16", "u32", "i32", "text", "hex"};
    if (std::find(std::begin(types), std::end(types), f->type) == std::end(types)) {
        *error = "unknown field type: " + f->type;
        return false;
    }
    std::string where = word.substr(at + 1, eq - at - 1);
    f->value = word.substr(eq + 1);
    int64_t v = 0;
    const size_t plus = where.find('+');
    if (plus != std::string::npos) {
        const std::string repeat = where.substr(plus + 1);
        where = where.substr(0, plus);
        const size_t x = repeat.find('x');
        int64_t stride = 0, count = 0;
        if (x == std::string::npos ||
            !parseNumber(repeat.substr(0, x), 1, kMaxSeedRecord, &stride) ||
            !parseNumber(repeat.substr(x + 1), 1, kMaxSeedRecord, &count)) {
            *error = "expected +STRIDExCOUNT: " + word;
            return false;
        }
        f->stride = static_cast<uint64_t>(stride);
        f->count = static_cast<uint64_t>(count);
    }
    if (!parseNumber(where, 0, kMaxSeedRecord, &v)) {
        *error = "bad offset: " + word;
        return false;
    }
    f->offset = static_cast<uint64_t>(v);
    return true;
}

// The bytes of one field value.
bool fieldBytes(const Field& f, const std::string& value, std::string* out, std::string* error) {
    int64_t v = 0;
    if (f.type == "text") {
        *out = value + std::string(1, '\0');
        return true;
    }
    if (f.type == "hex") {
        if (value.size() % 2 != 0) {
            *error = "odd number of hex digits: " + value;
            return false;
        }
        out->clear();
        for (size_t i = 0; i < value.size(); i += 2) {
            if (!std::isxdigit(static_cast<unsigned char>(value[i])) ||
                !std::isxdigit(static_cast<unsigned char>(value[i + 1]))) {
                *error = "bad hex digits: " + value;
                return false;
            }
            out->push_back(
                static_cast<char>(std::strtoul(value.substr(i, 2).c_str(), nullptr, 16)));
        }
        return true;
    }
    const size_t width = f.type == "u8" ? 1 : f.type == "u16" ? 2 : 4;
    const int64_t min = f.type == "i32" ? INT32_MIN : 0;
    const int64_t max = f.type == "u8"    ? 0xFF
                        : f.type == "u16" ? 0xFFFF
                        : f.type == "u32" ? 0xFFFFFFFFll
                                          : INT32_MAX;
    if (!parseNumber(value, min, max, &v)) {
        *error = "bad " + f.type + " value: " + value;
        return false;
    }
    out->assign(width, '\0');
    auto* p = reinterpret_cast<uint8_t*>(&(*out)[0]);
    if (width == 1) {
        p[0] = static_cast<uint8_t>(v);
    } else if (width == 2) {
        ORLEX::Bytes::storeLE16(p, static_cast<uint16_t>(v));
    } else {
        ORLEX::Bytes::storeLE32(p, static_cast<uint32_t>(v));
    }
    return true;
}

struct Head {
    Space space = Space::kConfig;
    uint32_t number = 0;
    bool allChannels = false;
    int32_t channel = -1;
    std::string size;  // "" = default
    uint8_t fill = 0;
    std::vector<std::string> fields;
};

bool parseHead(const std::vector<std::string>& words, Head* h, std::string* error) {
    if (words.size() < 2 || !spaceByName(words[0], &h->space) || h->space == Space::kUserLock) {
        *error =
            "expected SPACE NUMBER (config, ability, state, log, users, alarm-io, "
            "record-state, encode-info, disk-state, config-file, video-effect)";
        return false;
    }
    int64_t v = 0;
    if (!parseNumber(words[1], 0, 0xFFFFFFFFll, &v)) {
        *error = "bad number: " + words[1];
        return false;
    }
    h->number = static_cast<uint32_t>(v);
    for (size_t i = 2; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (w.rfind("ch=", 0) == 0) {
            h->allChannels = w == "ch=all";
            if (!h->allChannels) {
                // Channels 0..31, and the platform ids of the records that have them.
                if (!parseNumber(w.substr(3), -1, 65535, &v) ||
                    (v > 31 && recordRuleAt(h->space, h->number, static_cast<int32_t>(v)) ==
                                   recordRule(h->space, h->number))) {
                    *error = "bad channel: " + w;
                    return false;
                }
                h->channel = static_cast<int32_t>(v);
            }
        } else if (w.rfind("size=", 0) == 0) {
            h->size = w.substr(5);
        } else if (w.rfind("fill=", 0) == 0) {
            if (!parseNumber(w.substr(5), 0, 255, &v)) {
                *error = "bad fill: " + w;
                return false;
            }
            h->fill = static_cast<uint8_t>(v);
        } else {
            h->fields.push_back(w);
        }
    }
    return true;
}

}  // namespace

std::vector<std::string> seedWords(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false, any = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\\' && i + 1 < line.size()) {
            word += line[++i];
            any = true;
        } else if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (any) {
                words.push_back(word);
            }
            word.clear();
            any = false;
        } else {
            word += c;
            any = true;
        }
    }
    if (any) {
        words.push_back(word);
    }
    return words;
}

bool RecordSeed::parse(const std::string& words, RecordSeed* seed, std::string* error) {
    seed->m_text = words;
    Head head;
    if (!parseHead(seedWords(words), &head, error)) {
        return false;
    }
    SeedContext probe;
    std::string bytes;
    return seed->build(probe, head.allChannels ? 0 : head.channel, &bytes, error);
}

bool RecordSeed::build(const SeedContext& ctx, int32_t channel, std::string* bytes,
                       std::string* error) const {
    std::vector<std::string> words = seedWords(m_text);
    for (auto& w : words) {
        w = withDevice(w, ctx, channel);
    }
    Head head;
    if (!parseHead(words, &head, error)) {
        return false;
    }
    std::vector<Field> fields;
    uint64_t extent = 0;
    for (const auto& w : head.fields) {
        Field f;
        if (!parseField(w, &f, error)) {
            return false;
        }
        std::string one;
        // The widest value decides the field's extent (texts vary with {i}).
        if (!fieldBytes(f, replaceAll(replaceAll(f.value, "{i1}", "1"), "{i}", "0"), &one, error)) {
            return false;
        }
        extent = std::max(extent, f.offset + f.stride * (f.count - 1) + one.size());
        fields.push_back(f);
    }
    const RecordRule* rule = recordRuleAt(head.space, head.number, head.channel);
    uint64_t size = extent;
    if (!head.size.empty()) {
        // N, or AxB for records of B entries of A bytes.
        const size_t x = head.size.find('x', head.size.rfind("0x", 0) == 0 ? 2 : 0);
        int64_t a = 0, b = 1;
        if (!parseNumber(head.size.substr(0, x), 0, kMaxSeedRecord, &a) ||
            (x != std::string::npos &&
             !parseNumber(head.size.substr(x + 1), 0, kMaxSeedRecord, &b))) {
            *error = "bad size: " + head.size;
            return false;
        }
        size = static_cast<uint64_t>(a) * static_cast<uint64_t>(b);
    } else if (rule && rule->writes == RecordRule::kChannels) {
        size = static_cast<uint64_t>(ctx.channels);
    } else if (rule && rule->readSize > 0) {
        size = rule->readSize;
    }
    if (rule && rule->readSize > 0 && rule->writes != RecordRule::kAnySize &&
        size != rule->readSize) {
        *error = "the record has " + std::to_string(rule->readSize) + " bytes, not " +
                 std::to_string(size);
        return false;
    }
    if (size > kMaxSeedRecord) {
        *error = "record too large";
        return false;
    }
    bytes->assign(static_cast<size_t>(size), static_cast<char>(head.fill));
    for (const auto& f : fields) {
        for (uint64_t i = 0; i < f.count; ++i) {
            std::string value = replaceAll(f.value, "{i1}", std::to_string(i + 1));
            value = replaceAll(value, "{i}", std::to_string(i));
            std::string one;
            if (!fieldBytes(f, value, &one, error)) {
                return false;
            }
            const uint64_t at = f.offset + f.stride * i;
            if (at >= size) {
                *error = "field beyond the record: " + f.type + "@" + std::to_string(at);
                return false;
            }
            // Texts are cut to the record; numbers must fit whole.
            if (f.type != "text" && at + one.size() > size) {
                *error = "field beyond the record: " + f.type + "@" + std::to_string(at);
                return false;
            }
            bytes->replace(static_cast<size_t>(at),
                           std::min<size_t>(one.size(), static_cast<size_t>(size - at)), one, 0,
                           std::min<size_t>(one.size(), static_cast<size_t>(size - at)));
        }
    }
    return true;
}

bool RecordSeed::apply(const SeedContext& ctx, RecordStore& store, std::string* error) const {
    Head head;
    if (!parseHead(seedWords(m_text), &head, error)) {
        return false;
    }
    std::vector<int32_t> channels;
    if (head.allChannels) {
        for (int32_t c = 0; c < ctx.channels; ++c) {
            channels.push_back(c);
        }
    } else {
        channels.push_back(head.channel);
    }
    std::vector<std::string> records(channels.size());
    for (size_t i = 0; i < channels.size(); ++i) {
        if (!build(ctx, channels[i], &records[i], error)) {
            return false;
        }
    }
    for (size_t i = 0; i < channels.size(); ++i) {
        if (store.put(head.space, head.number, channels[i], records[i]) != RecordStore::kOk) {
            *error = "too many records";
            return false;
        }
    }
    return true;
}

bool SeedBook::isSeedLine(const std::string& line) {
    std::vector<std::string> words = seedWords(line);
    return !words.empty() &&
           (words[0] == "record" || words[0] == "profile" || words[0] == "abilities");
}

bool SeedBook::addLine(const std::string& line, std::string* error) {
    std::vector<std::string> words = seedWords(line);
    if (words.empty()) {
        return true;
    }
    if (words[0] == "profile") {
        if (words.size() != 2 || words[1].find(',') != std::string::npos) {
            *error = "expected: profile NAME";
            return false;
        }
        m_current = words[1];
        m_profiles[m_current];
        return true;
    }
    if (words[0] == "abilities") {
        std::set<uint32_t>& listed = m_abilities[m_current];
        for (size_t i = 1; i < words.size(); ++i) {
            char* end = nullptr;
            unsigned long type = std::strtoul(words[i].c_str(), &end, 0);
            if (words[i].empty() || *end != 0 || type > 0xFFFFFFFFul) {
                *error = "bad ability type: " + words[i];
                return false;
            }
            listed.insert(static_cast<uint32_t>(type));
        }
        return true;
    }
    if (words[0] != "record") {
        *error = "expected a record, profile or abilities line";
        return false;
    }
    const size_t rest = line.find("record") + 6;
    RecordSeed seed;
    if (!RecordSeed::parse(line.substr(rest), &seed, error)) {
        return false;
    }
    (m_current.empty() ? m_common : m_profiles[m_current]).push_back(seed);
    return true;
}

std::vector<RecordSeed> SeedBook::seedsFor(const std::vector<std::string>& profiles) const {
    std::vector<RecordSeed> out = m_common;
    for (const auto& p : profiles) {
        auto it = m_profiles.find(p);
        if (it != m_profiles.end()) {
            out.insert(out.end(), it->second.begin(), it->second.end());
        }
    }
    return out;
}

bool SeedBook::abilitiesFor(const std::vector<std::string>& profiles,
                            std::set<uint32_t>* out) const {
    bool listed = false;
    out->clear();
    std::vector<std::string> names = {""};
    names.insert(names.end(), profiles.begin(), profiles.end());
    for (const auto& name : names) {
        auto it = m_abilities.find(name);
        if (it != m_abilities.end()) {
            listed = true;
            out->insert(it->second.begin(), it->second.end());
        }
    }
    return listed;
}

}  // namespace devsim
