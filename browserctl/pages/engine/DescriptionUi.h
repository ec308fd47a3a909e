#pragma once

// What both runners do with the parts of a description that are not record
// bindings: static texts, combo contents, report-list columns and rows, cells
// formatted from fields, control rules and edit rules. UI thread only.

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/engine/IPageControl.h"
#include "browserctl/pages/engine/PageDescription.h"
#include "browserctl/pages/engine/PageFacts.h"

class CDialog;

namespace pages {

// The text of an id (through the control's language table) or of a key
// (CLangIni); the key itself without a control, empty for neither.
KQ410_API CString PageText(IPageControl* control, int textId, const char* key);

// The field of a description as a bounded reference into facts' records.
KQ410_API FieldRef FieldOf(const PageFacts& facts, const FieldSpec& field);
// The cell's text: its format with each "%d" / "%s" replaced by its field.
KQ410_API CString FormatCell(const CellSpec& cell, const PageFacts& facts);

// Sets the texts (control 0: the caption).
KQ410_API void ApplyTexts(CDialog& dialog, IPageControl* control, Span<TextSpec> texts);
// Fills each combo (emptied first) with its items; nothing is selected.
KQ410_API void FillCombos(CDialog& dialog, IPageControl* control, Span<ComboFill> combos);
// Inserts the report lists' columns and their title rows.
KQ410_API void BuildLists(CDialog& dialog, IPageControl* control, Span<ColumnSpec> columns,
                          Span<RowSpec> rows);
// Sets each slider's range (without redraw; the position stays when inside it).
KQ410_API void SetUpSliders(CDialog& dialog, Span<SliderSpec> sliders);
// Every slider's label shows "%d" of its position.
KQ410_API void ShowSliderLabels(CDialog& dialog, Span<SliderSpec> sliders);
// Writes every cell of the active form.
KQ410_API void ShowCells(CDialog& dialog, Span<CellSpec> cells, const PageFacts& facts);

// Which rules to evaluate: those of the opening, those evaluated after a show,
// or those triggered by a change of one control.
enum class RuleMoment { Opening, AfterShow, Trigger };
KQ410_API void ApplyRules(CDialog& dialog, Span<ControlRule> rules, const PageFacts& facts,
                          RuleMoment moment, int trigger = 0);
// True when a rule has this control as its trigger.
KQ410_API bool IsRuleTrigger(Span<ControlRule> rules, int control);
// Runs the edit rules of control for a notification (EN_CHANGE, EN_KILLFOCUS).
KQ410_API void ApplyEditRules(CDialog& dialog, Span<EditRule> rules, int control, int code);

// True when a row of form f takes part while the page uses the newer form or not.
inline bool InActiveForm(Form f, bool newer) {
    return f == Form::Any || (f == Form::Newer) == newer;
}

}  // namespace pages
