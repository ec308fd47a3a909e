#include "remux/CConvertManage.h"

#include "remux/CAviFile.h"
#include "remux/CMpeg2psBuilder.h"
#include "remux/CPacketTS.h"

namespace ORLEX {
namespace Media {

namespace {

std::unique_ptr<CISource> makeWriter(int kind) {
    switch (kind) {
        case 1:
            return std::make_unique<CMpeg2psBuilder>();
        case 2:
            return std::make_unique<CPacketTS>();
        case 3:
            return std::make_unique<CAviFile>();
        default:
            return nullptr;
    }
}

}  // namespace

CConvertManage& CConvertManage::instance() {
    // Never destroyed: writers left open at exit are not finished behind the
    // caller's back during static destruction.
    static CConvertManage* manage = new CConvertManage();
    return *manage;
}

const CConvertManage::Slot* CConvertManage::slotOf(int handle) const {
    if (handle == 0) {
        return nullptr;  // 0 is the free-slot marker, never a handle
    }
    for (const Slot& s : m_slots) {
        if (s.handle == handle) {
            return &s;
        }
    }
    return nullptr;
}

CConvertManage::Slot* CConvertManage::slotOf(int handle) {
    return const_cast<Slot*>(static_cast<const CConvertManage*>(this)->slotOf(handle));
}

int CConvertManage::open(int handle, int kind) {
    if (handle == 0) {
        return -1;
    }
    Slot* slot = slotOf(handle);
    if (slot == nullptr) {
        for (Slot& s : m_slots) {
            if (s.handle == 0) {
                slot = &s;
                break;
            }
        }
    }
    if (slot == nullptr) {
        return -1;
    }
    std::unique_ptr<CISource> writer = makeWriter(kind);
    if (!writer) {
        return -1;
    }
    // Replacing a writer finishes it first, so its file is complete and flushed.
    if (slot->writer) {
        slot->writer->close();
    }
    slot->writer = std::move(writer);
    slot->getFrameRefused = kind == 3;
    slot->handle = handle;
    return 0;
}

CISource* CConvertManage::find(int handle) const {
    const Slot* s = slotOf(handle);
    return s ? s->writer.get() : nullptr;
}

bool CConvertManage::getFrameRefused(int handle) const {
    const Slot* s = slotOf(handle);
    return s != nullptr && s->getFrameRefused;
}

void CConvertManage::close(int handle) {
    Slot* s = slotOf(handle);
    if (s == nullptr) {
        return;
    }
    s->getFrameRefused = false;
    s->handle = 0;
    if (s->writer) {
        s->writer->close();
        s->writer.reset();
    }
}

}  // namespace Media
}  // namespace ORLEX
