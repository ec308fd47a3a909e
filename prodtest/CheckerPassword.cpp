#include "prodtest/CheckerPassword.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <Poco/Base64Decoder.h>
#include <Poco/DigestEngine.h>
#include <Poco/Exception.h>
#include <Poco/MD5Engine.h>

#include <sstream>
#include <vector>

#include "bedrock/Logging.h"
#include "bedrock/SecureRandom.h"
#include "prodtest/CConfigIni.h"
#include "prodtest/CSecretsStore.h"
#include "prodtest/TextConvert.h"

namespace {

constexpr const char* kScheme = "pbkdf2-sha256";
constexpr unsigned kMaxIterations = 10000000;
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;
constexpr std::size_t kMaxSaltBytes = 64;
constexpr std::size_t kDigestChars = 32;
constexpr const char* kSection = "autoCheck";
constexpr const char* kKey = "checkerPwd";

// Canonical Base64 only (what Base64Encode writes); false otherwise.
bool DecodeBase64(const std::string& text, std::string& bytes) {
    if (text.empty()) {
        return false;
    }
    try {
        std::istringstream in(text);
        Poco::Base64Decoder decoder(in);
        bytes.assign(std::istreambuf_iterator<char>(decoder), std::istreambuf_iterator<char>());
    } catch (const Poco::Exception&) {
        return false;
    }
    return QCHELPER::Base64Encode(bytes.data(), bytes.size()) == text;
}

bool ParseIterations(const std::string& text, unsigned& iterations) {
    if (text.empty() || text.size() > 8 || text[0] == '0') {
        return false;
    }
    unsigned long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value > kMaxIterations) {
        return false;
    }
    iterations = static_cast<unsigned>(value);
    return true;
}

std::string Pbkdf2(const std::string& password, const std::string& salt, unsigned iterations) {
    std::string hash(kHashBytes, '\0');
    int ok = PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                               reinterpret_cast<const unsigned char*>(salt.data()),
                               static_cast<int>(salt.size()), static_cast<int>(iterations),
                               EVP_sha256(), static_cast<int>(hash.size()),
                               reinterpret_cast<unsigned char*>(&hash[0]));
    return ok == 1 ? hash : std::string();
}

bool SameBytes(const std::string& a, const std::string& b) {
    return a.size() == b.size() && !a.empty() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

// Puts the new form of password into the secrets file; the ini gives its
// key up once the secrets are on disk.
void StoreNewForm(const std::string& password, bool removeFromIni) {
    QCHELPER::CSecretsStore* secrets = QCHELPER::CSecretsStore::Instance();
    secrets->Set(kSection, kKey, MakeCheckerPasswordForm(password));
    if (!secrets->Save()) {
        ORLEX_LOG_ERROR("[autoCheck] checkerPwd: the secrets file cannot take its new form");
        return;
    }
    ORLEX_LOG_INFO("[autoCheck] checkerPwd now holds its PBKDF2 form in the secrets file");
    if (removeFromIni) {
        QCHELPER::RemoveIniKey(kSection, kKey, QCHELPER::CConfigIni::Instance()->Path());
    }
}

}  // namespace

bool ParseCheckerPasswordForm(const std::string& text, CheckerPasswordForm& form) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find('$', start);
        parts.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos || parts.size() > 4) {
            break;
        }
        start = end + 1;
    }
    CheckerPasswordForm f;
    if (parts.size() != 4 || parts[0] != kScheme || !ParseIterations(parts[1], f.iterations) ||
        !DecodeBase64(parts[2], f.salt) || f.salt.size() > kMaxSaltBytes ||
        !DecodeBase64(parts[3], f.hash) || f.hash.size() != kHashBytes) {
        return false;
    }
    form = std::move(f);
    return true;
}

std::string FormatCheckerPasswordForm(const CheckerPasswordForm& form) {
    return std::string(kScheme) + "$" + std::to_string(form.iterations) + "$" +
           QCHELPER::Base64Encode(form.salt.data(), form.salt.size()) + "$" +
           QCHELPER::Base64Encode(form.hash.data(), form.hash.size());
}

std::string MakeCheckerPasswordForm(const std::string& password, unsigned iterations) {
    CheckerPasswordForm form;
    form.iterations = iterations;
    form.salt.resize(kSaltBytes);
    if (ORLEX::secureRandomBytes(&form.salt[0], form.salt.size()) != 0) {
        ORLEX_LOG_ERROR("no randomness for the settings password's salt");
        return {};
    }
    form.hash = Pbkdf2(password, form.salt, iterations);
    return form.hash.empty() ? std::string() : FormatCheckerPasswordForm(form);
}

bool MatchesCheckerPasswordForm(const CheckerPasswordForm& form, const std::string& password) {
    return SameBytes(Pbkdf2(password, form.salt, form.iterations), form.hash);
}

std::string CheckerPasswordDigest(const std::string& password) {
    if (password.empty()) {
        return {};
    }
    Poco::MD5Engine md5;
    md5.update(QCHELPER::WideToAnsi(password));
    return Poco::DigestEngine::digestToHex(md5.digest());
}

std::string ScrambleDigest(const std::string& digest) {
    if (digest.size() != kDigestChars) {
        return digest;
    }
    // One fixed order: 13 is prime to 32, so every character is taken once.
    std::string out(kDigestChars, '\0');
    for (std::size_t i = 0; i < kDigestChars; ++i) {
        out[i] = digest[(i * 13 + 5) % kDigestChars];
    }
    return out;
}

bool IsOldCheckerPasswordForm(const std::string& text) {
    return text.size() == kDigestChars &&
           text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

bool VerifyCheckerPassword(const std::string& account, const std::string& password) {
    if (account.empty() || password.empty()) {
        return false;
    }
    std::string stored = QCHELPER::CSecretsStore::Instance()->Get(kSection, kKey, "");
    bool fromIni = false;
    if (stored.empty()) {
        stored = QCHELPER::CConfigIni::Instance()->ReadString(kSection, kKey, "");
        fromIni = !stored.empty();
    }
    if (stored.empty()) {
        return false;
    }
    CheckerPasswordForm form;
    if (ParseCheckerPasswordForm(stored, form)) {
        bool matches = MatchesCheckerPasswordForm(form, password);
        if (matches && fromIni) {
            StoreNewForm(password, true);
        }
        return matches;
    }
    if (IsOldCheckerPasswordForm(stored)) {
        if (!SameBytes(ScrambleDigest(CheckerPasswordDigest(password)), stored)) {
            return false;
        }
        StoreNewForm(password, fromIni);
        return true;
    }
    ORLEX_LOG_ERROR("[autoCheck] checkerPwd holds no stored form of a password");
    return false;
}
