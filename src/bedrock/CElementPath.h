#pragma once

// Splits a slash-separated element path into steps, followed by one empty
// step as the end marker ("a/b" gives "a", "b", ""). Empty pieces are kept
// ("/a" gives "", "a", "").

#include <vector>

#include "bedrock/BedrockExport.h"
#include "bedrock/CData.h"

class BEDROCK_API CElementPath {
public:
    // Replaces the steps and starts again at the first one.
    void split(CData path);
    // Copies the next step into out and advances; false (out emptied) when
    // every step, marker included, has been taken.
    bool next(CData& out);
    // Number of steps, the end marker included.
    int count() const { return static_cast<int>(m_steps.size()); }
    void clear();

private:
    std::vector<CData> m_steps;
    size_t m_next = 0;
};
