// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An engine on the core tests' own assets (tests/fixtures/core/assets): build list, scenes and a template.
#include "EngineFixture.h"
#include "TestComponents.h"

namespace bf::test {

class CoreFixture : public EngineFixture {
 protected:
  CoreFixture() : EngineFixture("core/assets") {
    callLog().clear();
    Recorder::recordSteps = false;
  }
  ~CoreFixture() override { Recorder::recordSteps = false; }
  Recorder& rec(const std::string& path) { return *obj(path).getComponent<Recorder>(); }
  std::vector<std::string> calls() {
    auto v = callLog();
    callLog().clear();
    return v;
  }
};

}  // namespace bf::test
