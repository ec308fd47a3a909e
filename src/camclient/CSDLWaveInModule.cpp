#include "camclient/CSDLWaveInModule.h"

#include "bedrock/Logging.h"

CSDLWaveInModule::~CSDLWaveInModule() {
    CloseWaveInDev();
}

int CSDLWaveInModule::svc() {
    unsigned char block[1024];
    while (m_stop.load() == 0) {
        const Uint32 got = SDL_DequeueAudio(m_captureDevice, block, sizeof block);
        if (got > 0) {
            onWaveInData(block, static_cast<int>(got));
        }
        if (got < sizeof block) {
            SDL_Delay(16);
        }
    }
    ORLEX_LOG_DEBUG("CSDLWaveInModule::svc end ");
    return 0;
}

int CSDLWaveInModule::CloseWaveInDev() {
    m_stop.store(1);
    wait();
    ORLEX_LOG_DEBUG("CSDLWaveInModule::CloseWaveInDev, m_bOpend:" << m_opened);
    if (m_opened != 0) {
        m_opened = 0;
        SDL_PauseAudioDevice(m_captureDevice, 1);
        SDL_CloseAudioDevice(m_captureDevice);
        m_captureDevice = 0;
        ORLEX_LOG_DEBUG("CSDLWaveInModule::CloseWaveInDev, successful");
    }
    return 0;
}

void CSDLWaveInModule::onWaveInData(const void*, int) {}
