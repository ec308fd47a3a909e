#include "browserctl/core/LangList.h"

namespace {

const tagLanguageEntry kLanguages[kLanguageCount] = {
    {0, "Chs", "简体中文", "chs.ini"}, {1, "En", "English", "eng.ini"},
    {2, "Cht", "繁体中文", "Cht.ini"}, {3, "It", "Italian", "It.ini"},
    {4, "Sp", "Spanish", "Sp.ini"},    {5, "Jp", "Japanese", "Jp.ini"},
    {6, "Ru", "Russian", "Ru.ini"},    {7, "Fr", "French", "Fr.ini"},
    {8, "Ge", "German", "Ge.ini"},     {9, "Por", "Portugal", "Por.ini"},
    {10, "Tu", "Turkish", "Tu.ini"},   {11, "Pol", "Polish", "Pol.ini"},
    {12, "Ro", "Romania", "Ro.ini"},   {13, "Hu", "Hungarian", "Hu.ini"},
    {14, "Fi", "Finnish", "Fi.ini"},   {15, "Es", "Estonian", "Es.ini"},
    {16, "Ko", "Korean", "Ko.ini"},    {17, "Fa", "Persian", "Fa.ini"},
    {18, "Da", "Danish", "Da.ini"},    {19, "Bu", "Bulgarian", "Bu.ini"},
    {20, "Ar", "Arabic", "Ar.ini"},    {21, "Cs", "Czech", "Cs.ini"},
    {22, "Sk", "Slovakia", "Sk.ini"},  {23, "Hbr", "Hebrew", "Hbr.ini"},
    {24, "el", "Greek", "el.ini"},
};

}  // namespace

const tagLanguageEntry* FindLanguage(int id) {
    return id >= 0 && id < kLanguageCount ? &kLanguages[id] : nullptr;
}

int LanguageByCodeOrName(const std::string& text) {
    for (const tagLanguageEntry& l : kLanguages) {
        if (text == l.code || text == l.name) {
            return l.id;
        }
    }
    return kLanguageEnglish;
}
