#pragma once
// A test with the whole program and a pseudo-terminal as its device.
#include <gtest/gtest.h>

#include "support/fake_device.h"
#include "support/window_fixture.h"

class ProgramWithDevice : public ::testing::Test {
  protected:
    ProgramUnderTest program;
    TForm1& form = program.form;
    FakeDevice device{program.folder.File("ttyFAKE0")};

    // Presses "Connect" with the device's path in the port bar; the port must open.
    void Connect() {
        TryConnect();
        ASSERT_TRUE(form.PortOpen());
    }
    // The same for tests that expect the open to fail.
    void TryConnect() { program.ConnectTo(device.Path()); }
};
