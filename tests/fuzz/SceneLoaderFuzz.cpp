// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the scene and template reader. The first byte picks what the rest is: a scene file, or a template
// that a one-line scene instances. Whatever the bytes, the loader gives objects or an error naming the file:
// it never throws, crashes or runs out of stack, and a failed load builds nothing.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneLoader.h"

namespace bf {

// A component with a field of every kind a scene can set, named like the core tests' so that their scenes
// make good seeds.
class Recorder : public Component {
 public:
  std::string label;
  int count = 0;
  float speed = 0;
  bool flag = false;
  uint8_t small = 0;
  Ref<Object> target;
  Ref<Recorder> other;
  std::vector<int> list;
  std::array<float, 2> pair{};
  Color tint;
  Vec3 where{};
  Quat turn{};
  std::u16string text;
  static void describe(Describe<Recorder>& d) {
    d.field("label", &Recorder::label).field("count", &Recorder::count).field("speed", &Recorder::speed);
    d.field("flag", &Recorder::flag).field("small", &Recorder::small).field("target", &Recorder::target);
    d.field("other", &Recorder::other).field("list", &Recorder::list).field("pair", &Recorder::pair);
    d.field("tint", &Recorder::tint).field("where", &Recorder::where).field("turn", &Recorder::turn);
    d.field("text", &Recorder::text);
  }
};
BF_COMPONENT(Recorder)

}  // namespace bf

namespace {

struct World {
  std::filesystem::path root;
  std::unique_ptr<bf::Engine> engine;

  World() {
    // In memory where there is such a folder: rewriting a file on a disk's file system each run costs more
    // than the load itself.
    std::string pattern = std::filesystem::is_directory("/dev/shm") ? "/dev/shm/bitfall-fuzz-scenes-XXXXXX"
                                                                    : "/tmp/bitfall-fuzz-scenes-XXXXXX";
    root = mkdtemp(pattern.data());
    std::filesystem::create_directories(root / "assets/scenes");
    std::filesystem::create_directories(root / "assets/templates");
    put("templates/Crate.json",
        R"({"name": "Crate", "tag": "Box", "components": [{"type": "Recorder", "label": "Crate", "target": "Lid"}],
            "children": [{"name": "Lid", "components": [{"type": "Recorder", "label": "Lid", "other": "."}]}]})");
    put("templates/Stack.json", R"({"name": "Stack", "children": [{"template": "Crate", "name": "Inner"}]})");
    put("templates/Loop.json", R"({"name": "Loop", "children": [{"template": "Loop"}]})");
    bf::EngineConfig config;
    config.assetsDir = (root / "assets").string();
    config.dataDir = (root / "data").string();
    engine = std::make_unique<bf::Engine>(config);
  }
  ~World() { std::filesystem::remove_all(root); }
  void put(const std::string& file, const std::string& text) const {
    std::ofstream(root / "assets" / file, std::ios::binary) << text;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  if (size == 0) return 0;
  bool asTemplate = data[0] & 1;
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string scene = (world.root / "assets/scenes/Fuzz.json").string();
  if (asTemplate) {
    world.put("templates/Fuzz.json", text);
    world.put("scenes/Fuzz.json", R"({"objects": [{"template": "Fuzz", "name": "Copy"}]})");
  } else {
    world.put("scenes/Fuzz.json", text);
  }
  bf::SceneLoader loader(*world.engine);  // a new one each time: it keeps the templates it has read
  auto objects = loader.prepare(scene);
  if (!objects && objects.error().rfind(asTemplate ? world.root.string() : scene, 0) != 0) std::abort();
  return 0;
}
