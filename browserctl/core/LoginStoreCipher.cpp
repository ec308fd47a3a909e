#include "browserctl/core/LoginStoreCipher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <cstring>
#include <memory>

#include "bedrock/Logging.h"
#include "bedrock/SecureRandom.h"
#include "bedrock/AtomicFile.h"
#include "browserctl/core/PrivateFile.h"

namespace {

constexpr char kMagic[4] = {'K', 'Q', 'L', 'D'};
constexpr unsigned char kVersion = 1;
constexpr size_t kHeaderBytes = sizeof kMagic + 1;
constexpr size_t kNonceBytes = 12;
constexpr size_t kTagBytes = 16;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

CipherContext NewContext() {
    return CipherContext(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
}

const unsigned char* Bytes(const std::string& s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

}  // namespace

bool IsSealedLoginFile(const std::string& bytes) {
    return bytes.size() >= sizeof kMagic && std::memcmp(bytes.data(), kMagic, sizeof kMagic) == 0;
}

bool SealLoginRecords(const std::string& key, const std::string& plain, std::string& sealed) {
    if (key.size() != kLoginKeyBytes) {
        return false;
    }
    std::string out(kMagic, sizeof kMagic);
    out += static_cast<char>(kVersion);
    std::string nonce(kNonceBytes, '\0');
    if (ORLEX::secureRandomBytes(&nonce[0], nonce.size()) != 0) {
        return false;
    }
    out += nonce;
    CipherContext ctx = NewContext();
    int n = 0;
    std::string cipher(plain.size(), '\0');
    std::string tag(kTagBytes, '\0');
    auto* c = reinterpret_cast<unsigned char*>(&cipher[0]);
    const bool ok =
        ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) == 1 &&
        EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, Bytes(key), Bytes(nonce)) == 1 &&
        EVP_EncryptUpdate(ctx.get(), nullptr, &n, Bytes(out), kHeaderBytes) == 1 &&
        (plain.empty() ||
         EVP_EncryptUpdate(ctx.get(), c, &n, Bytes(plain), static_cast<int>(plain.size())) == 1) &&
        EVP_EncryptFinal_ex(ctx.get(), c + (plain.empty() ? 0 : n), &n) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes, &tag[0]) == 1;
    if (!ok) {
        return false;
    }
    sealed = out + cipher + tag;
    return true;
}

bool OpenLoginRecords(const std::string& key, const std::string& sealed, std::string& plain) {
    plain.clear();
    if (key.size() != kLoginKeyBytes || !IsSealedLoginFile(sealed) ||
        sealed.size() < kHeaderBytes + kNonceBytes + kTagBytes ||
        static_cast<unsigned char>(sealed[sizeof kMagic]) != kVersion) {
        return false;
    }
    const std::string nonce = sealed.substr(kHeaderBytes, kNonceBytes);
    const size_t cipherBytes = sealed.size() - kHeaderBytes - kNonceBytes - kTagBytes;
    const std::string cipher = sealed.substr(kHeaderBytes + kNonceBytes, cipherBytes);
    std::string tag = sealed.substr(sealed.size() - kTagBytes);
    std::string out(cipherBytes, '\0');
    auto* o = reinterpret_cast<unsigned char*>(&out[0]);
    CipherContext ctx = NewContext();
    int n = 0;
    const bool ok =
        ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) == 1 &&
        EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, Bytes(key), Bytes(nonce)) == 1 &&
        EVP_DecryptUpdate(ctx.get(), nullptr, &n, Bytes(sealed), kHeaderBytes) == 1 &&
        (cipher.empty() || EVP_DecryptUpdate(ctx.get(), o, &n, Bytes(cipher),
                                             static_cast<int>(cipher.size())) == 1) &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagBytes, &tag[0]) == 1 &&
        EVP_DecryptFinal_ex(ctx.get(), o + (cipher.empty() ? 0 : n), &n) == 1;
    if (!ok) {
        WipeSecret(out);
        return false;
    }
    plain.swap(out);
    return true;
}

LoginKeyState ReadLoginKey(const std::string& path, std::string& key) {
    std::string data;
    switch (ReadPrivateFile(path, data, true)) {
        case PrivateFileRead::Missing:
            return LoginKeyState::Missing;
        case PrivateFileRead::TooOpen:
            ORLEX_LOG_ERROR("refusing the login key " << path << ": group or others may read it");
            return LoginKeyState::Refused;
        case PrivateFileRead::Unreadable:
            ORLEX_LOG_ERROR("cannot read the login key " << path);
            return LoginKeyState::Refused;
        case PrivateFileRead::Ok:
            break;
    }
    if (data.size() != kLoginKeyBytes) {
        WipeSecret(data);
        ORLEX_LOG_ERROR("refusing the login key " << path << ": not " << kLoginKeyBytes
                                                  << " bytes");
        return LoginKeyState::Refused;
    }
    key.swap(data);
    return LoginKeyState::Ok;
}

bool CreateLoginKey(const std::string& path, std::string& key) {
    std::string fresh(kLoginKeyBytes, '\0');
    if (ORLEX::secureRandomBytes(&fresh[0], fresh.size()) != 0 ||
        !ORLEX::writeFileAtomically(path, fresh, ORLEX::FileAccess::Private)) {
        WipeSecret(fresh);
        ORLEX_LOG_ERROR("cannot create the login key " << path);
        return false;
    }
    key.swap(fresh);
    return true;
}

void WipeSecretBytes(void* secret, size_t size) {
    if (secret != nullptr && size > 0) {
        OPENSSL_cleanse(secret, size);
    }
}

void WipeSecret(std::string& secret) {
    if (!secret.empty()) {
        OPENSSL_cleanse(&secret[0], secret.size());
    }
    secret.clear();
}
