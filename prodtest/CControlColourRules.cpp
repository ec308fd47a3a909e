#include "prodtest/CControlColourRules.h"

#include <algorithm>

#include "prodtest/CheckStateBrushes.h"

namespace QCHELPER {

void CControlColourRules::Add(std::vector<int> ids, Condition condition, StateSource stateOf) {
    m_rules.push_back(Rule{std::move(ids), std::move(condition), std::move(stateOf)});
}

int CControlColourRules::StateOf(int id) const {
    int state = 0;
    for (const Rule& rule : m_rules) {
        if (std::find(rule.ids.begin(), rule.ids.end(), id) == rule.ids.end()) {
            continue;
        }
        if (rule.condition && !rule.condition()) {
            continue;
        }
        state = rule.stateOf(id);
    }
    return state;
}

HBRUSH CControlColourRules::Colour(CDC* dc, int id, HBRUSH defaultBrush) const {
    return ColourByCheckState(dc, StateOf(id), defaultBrush);
}

}  // namespace QCHELPER
