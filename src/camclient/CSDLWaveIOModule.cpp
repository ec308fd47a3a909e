#include "camclient/CSDLWaveIOModule.h"

CSDLWaveIOModule::~CSDLWaveIOModule() {
    CloseAudio();
}

int CSDLWaveIOModule::OpenAudio(const QELSDK::QELWaveFormat& format) {
    if (m_open) {
        return 0;
    }
    if (OpenWaveOutDev(format) != 0) {
        CloseWaveOutDev();
        return -1;
    }
    m_open = true;
    return 0;
}

int CSDLWaveIOModule::CloseAudio() {
    if (m_open) {
        m_open = false;
        CloseWaveInDev();
        CloseWaveOutDev();
    }
    return 0;
}

int CSDLWaveIOModule::PlayAudio(const void* data, int length) {
    return Queue(data, length);
}

void CSDLWaveIOModule::onWaveInData(const void* data, int length) {
    if (m_receiver != nullptr) {
        m_receiver(this, 0, data, length, this);
    } else {
        PlayAudio(data, length);
    }
}
