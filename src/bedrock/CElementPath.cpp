#include "bedrock/CElementPath.h"

void CElementPath::split(CData path) {
    clear();
    path += "/";
    int start = 0;
    for (int pos = path.find("/", 0); pos != CData::npos; pos = path.find("/", start)) {
        m_steps.push_back(path.substring(start, pos));
        start = pos + 1;
    }
    m_steps.emplace_back();
}

bool CElementPath::next(CData& out) {
    if (m_next >= m_steps.size()) {
        out.erase();
        return false;
    }
    out = m_steps[m_next++];
    return true;
}

void CElementPath::clear() {
    m_steps.clear();
    m_next = 0;
}
