#include "browserctl/core/DefaultLogins.h"

#include "bedrock/ByteOrder.h"
#include "bedrock/Logging.h"
#include "browserctl/core/ControlPaths.h"
#include "browserctl/core/LoginStoreCipher.h"
#include "bedrock/AtomicFile.h"
#include "browserctl/core/PrivateFile.h"

namespace {

enum class StoreRead { Ok, Missing, Refused };

bool WithinLimits(const tagDefaultLogin& e) {
    return !e.address.empty() && e.address.size() <= kLoginFieldMax && !e.user.empty() &&
           e.user.size() <= kLoginFieldMax && e.password.size() <= kLoginFieldMax;
}

void AppendField(std::string& out, const std::string& field, bool scrambled) {
    char length[4];
    ORLEX::Bytes::storeLE32(length, static_cast<uint32_t>(field.size()));
    out.append(length, sizeof length);
    std::string bytes = field;
    if (scrambled) {
        ScrambleLoginField(bytes);
    }
    out += bytes;
    WipeSecret(bytes);
}

// Reads one field at offset; false when it is damaged. An empty field is
// allowed only when allowEmpty.
bool ReadField(const std::string& bytes, size_t& offset, bool scrambled, bool allowEmpty,
               std::string& field) {
    uint32_t length = 0;
    if (!ORLEX::Bytes::loadLE32(bytes.data(), bytes.size(), offset, length)) {
        return false;
    }
    if ((length == 0 && !allowEmpty) || length > kLoginFieldMax ||
        bytes.size() - offset - 4 < length) {
        return false;
    }
    field = bytes.substr(offset + 4, length);
    offset += 4 + length;
    if (scrambled) {
        ScrambleLoginField(field);
    }
    // The text ends at its first NUL, as the old reader's terminated copy did.
    const size_t nul = field.find('\0');
    if (nul != std::string::npos) {
        field.erase(nul);
    }
    return true;
}

std::string LoginFilePath() {
    return DataFilePath(kLoginFile);
}

std::string LoginKeyPath() {
    return DataFilePath(kLoginKeyFile);
}

bool WriteStore(const std::vector<tagDefaultLogin>& entries) {
    const std::string path = LoginFilePath();
    if (path.empty()) {
        return false;
    }
    std::string key;
    switch (ReadLoginKey(LoginKeyPath(), key)) {
        case LoginKeyState::Ok:
            break;
        case LoginKeyState::Missing:
            if (!CreateLoginKey(LoginKeyPath(), key)) {
                return false;
            }
            break;
        case LoginKeyState::Refused:
            return false;
    }
    std::string plain = EncodeLoginRecords(entries, false);
    std::string sealed;
    const bool ok = SealLoginRecords(key, plain, sealed) &&
                    ORLEX::writeFileAtomically(path, sealed, ORLEX::FileAccess::Private);
    WipeSecret(plain);
    WipeSecret(key);
    if (!ok) {
        ORLEX_LOG_ERROR("cannot write the saved logins " << path);
    }
    return ok;
}

StoreRead ReadStore(std::vector<tagDefaultLogin>& entries) {
    WipeLogins(entries);
    const std::string path = LoginFilePath();
    if (path.empty()) {
        return StoreRead::Refused;
    }
    std::string bytes;
    switch (ReadPrivateFile(path, bytes, false)) {
        case PrivateFileRead::Missing:
            return StoreRead::Missing;
        case PrivateFileRead::Ok:
            break;
        default:
            ORLEX_LOG_ERROR("cannot read the saved logins " << path);
            return StoreRead::Refused;
    }
    if (!IsSealedLoginFile(bytes)) {
        entries = DecodeLoginRecords(bytes, true);
        WipeSecret(bytes);
        if (WriteStore(entries)) {
            ORLEX_LOG_INFO("saved logins " << path << " rewritten in the sealed form");
        }
        return StoreRead::Ok;
    }
    std::string key;
    switch (ReadLoginKey(LoginKeyPath(), key)) {
        case LoginKeyState::Refused:
            return StoreRead::Refused;
        case LoginKeyState::Missing:
            ORLEX_LOG_WARNING("saved logins " << path << " have no key: read as empty");
            return StoreRead::Ok;
        case LoginKeyState::Ok:
            break;
    }
    std::string plain;
    if (OpenLoginRecords(key, bytes, plain)) {
        entries = DecodeLoginRecords(plain, false);
    } else {
        ORLEX_LOG_WARNING("saved logins " << path << " fail authentication: read as empty");
    }
    WipeSecret(plain);
    WipeSecret(key);
    return StoreRead::Ok;
}

// The first entry with exactly this address, or entries.end().
std::vector<tagDefaultLogin>::iterator FindAddress(std::vector<tagDefaultLogin>& entries,
                                                   const std::string& address) {
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->save && it->address == address) {
            return it;
        }
    }
    return entries.end();
}

}  // namespace

