#include "tools/devsim/ChannelEntries.h"

namespace devsim {

bool channelEntryLayout(Space space, uint32_t number, EntryLayout* layout) {
    if (space != Space::kConfig) {
        return false;
    }
    if (number == 105) {
        *layout = EntryLayout{4, 6708, 32};
        return true;
    }
    if (number == 45) {
        *layout = EntryLayout{4, 764, 32};
        return true;
    }
    return false;
}

bool mergeChannelEntry(const EntryLayout& layout, std::string* stored, const std::string& written,
                       int32_t ch) {
    const size_t end = layout.head + layout.stride * static_cast<size_t>(layout.count);
    if (ch < 0 || ch >= layout.count || stored->size() < end || written.size() < end) {
        return false;
    }
    const size_t at = layout.head + layout.stride * static_cast<size_t>(ch);
    stored->replace(at, layout.stride, written, at, layout.stride);
    return true;
}

}  // namespace devsim
