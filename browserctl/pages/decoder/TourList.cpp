#include "browserctl/pages/decoder/TourList.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "browserctl/pages/decoder/CDlgDecoderSTCComCfg.h"
#include "browserctl/pages/engine/DescriptionUi.h"
#include "browserctl/pages/frame/CDlgConfig.h"

namespace pages::decoder {

namespace {

int RankOf(int code) {
    const auto& order = ModeOrder();
    auto it = std::find(std::begin(order), std::end(order), code);
    return static_cast<int>(it - std::begin(order));  // unknown codes last
}

}  // namespace

SplitTexts PageSplitTexts(CDlgConfig* owner, IPageControl* control) {
    SplitTexts t;
    t.modeText = [owner](int argument) {
        return owner ? owner->GetSplitModeText(argument) : CString();
    };
    t.channel = PageText(control, kChannelTextId, nullptr);
    for (int k = 0; k < 3; ++k) {
        t.kinds[k] = PageText(control, kKindTextIds[k], nullptr);
    }
    return t;
}

bool PickCombination(CWnd* parent, IPageControl* control, const uint8_t* ability, size_t size,
                     int callerKind, int code, int panes, int channels, ChannelGroup& g) {
    CDlgDecoderSTCComCfg dialog(parent);
    dialog.m_callerKind = callerKind;
    if (ability != nullptr) {
        std::memcpy(dialog.m_ability, ability, std::min(sizeof(dialog.m_ability), size));
    }
    dialog.m_code = code;
    dialog.m_panes = panes;
    dialog.m_channels = channels;
    dialog.m_mask = g.mask;
    dialog.m_special = g.special;
    dialog.m_boxGroupText = PageText(control, 833, nullptr);
    dialog.m_radioGroupText = PageText(control, 830, nullptr);
    dialog.m_okText = PageText(control, 100, nullptr);
    dialog.m_cancelText = PageText(control, 101, nullptr);
    if (dialog.DoModal() != IDOK) {
        return false;
    }
    g = ChannelGroup{dialog.m_mask, dialog.m_special};
    return true;
}

void SetupTourColumns(CListCtrl& list, const CString& modeTitle, const CString& channelsTitle) {
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    CRect client;
    list.GetClientRect(&client);
    const int half = client.Width() / 2;
    list.InsertColumn(0, modeTitle, LVCFMT_LEFT, half);
    list.InsertColumn(1, channelsTitle, LVCFMT_LEFT, client.Width() - half);
}

void RebuildTourList(CListCtrl& list, const std::vector<SplitRule>& rules, const SplitTexts& texts,
                     bool byPaneOrder) {
    list.DeleteAllItems();
    for (const SplitRule& rule : rules) {
        const int argument = ModeTextArgument(rule.code);
        const CString mode = argument != 0 && texts.modeText ? texts.modeText(argument) : CString();
        for (const ChannelGroup& g : rule.groups) {
            int at = list.GetItemCount();
            if (byPaneOrder) {
                for (int row = 0; row < list.GetItemCount(); ++row) {
                    if (RankOf(static_cast<int>(list.GetItemData(row))) > RankOf(rule.code)) {
                        at = row;
                        break;
                    }
                }
            }
            at = list.InsertItem(at, mode);
            list.SetItemData(at, rule.code);
            list.SetItemText(at, 1, ChannelList(g, rule.code != 0));
        }
    }
}

bool DeleteTourGroup(std::vector<SplitRule>& rules, CListCtrl& list, int row) {
    if (row < 0 || row >= list.GetItemCount()) {
        return false;
    }
    const int code = static_cast<int>(list.GetItemData(row));
    auto rule = std::find_if(rules.begin(), rules.end(),
                             [&](const SplitRule& r) { return r.code == code; });
    if (rule == rules.end()) {
        return false;
    }
    rule->groups.clear();
    for (int r = 0; r < list.GetItemCount(); ++r) {
        if (r != row && static_cast<int>(list.GetItemData(r)) == code &&
            rule->groups.size() < static_cast<size_t>(kMaxGroups)) {
            rule->groups.push_back(ParseChannelList(list.GetItemText(r, 1)));
        }
    }
    return true;
}

}  // namespace pages::decoder