void ScrambleLoginField(std::string& field) {
    for (char& c : field) {
        c = static_cast<char>(~static_cast<unsigned char>(c));
    }
}

std::string EncodeLoginRecords(const std::vector<tagDefaultLogin>& entries, bool scrambled) {
    std::string out;
    for (const tagDefaultLogin& e : entries) {
        if (!e.save || !WithinLimits(e)) {
            continue;
        }
        AppendField(out, e.address, scrambled);
        AppendField(out, e.user, scrambled);
        AppendField(out, e.password, scrambled);
    }
    return out;
}

std::vector<tagDefaultLogin> DecodeLoginRecords(const std::string& bytes, bool scrambled) {
    std::vector<tagDefaultLogin> entries;
    size_t offset = 0;
    for (;;) {
        tagDefaultLogin e;
        e.save = true;
        if (!ReadField(bytes, offset, scrambled, false, e.address) ||
            !ReadField(bytes, offset, scrambled, false, e.user) ||
            !ReadField(bytes, offset, scrambled, true, e.password)) {
            WipeSecret(e.password);
            break;
        }
        e.hasPassword = !e.password.empty();
        entries.push_back(std::move(e));
    }
    return entries;
}

void WipeLogins(std::vector<tagDefaultLogin>& entries) {
    for (tagDefaultLogin& e : entries) {
        WipeSecret(e.password);
    }
    entries.clear();
}

int LoadDefaultLogins(std::vector<tagDefaultLogin>& entries) {
    return ReadStore(entries) == StoreRead::Ok ? 1 : -1;
}

int SaveDefaultLogins(std::vector<tagDefaultLogin>& entries) {
    if (!WriteStore(entries)) {
        return -1;
    }
    WipeLogins(entries);
    return 1;
}

int FindDefaultLogin(tagDefaultLogin& entry) {
    entry.save = false;
    entry.user.clear();
    WipeSecret(entry.password);
    entry.hasPassword = false;
    if (entry.address.empty()) {
        return -1;
    }
    std::vector<tagDefaultLogin> entries;
    if (ReadStore(entries) != StoreRead::Ok) {
        return -1;
    }
    auto it = FindAddress(entries, entry.address);
    if (it != entries.end()) {
        entry.save = true;
        entry.user = it->user;
        entry.hasPassword = !it->password.empty();
    }
    WipeLogins(entries);
    return 1;
}

int FindDefaultLoginPassword(const std::string& address, std::string& password) {
    if (address.empty()) {
        return -1;
    }
    std::vector<tagDefaultLogin> entries;
    if (ReadStore(entries) != StoreRead::Ok) {
        return -1;
    }
    auto it = FindAddress(entries, address);
    const int found = it != entries.end() ? 1 : 0;
    if (found == 1) {
        password = it->password;
    }
    WipeLogins(entries);
    return found;
}

int StoreDefaultLogin(const tagDefaultLogin& entry) {
    const bool valid = entry.save
                           ? WithinLimits(entry)
                           : !entry.address.empty() && entry.address.size() <= kLoginFieldMax;
    if (!valid) {
        return -1;
    }
    std::vector<tagDefaultLogin> entries;
    if (ReadStore(entries) == StoreRead::Refused) {
        return -1;
    }
    auto it = FindAddress(entries, entry.address);
    if (it != entries.end()) {
        if (entry.save) {
            it->user = entry.user;
            WipeSecret(it->password);
            it->password = entry.password;
        } else {
            WipeSecret(it->password);
            entries.erase(it);
        }
    } else if (entry.save) {
        entries.push_back(entry);
    }
    if (SaveDefaultLogins(entries) != 1) {
        WipeLogins(entries);
        return -1;
    }
    return 1;
}
