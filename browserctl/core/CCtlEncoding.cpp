// CCtl: the two adapter calls of the encoding page (older devices' colour
// write and the channel names of its copy), handed to the adapter as they
// are (no lock, no error kept), as the page's other reads are.

#include "browserctl/core/CCtl.h"

#include "bridgeplug/CSDKBase.h"

int CCtl::SetChannelColorEx(int login, int channel, int brightness, int hue, int contrast,
                            int saturation, int gainEnable, int gain) {
    if (m_sdk == nullptr) {
        return -1;
    }
    return m_sdk->SetChannelColorEx(login, channel, brightness, hue, contrast, saturation,
                                    gainEnable, gain) == 1
               ? 1
               : -1;
}

int CCtl::GetEncodeInfo(int login, void* buffer, int size, int* count, int wait) {
    if (m_sdk == nullptr) {
        return -1;
    }
    return m_sdk->GetEncodeInfo(login, buffer, size, count, wait) == 1 ? 1 : -1;
}
