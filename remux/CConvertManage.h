#pragma once

#include <memory>

#include "remux/CISource.h"

namespace ORLEX {
namespace Media {

// The process-wide table of 64 writer slots behind the exported functions.
// Handles are non-zero integers chosen by the caller; 0 marks a free slot. Not
// thread safe: callers serialise (the exported interface takes no locks).
class CConvertManage {
public:
    static constexpr int kSlots = 64;

    // The one instance, made on first use and kept until exit.
    static CConvertManage& instance();

    // Makes a writer of kind 1 (PS), 2 (TS) or 3 (AVI) for handle. A writer the
    // handle already has is closed first (its file flushed). 0; -1 for handle 0,
    // an unknown kind or no free slot.
    int open(int handle, int kind);
    // The handle's writer, null when none (borrowed until close).
    CISource* find(int handle) const;
    // True when the handle's writer refuses GetFrame (AVI).
    bool getFrameRefused(int handle) const;
    // Closes and deletes the handle's writer and frees its slot.
    void close(int handle);

private:
    struct Slot {
        std::unique_ptr<CISource> writer;
        bool getFrameRefused = false;
        int handle = 0;
    };

    CConvertManage() = default;
    const Slot* slotOf(int handle) const;
    Slot* slotOf(int handle);

    Slot m_slots[kSlots];
};

}  // namespace Media
}  // namespace ORLEX
