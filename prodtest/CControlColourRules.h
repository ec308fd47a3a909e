#pragma once

// The colour rules of a page's WM_CTLCOLOR: each rule gives some of the
// page's controls a check state while its condition holds (the automatic
// check's verdicts while a check result is active, the MES states while the
// MES is on, ...). Rules are asked in the order they were added; every rule
// that applies sets the state, so a later rule wins over an earlier one. A
// control whose final state has a brush is drawn on it with a transparent
// text background (CheckStateBrushes.h). UI thread.

#include <functional>
#include <vector>

#include "platform/mfc/Mfc.h"

namespace QCHELPER {

class CControlColourRules {
public:
    using Condition = std::function<bool()>;
    using StateSource = std::function<int(int id)>;

    // For the controls ids, while condition holds (empty: always), the state
    // stateOf(id) (0: no colour).
    void Add(std::vector<int> ids, Condition condition, StateSource stateOf);
    // The state the rules give control id (0 when none applies).
    int StateOf(int id) const;
    // The WM_CTLCOLOR answer for control id: its state's brush, else defaultBrush.
    HBRUSH Colour(CDC* dc, int id, HBRUSH defaultBrush) const;

private:
    struct Rule {
        std::vector<int> ids;
        Condition condition;
        StateSource stateOf;
    };
    std::vector<Rule> m_rules;
};

}  // namespace QCHELPER
