#include "browserctl/pages/engine/DescriptionUi.h"

#include "browserctl/core/EditLimits.h"
#include "browserctl/pages/engine/CfgControls.h"
#include "platform/mfc/Mfc.h"

namespace pages {

CString PageText(IPageControl* control, int textId, const char* key) {
    if (textId != 0) {
        return control ? control->GetLangTextById(textId) : CString();
    }
    if (key) {
        return control ? control->GetLangString(key) : CString(key);
    }
    return CString();
}

FieldRef FieldOf(const PageFacts& facts, const FieldSpec& f) {
    FieldRef r;
    r.record = const_cast<uint8_t*>(facts.RecordBytes(f.record));
    r.recordSize = r.record ? facts.RecordLength(f.record) : 0;
    r.offset = f.offset >= 0 ? static_cast<size_t>(f.offset) : r.recordSize + 1;
    r.type = f.type;
    r.size = f.size;
    return r;
}

CString FormatCell(const CellSpec& cell, const PageFacts& facts) {
    CString out;
    int arg = 0;
    for (const char* p = cell.format; *p; ++p) {
        if (*p != '%') {
            out.AppendChar(*p);
            continue;
        }
        ++p;
        if (*p == '%') {
            out.AppendChar('%');
            continue;
        }
        if (*p != 'd' && *p != 's') {
            break;  // the compile-time check admits nothing else
        }
        if (arg < cell.argCount) {
            FieldRef f = FieldOf(facts, cell.args[arg++]);
            if (*p == 's') {
                out.Append(FieldToText(f));
            } else {
                out.AppendFormat("%d", FieldToInt(f));
            }
        }
    }
    return out;
}

void ApplyTexts(CDialog& dialog, IPageControl* control, Span<TextSpec> texts) {
    for (const TextSpec& t : texts) {
        CString text = PageText(control, t.textId, t.key);
        if (t.secondId != 0) {
            text.Append(PageText(control, t.secondId, nullptr));
        }
        if (t.suffix) {
            text.Append(t.suffix);
        }
        if (t.control == kCaption) {
            dialog.SetWindowText(text);
        } else if (CWnd* c = dialog.GetDlgItem(t.control)) {
            c->SetWindowText(text);
        }
    }
}

void FillCombos(CDialog& dialog, IPageControl* control, Span<ComboFill> combos) {
    for (const ComboFill& row : combos) {
        auto* combo = static_cast<CComboBox*>(dialog.GetDlgItem(row.control));
        if (!combo) {
            continue;
        }
        combo->ResetContent();
        auto add = [combo](const CString& text, int data) {
            int at = combo->AddString(text);
            combo->SetItemData(at, static_cast<DWORD_PTR>(data == kItemPosition ? at : data));
        };
        if (row.numberFormat) {
            for (int n = row.from; n <= row.to; ++n) {
                CString text;
                text.Format(row.numberFormat, n);  // NOLINT: checked to hold one %d
                add(text, n);
            }
            continue;
        }
        for (const ComboItem& item : row.items) {
            add(item.literal ? CString(item.literal) : PageText(control, item.textId, item.key),
                item.data);
        }
    }
}

void BuildLists(CDialog& dialog, IPageControl* control, Span<ColumnSpec> columns,
                Span<RowSpec> rows) {
    for (const ColumnSpec& c : columns) {
        if (auto* list = static_cast<CListCtrl*>(dialog.GetDlgItem(c.control))) {
            list->InsertColumn(c.column, PageText(control, c.titleId, nullptr), LVCFMT_LEFT,
                               c.width);
        }
    }
    for (const RowSpec& r : rows) {
        if (auto* list = static_cast<CListCtrl*>(dialog.GetDlgItem(r.control))) {
            int at = list->InsertItem(r.row, "");
            list->SetItemText(at, r.titleColumn, PageText(control, r.titleId, nullptr));
        }
    }
}

void SetUpSliders(CDialog& dialog, Span<SliderSpec> sliders) {
    for (const SliderSpec& s : sliders) {
        if (CWnd* slider = dialog.GetDlgItem(s.slider)) {
            SliderSetRangePos(s.minimum, s.maximum,
                              static_cast<int>(slider->SendMessage(TBM_GETPOS)), slider);
        }
    }
}

void ShowSliderLabels(CDialog& dialog, Span<SliderSpec> sliders) {
    for (const SliderSpec& s : sliders) {
        CWnd* slider = dialog.GetDlgItem(s.slider);
        CWnd* label = s.label != 0 ? dialog.GetDlgItem(s.label) : nullptr;
        if (slider && label) {
            CString text;
            text.Format("%d", static_cast<int>(slider->SendMessage(TBM_GETPOS)));
            label->SetWindowText(text);
        }
    }
}

void ShowCells(CDialog& dialog, Span<CellSpec> cells, const PageFacts& facts) {
    for (const CellSpec& cell : cells) {
        if (!InActiveForm(cell.form, facts.Newer())) {
            continue;
        }
        CWnd* c = dialog.GetDlgItem(cell.control);
        if (!c) {
            continue;
        }
        CString text = FormatCell(cell, facts);
        if (cell.row < 0) {
            c->SetWindowText(text);
        } else {
            static_cast<CListCtrl*>(c)->SetItemText(cell.row, cell.column, text);
        }
    }
}

void ApplyRules(CDialog& dialog, Span<ControlRule> rules, const PageFacts& facts, RuleMoment moment,
                int trigger) {
    for (const ControlRule& rule : rules) {
        bool due = moment == RuleMoment::Opening     ? rule.atOpening
                   : moment == RuleMoment::AfterShow ? !rule.atOpening
                                                     : rule.trigger != 0 && rule.trigger == trigger;
        if (!due) {
            continue;
        }
        bool on = rule.when(facts);
        for (int i = 0; i < rule.count; ++i) {
            if (CWnd* c = dialog.GetDlgItem(rule.controls[i])) {
                if (rule.effect == Effect::Show) {
                    c->ShowWindow(on ? SW_SHOW : SW_HIDE);
                } else {
                    c->EnableWindow(on ? TRUE : FALSE);
                }
            }
        }
    }
}

bool IsRuleTrigger(Span<ControlRule> rules, int control) {
    for (const ControlRule& rule : rules) {
        if (rule.trigger != 0 && rule.trigger == control) {
            return true;
        }
    }
    return false;
}

void ApplyEditRules(CDialog& dialog, Span<EditRule> rules, int control, int code) {
    for (const EditRule& rule : rules) {
        if (rule.control != control) {
            continue;
        }
        CWnd* edit = dialog.GetDlgItem(control);
        switch (rule.op) {
            case EditOp::ClampOnChange:
                if (code == EN_CHANGE) {
                    ClampEditNumber(rule.a, rule.b, edit);
                }
                break;
            case EditOp::ClampOnLeave:
                if (code == EN_KILLFOCUS) {
                    ClampEditNumber(rule.a, rule.b, edit);
                }
                break;
            case EditOp::AnsiLimitOnChange:
                if (code == EN_CHANGE) {
                    TruncateEditText(rule.a, edit);
                }
                break;
            case EditOp::CharLimitOnChange:
                if (code == EN_CHANGE && edit) {
                    LimitEditCharCount(*edit, rule.a);
                }
                break;
            case EditOp::Utf8LimitOnChange:
                if (code == EN_CHANGE && edit) {
                    LimitEditUtf8Length(*edit, rule.a);
                }
                break;
        }
    }
}

}  // namespace pages
