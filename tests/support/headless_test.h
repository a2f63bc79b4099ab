// A test fixture that starts every test on a machine just switched on.
#pragma once
#include <gtest/gtest.h>

#include "platform/headless/headless.h"

class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override { headless::Reset(); }
    void TearDown() override { headless::Reset(); }

    // Loads a script or fails the test with the parser's message.
    void Script(const std::string& text) {
        headless::ScriptError error;
        ASSERT_TRUE(headless::LoadScript(text, error)) << "line " << error.line << ": " << error.message;
    }
};
