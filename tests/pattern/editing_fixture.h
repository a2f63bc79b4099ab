// The editor started on the empty module, ready to take more scripts.
#pragma once
#include "module/edit_path.h"
#include "shell/editor_harness.h"
#include "support/headless_test.h"

class EditorFixture : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        Script("wait 1\n");
        RunEditor({"orvane", MissingModuleName()});
    }

    RunEnd Run(const std::string& script) {
        Script(script);
        return ContinueEditor();
    }

    PatternCell& Cell(int row, int track, int pattern = 0) {
        return TheModule->patterns[pattern][row][track];
    }
};
