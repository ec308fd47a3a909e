#pragma once

// The value tables the decoder pages share: audio and video modes and decode
// strategies as drop-list items (text id, value).

#include "browserctl/pages/engine/PageDescription.h"

namespace pages::decoder {

constexpr ComboItem kStreamItems[] = {ItemKey("pageMainStream", 0), ItemKey("pageSecondStream", 1)};
constexpr ComboItem kAvModeItems[] = {ItemId(859, 0), ItemId(860, 1), ItemId(861, 2)};
constexpr ComboItem kStrategyItems[] = {ItemId(868, -2), ItemId(227, -1), ItemId(124, 0),
                                        ItemId(226, 1), ItemId(869, 2)};
constexpr ComboItem kProtocolItems[] = {ItemText("TCP", 1), ItemText("UDP", 2)};

}  // namespace pages::decoder
