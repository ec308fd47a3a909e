// CCtl: the language table, the device error map and the error texts.

#include "browserctl/core/CCtl.h"

#include "browserctl/core/CtlMessages.h"
#include "browserctl/core/EngineUtils.h"
#include "platform/mfc/WinUser.h"

namespace {

// The device error codes the engine has texts for, as inclusive ranges.
struct CodeRange {
    uint32_t first;
    uint32_t last;
};
constexpr CodeRange kErrorCodes[] = {
    {0, 0},
    {0xFFFFFFFFu, 0xFFFFFFFFu},  // -1
    {0xFFFFFFFEu, 0xFFFFFFFEu},  // -2
    {0x80000001u, 0x80000033u},
    {0x8000012Cu, 0x80000134u},
    {0x80000037u, 0x80000043u},
    {0x80000045u, 0x8000004Bu},
    {0x80000050u, 0x80000051u},
    {0x80000064u, 0x8000006Cu},
    {0x80000078u, 0x8000007Fu},
    {0x8000008Cu, 0x80000097u},
    {0x800003E7u, 0x800003E8u},
};

}  // namespace

void CCtl::FillErrorMap() {
    for (const CodeRange& r : kErrorCodes) {
        for (uint32_t code = r.first;; ++code) {
            m_errorMap[LangIdOfCode(code)] = LangIdOfCode(code);
            if (code == r.last) {
                break;
            }
        }
    }
}

void CCtl::LoadLanguage(int language) {
    std::string folder;
    if (GetModuleFolder(folder) != 1) {
        return;
    }
    m_lang.Load(folder, language);
}

void CCtl::SetLanguage(int language) {
    m_language = language;
    LoadLanguage(language);
    for (int pane = 0; pane < kPaneCount; ++pane) {
        m_paneUsage.push_back(pane);
    }
    if (m_panelWnd != nullptr) {
        ::SendMessage(m_panelWnd, WM_LANG_CHANGED, 0, 0);
    }
}

int CCtl::GetLangString(const tagLangStringID* id, tagLangString* out) const {
    if (out == nullptr) {
        return 0;
    }
    out->key.clear();
    out->text.clear();
    if (id == nullptr) {
        return 0;
    }
    return m_lang.Lookup(*id, out) ? 1 : 0;
}

std::string CCtl::GetLangText(tagLangStringID id) const {
    tagLangString s;
    return GetLangString(&id, &s) == 1 ? s.text : std::string();
}

int CCtl::GetLastErrorText(tagLangString* out) const {
    if (out == nullptr) {
        return 0;
    }
    auto it = m_errorMap.find(m_lastError.load());
    if (it == m_errorMap.end()) {
        return 0;
    }
    return GetLangString(&it->second, out);
}
