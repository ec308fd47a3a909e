#pragma once

#include <vector>

#include "TestBits.h"
#include "muxcore/MediaFrameInfo.h"

namespace muxtest {

// Keeps a copy of every frame delivered.
struct Frame {
    T_MediaFrameInfo info;
    Bytes bytes;
};

class FrameSink : public CIFrameOwner {
public:
    void onMediaFrame(T_MediaFrameInfo& f) override {
        Frame fr{f, Bytes(f.data, f.data + f.length)};
        fr.info.data = nullptr;
        frames.push_back(fr);
    }
    std::vector<Frame> frames;
};

}  // namespace muxtest
