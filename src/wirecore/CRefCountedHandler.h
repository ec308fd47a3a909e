#pragma once

// An ACE event handler whose reference count ACE's reactors honour (the
// reactor adds a reference for each upcall it dispatches and drops it
// afterwards; the last remove_reference deletes the handler), with the count
// kept in a std::atomic of ours instead of ACE's own counter. Same rules as
// ACE's Reference_Counting_Policy::ENABLED, but the hand-over from the last
// dispatching loop thread to the deletion is visible to ThreadSanitizer, which
// cannot see into libACE's counter (an uninstrumented library).

#include <ace/Event_Handler.h>

#include <atomic>

#include "wirecore/WirecoreExport.h"

namespace ORLEX {
namespace Net {

class WIRECORE_API CRefCountedHandler : public ACE_Event_Handler {
public:
    // The creator holds the first reference.
    explicit CRefCountedHandler(ACE_Reactor* reactor = nullptr) : ACE_Event_Handler(reactor) {
        reference_counting_policy().value(ACE_Event_Handler::Reference_Counting_Policy::ENABLED);
    }

    // Any thread.
    Reference_Count add_reference() override {
        return m_refs.fetch_add(1, std::memory_order_relaxed) + 1;
    }
    // Any thread; the last reference deletes the handler.
    Reference_Count remove_reference() override {
        const Reference_Count left = m_refs.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left == 0) {
            delete this;
        }
        return left;
    }

private:
    std::atomic<Reference_Count> m_refs{1};
};

}  // namespace Net
}  // namespace ORLEX
