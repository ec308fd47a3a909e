#include "prodtest/CLangStringTable.h"

#include "bedrock/Singleton.h"
#include "prodtest/CConfigIni.h"
#include "prodtest/TextConvert.h"

namespace QCHELPER {

namespace {
struct Record {
    tagLangStringID id;
    const char* key;
    const char* text;
};
// Later pages that read a further id add its record here.
const Record kRecords[] = {
    {128, "strTongdao", "通道"},
    {129, "strVideo", "视频"},
    {130, "strAudio", "音频"},
    {131, "strZuihao", "最好"},
    {138, "strFuzhi", "复制"},
    {139, "strShezhi", "设置"},
    {225, "strJianshi", "监视"},
    {382, "treeCodeCfg", "编码设置"},
    {408, "ctlSave", "保存"},
    {409, "ctlRefresh", "刷新"},
    {475, "codeStaChaname", "通道名"},
    {476, "codeCodeMode", "编码模式"},
    {477, "codeADVBits", "扩展码流"},
    {479, "codeVAEnable", "音视频 使能"},
    {480, "codeFenbianlv", "分辨率"},
    {481, "codeFPS", "帧率(FPS)"},
    {482, "codeBRCtl", "码率控制"},
    {485, "codeImgQty", "画质"},
    {486, "codeBitStreamValue", "码流值"},
    {487, "codeTuijianBitrate", "推荐码流"},
    {488, "codeIFrameSpan", "I帧间隔(100ms)"},
    {489, "codeImgColor", "画面颜色"},
    {491, "codeReginShel", "区域遮盖"},
    {494, "codeTimeTitle", "时间标题"},
    {495, "codeChanTitle", "通道标题"},
    {980, "str_XIANDINGMALIU", "限定码流"},
    {981, "str_KEBIANMALIU", "可变码流"},
    {1057, "str_ASSIAUDIOVALUE", "子码流音量"},
};
constexpr int kLangFileChars = 255;
}  // namespace

CLangStringTable* CLangStringTable::Instance() {
    return ORLEX::Singleton<CLangStringTable>::instance();
}

CLangStringTable::CLangStringTable() {
    // In array order: an id given twice keeps its later record.
    for (const Record& r : kRecords) {
        m_table[r.id] = tagLangString{r.key, r.text};
    }
}

std::string CLangStringTable::Lookup(tagLangStringID id) const {
    auto it = m_table.find(id);
    return it == m_table.end() ? std::string() : it->second.text;
}

std::string CLangStringTable::ReadLangFileText(const std::string& key) const {
    if (m_langFile.empty()) {
        return CutToChars(key, kLangFileChars);
    }
    std::string text = ReadIniText("LANG", key, m_langFile);
    return text.empty() ? CutToChars(key, kLangFileChars) : CutToChars(text, kLangFileChars);
}

}  // namespace QCHELPER
