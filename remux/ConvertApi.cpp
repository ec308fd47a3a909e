// The eight exported functions: thin C wrappers over CConvertManage. No
// exception leaves them.

#include <new>

#include "remux/CConvertManage.h"
#include "remux/RemuxExport.h"

using ORLEX::Media::CConvertManage;
using ORLEX::Media::CISource;

extern "C" {

int OpenConvert(int handle, int kind) {
    try {
        return CConvertManage::instance().open(handle, kind);
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

int SetRecordFile(int handle, const char* path) {
    CISource* w = CConvertManage::instance().find(handle);
    return w ? w->open(path) : -1;
}

void SetVideoInfo(int handle, int codec, int value, int width, int height) {
    if (CISource* w = CConvertManage::instance().find(handle)) {
        w->setVideoInfo(codec, value, width, height);
    }
}

void SetAudioInfo(int handle, int codec, int sampleRate, int channels, int bitsPerSample) {
    if (CISource* w = CConvertManage::instance().find(handle)) {
        w->setAudioInfo(codec, sampleRate, channels, bitsPerSample);
    }
}

int PushVideoFrame(int handle, const unsigned char* data, int length, uint64_t pts, int frameType) {
    CISource* w = CConvertManage::instance().find(handle);
    if (w == nullptr) {
        return -1;
    }
    try {
        return w->writeVideo(data, length, pts, frameType);
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

int PushAudioFrame(int handle, const unsigned char* data, int length, uint64_t pts) {
    CISource* w = CConvertManage::instance().find(handle);
    if (w == nullptr) {
        return -1;
    }
    try {
        return w->writeAudio(data, length, pts);
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

int GetFrame(int handle, unsigned char** data, int* length) {
    CConvertManage& m = CConvertManage::instance();
    CISource* w = m.find(handle);
    if (w == nullptr || m.getFrameRefused(handle)) {
        return -1;
    }
    return w->getFrame(data, length);
}

void CloseConvert(int handle) {
    try {
        CConvertManage::instance().close(handle);
    } catch (const std::bad_alloc&) {
    }
}

}  // extern "C"
