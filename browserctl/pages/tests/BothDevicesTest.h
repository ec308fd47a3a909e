#pragma once

// A page harness fixture that runs one list of cases on the in-memory device
// and on devsim's recorder (the record, week and network service pages' tests).

#include <functional>
#include <string>
#include <vector>

#include "browserctl/pages/tests/DevsimDevice.h"
#include "browserctl/pages/tests/PageHarness.h"

namespace pagestest {

class BothDevicesTest : public PageHarnessTest {
protected:
    void RunInMemory(const std::vector<PageCase>& cases) {
        for (const PageCase& c : cases) {
            SCOPED_TRACE(c.name);
            auto device = MakeMemoryDevice();
            Run(c, *device);
        }
    }
    void RunOnDevsim(const std::vector<PageCase>& cases) {
        for (const PageCase& c : cases) {
            SCOPED_TRACE(c.name);
            DevsimDevice device("channels=4 profile=recorder,mask-rights", Host().GetSafeHwnd());
            ASSERT_TRUE(device.ok());
            Run(c, device);
        }
    }
    // Every case on the in-memory device with the adapter's record sizes, then on devsim.
    void RunBoth(const std::vector<PageCase>& cases) {
        for (const PageCase& c : cases) {
            auto device = MakeMemoryDevice(true);
            Run(c, *device);
        }
        RunOnDevsim(cases);
    }
    // One case on the in-memory device, then on devsim with the device line
    // words; beforeEach (modal scripts) runs before each of the two.
    void RunOnBothDevices(const PageCase& c, const std::string& words,
                          const std::function<void()>& beforeEach = nullptr) {
        SCOPED_TRACE(c.name);
        if (beforeEach) {
            beforeEach();
        }
        auto memory = MakeMemoryDevice();
        Run(c, *memory);
        if (beforeEach) {
            beforeEach();
        }
        DevsimDevice devsim(words, Host().GetSafeHwnd());
        ASSERT_TRUE(devsim.ok());
        Run(c, devsim);
    }
};

}  // namespace pagestest
