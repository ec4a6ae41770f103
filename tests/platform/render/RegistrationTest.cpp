// SPDX-License-Identifier: GPL-3.0-or-later
// Every render component is registered for scene files: a scene that sets every field loads, and each field
// reads back as the file wrote it.
#include <fstream>

#include "RenderFixture.h"
#include "platform/core/Registry.h"

namespace bf::test {
namespace {

class RegistrationTest : public RenderFixture {};

TEST_F(RegistrationTest, EveryFieldReadsBackAsWritten) {
  std::string file = fixturePath("render/AllComponents.json");
  loadFixture("render/AllComponents.json");
  json scene = json::parse(std::ifstream(file));
  for (const json& o : scene["objects"]) {
    Object& object = obj(o["name"].get<std::string>());
    for (const json& c : o["components"]) {
      const TypeInfo* type = Registry::global().find(c["type"].get<std::string>());
      ASSERT_NE(type, nullptr) << c["type"];
      Component* comp = nullptr;
      for (auto& k : object.components())
        if (&k->typeInfo() == type) comp = k.get();
      ASSERT_NE(comp, nullptr) << type->name;
      for (auto& [key, value] : c.items()) {
        if (key == "type") continue;
        if (key == "enabled") {
          EXPECT_EQ(comp->enabled(), value.get<bool>());
          continue;
        }
        const FieldInfo* f = type->field(key);
        ASSERT_NE(f, nullptr) << type->name << "." << key;
        EXPECT_EQ(f->get(*comp), value) << type->name << "." << key;
      }
    }
  }
}

}  // namespace
}  // namespace bf::test
