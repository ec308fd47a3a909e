#pragma once

// A page harness fixture that runs one list of cases on the in-memory device
// and on devsim's recorder (the record, week and network service pages' tests).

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
    // run(device) on the in-memory device with the adapter's record sizes, then on
    // devsim with the device line words.
    template <typename F>
    void OnBothDevices(const std::string& words, F run) {
        {
            SCOPED_TRACE("memory");
            auto device = MakeMemoryDevice(true);
            run(*device);
        }
        {
            SCOPED_TRACE("devsim");
            DevsimDevice device(words, Host().GetSafeHwnd());
            ASSERT_TRUE(device.ok());
            run(device);
        }
    }
};

}  // namespace pagestest
