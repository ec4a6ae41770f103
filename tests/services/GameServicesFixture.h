// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game side's tests: an engine with the services, statics put back to empty before each test, and a
// recorder that notes, in order, each object of the menu fixture that is hidden.
#include <string>
#include <vector>

#include "../platform/services/ServicesFixture.h"
#include "platform/core/Registry.h"

namespace bf::test {

class HideRecorder : public Component {
 public:
  // "Name", or "Name after" when "Failed to Login" had already been logged as it was hidden.
  static std::vector<std::string>& hidden();
  void onDisabled() override;
  static void describe(Describe<HideRecorder>&) {}
};

class GameServicesFixture : public ServicesFixture {
 protected:
  void SetUp() override { HideRecorder::hidden().clear(); }
  void TearDown() override { HideRecorder::hidden().clear(); }
  std::vector<std::string> reportLines() {
    std::vector<std::string> out;
    for (const ServiceReport& r : social().takeReports())
      out.push_back(std::string(reportKindName(r.kind)) + " " + r.id + " " + r.value.dump());
    return out;
  }
  int countLogged(const std::string& text) const {
    int n = 0;
    for (const auto& l : engine->log().captured()) n += l.text == text;
    return n;
  }
};

}  // namespace bf::test
