#pragma once

// Set-up of the workbook and label Parts' tests: the office servers
// registered in a private COM registry, COM initialised as the program's
// start-up does, and the window layer's test driver, whose scripted prompter
// records every message box (and whose Qt application draws the labels).

#include "platform/mfc/CUiDriver.h"
#include "platform/office/tests/OfficeServerFixture.h"

namespace corvalatest {

class CorvalaOfficeTest : public officetest::OfficeServerTest {
protected:
    void SetUp() override {
        mfc::CUiDriver::EnsureApplication();
        driver = std::make_unique<mfc::CUiDriver>();
        OfficeServerTest::SetUp();
    }
    void TearDown() override {
        OfficeServerTest::TearDown();
        driver.reset();
    }

    std::unique_ptr<mfc::CUiDriver> driver;
};

}  // namespace corvalatest
