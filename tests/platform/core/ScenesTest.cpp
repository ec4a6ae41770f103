// SPDX-License-Identifier: GPL-3.0-or-later
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "CoreFixture.h"

namespace bf::test {

namespace {
// Looks up its collaborators on creation, as the game's components do.
class Finder : public Component {
 public:
  Ref<Object> hub;
  Ref<Recorder> recorder;
  // These lookups run during the load itself, so in a reload they must not settle on the Hub or
  // Recorder being replaced.
  void onCreate() override {
    hub = engine().findByName("Hub");
    recorder = engine().findFirst<Recorder>();
  }
  static void describe(Describe<Finder>&) {}
};
BF_COMPONENT(Finder)
}  // namespace

class CoreScenes : public CoreFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine->loadSceneNow("Main").ok());
    engine->frame();
  }
};

TEST_F(CoreScenes, AdditiveLoadsAppearAtTheNextFrame) {
  engine->loadAdditively("Section");
  EXPECT_EQ(engine->resolvePath("SectionRoot"), nullptr);
  engine->frame();
  ASSERT_NE(engine->resolvePath("SectionRoot"), nullptr);
  EXPECT_TRUE(engine->isSceneLoaded("Section"));
  EXPECT_EQ(engine->activeScene()->name, "Main");  // an added scene does not become the active one
  EXPECT_NE(engine->resolvePath("A"), nullptr);
}

TEST_F(CoreScenes, UnloadsTakeEffectAtTheNextFrameAndUnknownOnesWarn) {
  engine->loadAdditively("Section");
  engine->frame();
  Ref<Object> root = engine->resolvePath("SectionRoot");
  engine->unloadScene("Section");
  EXPECT_TRUE(root);
  engine->frame();
  EXPECT_FALSE(root);
  EXPECT_FALSE(engine->isSceneLoaded("Section"));
  engine->log().take();
  engine->unloadScene("Other");
  auto lines = engine->log().take();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, LogLevel::Warning);
  engine->frame();
  EXPECT_TRUE(engine->isSceneLoaded("Main"));
}

TEST_F(CoreScenes, ReplacingLoadsSwapAtTheEndOfTheFrameAndKeepKeptObjects) {
  Ref<Object> a = &obj("A");
  Ref<Object> crate = &obj("Crate1");
  engine->keepAcrossLoads(*crate);
  engine->loadScene("Other");
  EXPECT_TRUE(a);  // still there during the frame that asked
  engine->frame();
  EXPECT_FALSE(a);
  EXPECT_TRUE(crate);
  EXPECT_EQ(engine->activeScene()->name, "Other");
  // Indices count from 0 in build-list order: Title 0, MainMenu 1, Main 2, Section 3, Other 4.
  EXPECT_EQ(engine->activeScene()->buildIndex, 4);
  EXPECT_NE(engine->resolvePath("OtherRoot"), nullptr);
  EXPECT_EQ(engine->findFirst<Recorder>()->label, "Crate");  // kept objects are searched too
}

TEST_F(CoreScenes, LoadingByIndexAndUnknownScenes) {
  engine->loadScene(3);
  engine->frame();
  EXPECT_EQ(engine->activeScene()->name, "Section");
  engine->log().take();
  engine->loadScene("Nowhere");
  // Both bad requests log at the call, before any frame: 99 is past the last index, 5.
  engine->loadScene(99);
  EXPECT_EQ(engine->log().take().size(), 2u);
  engine->frame();
  EXPECT_EQ(engine->activeScene()->name, "Section");
}

TEST_F(CoreScenes, ABadSceneLoadsNothingAndTheCurrentOneGoesOn) {
  // BadType is on the build list, so its name is accepted and it is the scene's content that
  // fails.
  engine->loadScene("BadType");
  engine->frame();
  EXPECT_EQ(engine->activeScene()->name, "Main");
  EXPECT_NE(engine->resolvePath("A"), nullptr);
  EXPECT_EQ(engine->resolvePath("Fine"), nullptr);
  EXPECT_TRUE(engine->log().captured().back().text.find("NoSuchThing") != std::string::npos);
}

TEST_F(CoreScenes, AReloadedSceneFindsItsOwnObjectsNotTheOnesItReplaces) {
  const char* scene = R"({"objects": [{"name": "Hub", "components": [{"type": "Recorder", "label": "hub"}]},
                                      {"name": "F", "components": [{"type": "Finder"}]}]})";
  loadJson(scene);
  loadJson(scene);  // a retry loads the same scene in place of itself
  Finder& f = *obj("F").getComponent<Finder>();
  // A reference to the replaced Hub would read false here, as that object is gone by now.
  ASSERT_TRUE(f.hub);
  EXPECT_EQ(f.hub.get(), &obj("Hub"));
  ASSERT_TRUE(f.recorder);
  EXPECT_EQ(f.recorder->label, "hub");
  EXPECT_EQ(engine->scenes().size(), 2u);  // the kept-objects holder and the new scene
}

TEST_F(CoreScenes, TheBuildListIsTheFilesList) {
  EXPECT_EQ(engine->buildList(),
            (std::vector<std::string>{"Title", "MainMenu", "Main", "Section", "Other", "BadType"}));
  EXPECT_EQ(engine->buildIndexOf("Section"), 3);
}

// A missing or bad build list is an error naming the file; the engine has no scenes to load by name.
TEST(CoreBuildList, AMissingOrBadListIsAnErrorNamingTheFile) {
  struct Case {
    const char* content;  // nullptr: no file
    const char* error;
  } cases[] = {
      {nullptr, "cannot open the build list"},
      {"[\"Play\"", "not valid JSON"},
      {R"({"scenes": ["Play"]})", "expected a list of scene names, the first one the game starts on"},
      {R"(["Play", 2])", "expected a list of scene names, the first one the game starts on"},
  };
  for (auto& c : cases) {
    TempDir assets, data;
    std::filesystem::create_directories(assets.str() + "/scenes");
    std::string file = assets.str() + "/scenes/build.json";
    if (c.content) std::ofstream(file) << c.content;
    EngineConfig cfg;
    cfg.assetsDir = assets.str();
    cfg.dataDir = data.str();
    Engine engine(cfg);
    engine.log().setConsole(false);
    EXPECT_TRUE(engine.buildList().empty());
    EXPECT_TRUE(engine.log().contains("[scenes] " + file + ": " + c.error))
        << (c.content ? c.content : "no file");
    EXPECT_FALSE(engine.loadSceneNow("Play").ok());
  }
}

}  // namespace bf::test

namespace bf::test {

// A scene file outside the build list (the game's "Practice") loads by its name in place of the others, but
// is not a course section: additive loads take only scenes of the build list.
TEST_F(CoreScenes, ASceneOutsideTheBuildListLoadsByNameButNotAdditively) {
  EXPECT_EQ(engine->buildIndexOf("Loose"), -1);
  ASSERT_TRUE(engine->loadSceneNow("Loose").ok());
  EXPECT_EQ(engine->activeScene()->name, "Loose");
  EXPECT_NE(engine->resolvePath("LooseRoot"), nullptr);

  engine->loadScene("Main");
  engine->frame();
  engine->loadAdditively("Loose");
  engine->frame();
  EXPECT_FALSE(engine->isSceneLoaded("Loose"));
  EXPECT_TRUE(logged("[scenes] cannot load scene \"Loose\": it is not in the build list"));

  for (const char* bad : {"Nowhere", "../scenes/Loose", "scenes/Loose", ""})
    EXPECT_FALSE(engine->loadSceneNow(bad).ok()) << bad;
}

}  // namespace bf::test
