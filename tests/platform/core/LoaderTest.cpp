// SPDX-License-Identifier: GPL-3.0-or-later
#include <gmock/gmock.h>

#include <sys/stat.h>
#include <fstream>

#include "ArgCases.h"
#include "CoreFixture.h"
#include "platform/core/Event.h"

namespace bf::test {

using ::testing::HasSubstr;

class CoreLoader : public CoreFixture {};

TEST_F(CoreLoader, ReadsEveryKindOfSceneValue) {
  loadFixture("core/assets/scenes/Main.json");
  Recorder& a = rec("A");
  EXPECT_EQ(a.count, 3);
  EXPECT_FLOAT_EQ(a.speed, 1.5f);
  EXPECT_EQ(a.target.get(), &obj("A/B"));
  EXPECT_EQ(a.other.get(), obj("C").getComponent<Recorder>());  // a reference may point at an inactive object
  EXPECT_EQ(a.list, (std::vector<int>{1, 2, 3}));
  EXPECT_FLOAT_EQ(a.tint.r, 1.0f);
  EXPECT_NEAR(a.tint.g, 0.5f, 0.01f);
  EXPECT_EQ(obj("A").tag(), "Hub");
  // A template instance with overrides on itself and on a child.
  EXPECT_EQ(rec("Crate1").count, 7);
  EXPECT_EQ(rec("Crate1").label, "Crate");
  EXPECT_FALSE(obj("Crate1/Lid").active());
  EXPECT_EQ(obj("Crate1").position(), Vec3(5, 0, 0));
  EXPECT_EQ(obj("Crate1").tag(), "Box");
}

// Each bad file is refused with a message that names the file, the object and the field; nothing of it loads.
TEST_F(CoreLoader, BadFilesNameTheFileTheObjectAndTheField) {
  struct Case {
    const char* scene;
    const char* message;
  } cases[] = {
      {R"({"objects": [{"name": "P", "children": [{"name": "K", "components": [{"type": "Nope"}]}]}]})",
       "object \"P/K\": unknown component type \"Nope\""},
      {R"({"objects": [{"name": "P", "components": [{"type": "Recorder", "cuont": 1}]}]})",
       "object \"P\": unknown field \"Recorder.cuont\""},
      {R"({"objects": [{"name": "P", "components": [{"type": "Recorder", "count": "three"}]}]})",
       "object \"P\": field \"Recorder.count\": expected a number"},
      {R"({"objects": [{"name": "P", "components": [{"type": "Recorder", "count": 1.5}]}]})",
       "field \"Recorder.count\": expected a whole number"},
      {R"({"objects": [{"name": "P", "components": [{"type": "Recorder", "target": "Q/R"}]}]})",
       "field \"Recorder.target\": no object at path \"Q/R\""},
      {R"({"objects": [{"name": "P", "components": [{"type": "Recorder", "other": "P"}]}, {"name": "Q", "components": [{"type": "Recorder", "other": "Z"}]}]})",
       "object \"Q\": field \"Recorder.other\": no object at path \"Z\""},
      {R"({"objects": [{"name": "P", "positon": [0, 0, 0]}]})", "object \"P\": unknown key \"positon\""},
      {R"({"objects": [{"name": "P", "position": [0, 0]}]})",
       "object \"P\": \"position\": expected a list of 3 numbers"},
      {R"({"objects": [{"name": "P", "template": "Crate", "overrides": {"Nope": {"active": false}}}]})",
       "override path \"Nope\" is not in the template"},
      {R"({"objects": [{"name": "P", "template": "Missing"}]})",
       "templates/Missing.json: cannot open the file"},
      {R"({"objects": [{"name": "P", "components": [{"type": "Recorder", "tint": "#12"}]}]})",
       "field \"Recorder.tint\": expected a colour"},
      {R"({"objects": [)", "not valid JSON"},
      {R"({"things": []})", "a scene is {\"objects\": [...]}"},
  };
  for (auto& c : cases) {
    TempDir d;
    std::string file = d.str() + "/bad.json";
    std::ofstream(file) << c.scene;
    Status s = engine->loadSceneFileNow(file);
    ASSERT_FALSE(s.ok()) << c.scene;
    EXPECT_THAT(s.error(), HasSubstr(c.message)) << c.scene;
    EXPECT_THAT(s.error(), HasSubstr(file));
    EXPECT_EQ(engine->resolvePath("P"), nullptr) << "nothing of a bad file loads";
  }
}

TEST_F(CoreLoader, EventBindingsCallRegisteredOperations) {
  loadJson(R"({"objects": [{"name": "T", "components": [{"type": "Recorder"}]}]})");
  EventList ev;
  // The third member is the object that owns the bindings. The second binding below names no
  // target, so it acts on this one.
  LoadContext ctx{engine.get(), "test", &obj("T")};
  json calls = json::parse(R"([{"target": "T", "call": "Recorder.Add", "arg": 5}, {"call": "Recorder.Bump"},
                               {"target": "T", "call": "Recorder.Rename", "arg": "renamed"}])");
  ASSERT_TRUE(FieldCodec<EventList>::load(calls, ev, ctx).ok());
  ev.invoke(*engine);
  // Add gives 5 and Bump one more, both on T.
  EXPECT_EQ(rec("T").count, 6);
  EXPECT_EQ(rec("T").label, "renamed");
  json bad = json::parse(R"([{"target": "T", "call": "Recorder.Nope"}])");
  // An unknown operation is refused when the binding is loaded, before there is an event to invoke
  // it.
  Status s = FieldCodec<EventList>::load(bad, ev, ctx);
  ASSERT_FALSE(s.ok());
  EXPECT_THAT(s.error(), HasSubstr("unknown operation Recorder.Nope"));
}

// Wraps inner in depth copies of open and close: nested("[", "]", 2, "1") gives "[[1]]". It loops
// rather than recurses, so building a text 20,000 deep costs no stack here.
std::string nested(const std::string& open, const std::string& close, int depth, const std::string& inner) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += open;
  s += inner;
  for (int i = 0; i < depth; ++i) s += close;
  return s;
}

// Files that used to abort the game or overflow its stack: each is refused with a message naming the file
// (and the object and field where there is one), and the scene already loaded goes on untouched.
TEST_F(CoreLoader, HostileFilesAreRefusedAndTheCurrentSceneGoesOn) {
  loadFixture("core/assets/scenes/Main.json");
  const std::string childrenDeep =
      nested(R"({"name": "N", "children": [)", "]}", 20000, R"({"name": "End"})");
  struct Case {
    const char* what;
    std::string text;
    std::string message;
  } cases[] = {
      {"a name that is a number", R"({"objects": [{"name": 0}]})",
       "object at the top: \"name\" must be a string, not 0"},
      {"a child's name that is a list", R"({"objects": [{"name": "P", "children": [{"name": [1]}]}]})",
       "object below \"P\": \"name\" must be a string"},
      {"a number beyond a double", R"({"objects": [{"name": "P", "position": [1e999, 0, 0]}]})",
       "a number out of range"},
      {"a position beyond a float", R"({"objects": [{"name": "P", "position": [1e308, 0, 0]}]})",
       "object \"P\": \"position\": item 0: the number 1e+308 is out of range"},
      {"a float field beyond a float",
       R"({"objects": [{"name": "P", "components": [{"type": "Recorder", "speed": -3.5e38}]}]})",
       "object \"P\": field \"Recorder.speed\": the number -3.5e+38 is out of range"},
      {"a whole number beyond 32 bits",
       R"({"objects": [{"name": "P", "components": [{"type": "Recorder", "count": 4294967296}]}]})",
       "object \"P\": field \"Recorder.count\": expected a whole number from -2147483648 to 2147483647, got "
       "4294967296"},
      {"a colour beyond a float",
       R"({"objects": [{"name": "P", "components": [{"type": "Recorder", "tint": [1, 1e39, 0]}]}]})",
       "field \"Recorder.tint\": item 1: the number 1e+39 is out of range"},
      {"a NUL and junk after the value", std::string(R"({"objects": []})") + '\0' + "junk",
       "not valid JSON: a NUL byte at byte 16"},
      {"junk after the value", R"({"objects": []} {"objects": []})", "not valid JSON"},
      {"children 20,000 deep", R"({"objects": [)" + childrenDeep + "]}", "nested more than 256 deep"},
      {"children 100 deep",
       R"({"objects": [)" + nested(R"({"name": "N", "children": [)", "]}", 100, "{}") + "]}",
       "children nested more than 64 deep"},
      {"a field value 10,000 deep",
       R"({"objects": [{"name": "P", "components": [{"type": "Recorder", "list": )" +
           nested("[", "]", 10000, "") + "}]}]}",
       "nested more than 256 deep"},
      {"overrides 10,000 deep",
       R"({"objects": [{"template": "Crate", "overrides": )" + nested(R"({"a": )", "}", 10000, "1") + "}]}",
       "nested more than 256 deep"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir d;
    std::string file = d.str() + "/bad.json";
    std::ofstream(file, std::ios::binary) << c.text;
    Status s = engine->loadSceneFileNow(file);
    ASSERT_FALSE(s.ok());
    EXPECT_THAT(s.error(), HasSubstr(c.message));
    EXPECT_EQ(s.error().rfind(file + ": ", 0), 0u) << s.error();
    EXPECT_EQ(engine->resolvePath("P"), nullptr) << "nothing of a bad file loads";
    EXPECT_EQ(rec("A").count, 3) << "the scene already loaded goes on";
    EXPECT_EQ(rec("Crate1").count, 7);
  }
}

// A fault inside a template names the template's file and the object's path in the instance.
TEST_F(CoreLoader, AFaultInATemplateNamesTheTemplateFile) {
  loadFixture("core/assets/scenes/Main.json");
  TempDir d;
  std::string file = d.str() + "/uses.json";
  std::ofstream(file) << R"({"objects": [{"name": "P", "template": "OutOfRange"}]})";
  Status s = engine->loadSceneFileNow(file);
  ASSERT_FALSE(s.ok());
  // The whole message is compared: it starts with the template's file, not the scene that uses it,
  // while the path starts with the instance's name P.
  EXPECT_EQ(s.error(), fixturePath("core/assets/templates/OutOfRange.json") +
                           ": object \"P/Part\": field \"Recorder.speed\": the number 1e+39 is out of range");
  EXPECT_EQ(rec("A").count, 3);
}

// A template's parts may be copies of other templates with overrides of their own; ".." names a part's
// parent, so a part can point at the root of whichever copy it is in. An instance may go without a part
// (null): the fields the instance sets itself are never read from the template, so a template's pointer at
// that part can be replaced, and one left pointing at it is an error naming the path.
TEST_F(CoreLoader, TemplatesNestAndACopyCanGoWithoutAPart) {
  TempDir d;
  const std::string file = d.str() + "/shelves.json";
  std::ofstream(file) << R"({"objects": [{"name": "P", "template": "Shelf",
      "overrides": {"": {"Recorder.list": [7]}, "Right/Lid": null, "Right": {"Recorder.target": "."}}}]})";
  ASSERT_TRUE(engine->loadSceneFileNow(file).ok());
  EXPECT_EQ(rec("P").list, std::vector<int>{7});
  EXPECT_FALSE(obj("P/Left/Lid").active());  // the shelf's own override of its crate
  EXPECT_EQ(rec("P/Left").target.get(), &obj("P/Left/Lid"));
  EXPECT_EQ(engine->resolvePath("P/Right/Lid"), nullptr);
  EXPECT_TRUE(obj("P/Right").children().empty());
  EXPECT_EQ(rec("P/Right").target.get(), &obj("P/Right"));
  EXPECT_EQ(rec("P/Lamp").target.get(), &obj("P"));
  EXPECT_EQ(rec("P/Lamp").other.get(), &rec("P/Left"));

  struct Case {
    const char* scene;
    std::string message;
  } cases[] = {
      {R"({"objects": [{"name": "Q", "template": "Crate", "overrides": {"Lid": null}}]})",
       fixturePath("core/assets/templates/Crate.json") +
           ": object \"Q\": field \"Recorder.target\": no object at path \"Lid\""},
      {R"({"objects": [{"name": "Q", "template": "Crate", "overrides": {"": null}}]})",
       file + ": object \"Q\": an instance cannot take out its own root"},
  };
  for (const Case& c : cases) {
    std::ofstream(file) << c.scene;
    Status s = engine->loadSceneFileNow(file);
    ASSERT_FALSE(s.ok()) << c.scene;
    EXPECT_EQ(s.error(), c.message);
    EXPECT_EQ(engine->resolvePath("Q"), nullptr);
  }
}

// A template that is, at any depth, a part of itself would never end: it is refused with the chain that leads
// back.
TEST_F(CoreLoader, ATemplateThatIncludesItselfIsRefusedWithTheChain) {
  struct Case {
    const char* name;
    std::string message;
  } cases[] = {
      {"Mirror", fixturePath("core/assets/templates/Mirror.json") +
                     ": object \"Q/Again\": template \"Mirror\" includes itself (Mirror > Mirror)"},
      {"LoopA", fixturePath("core/assets/templates/LoopB.json") +
                    ": object \"Q/B/Deeper/A\": template \"LoopA\" includes itself (LoopA > LoopB > LoopA)"},
  };
  for (const Case& c : cases) {
    TempDir d;
    const std::string file = d.str() + "/loop.json";
    std::ofstream(file) << R"({"objects": [{"name": "Q", "template": ")" << c.name << R"("}]})";
    Status s = engine->loadSceneFileNow(file);
    ASSERT_FALSE(s.ok()) << c.name;
    EXPECT_EQ(s.error(), c.message);
    EXPECT_EQ(engine->spawn(c.name, Vec3(0)), nullptr);
  }
}

// A parsed scene is shared only while its file's text is unchanged: rewritten at once at the same size (the
// same modification time on a coarse clock), it is read anew, and an unchanged file gives the same scene
// again.
TEST_F(CoreLoader, ASceneRewrittenBetweenTwoLoadsIsReadAgain) {
  TempDir d;
  std::string file = d.str() + "/again.json";
  auto write = [&](int count) {
    std::ofstream(file) << R"({"objects": [{"name": "R", "components": [{"type": "Recorder", "count": )"
                        << count << "}]}]}";
  };
  for (int count : {3, 4, 4, 3}) {
    write(count);
    ASSERT_TRUE(engine->loadSceneFileNow(file).ok());
    EXPECT_EQ(rec("R").count, count);
  }
  write(5);
  std::ofstream(file, std::ios::app) << "junk";
  Status s = engine->loadSceneFileNow(file);
  ASSERT_FALSE(s.ok());
  EXPECT_THAT(s.error(), HasSubstr(file + ": not valid JSON"));
}

// Only a regular file is read as a scene: a folder is an error, and a FIFO is refused at once instead of
// waiting for a writer that never comes.
TEST_F(CoreLoader, OnlyARegularFileIsReadAsAScene) {
  loadFixture("core/assets/scenes/Main.json");
  TempDir d;
  const std::string fifo = d.str() + "/pipe.json";
  // Nothing ever opens the other end, so a plain blocking open for reading would hang the test
  // here instead of failing it.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  for (const auto& [file, message] : {std::pair{d.str(), std::string("a directory, not a file")},
                                      std::pair{fifo, std::string("a pipe (FIFO), not a regular file")}}) {
    Status s = engine->loadSceneFileNow(file);
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error(), file + ": cannot read it: " + message);
  }
  EXPECT_EQ(rec("A").count, 3);
}

// A binding whose arguments do not fit its operation is refused when the scene loads, naming the file, the
// object, the event and the binding.
TEST_F(CoreLoader, BindingsWithArgumentsOfTheWrongKindAreRefused) {
  for (auto& c : kBadArgCases) {
    TempDir d;
    std::string file = d.str() + "/bad.json";
    std::ofstream(file)
        << R"({"objects": [{"name": "P", "children": [{"name": "K", "components": [{"type": "Recorder",
        "onPoke": [{"target": "P/K", "call": "Recorder.Bump"}, {"target": "P/K", "call": ")"
        << c.call << '"' << withArgs(c.args) << "}]}]}]}]}";
    Status s = engine->loadSceneFileNow(file);
    ASSERT_FALSE(s.ok()) << c.call << " " << c.args;
    EXPECT_THAT(s.error(), HasSubstr(file + ": object \"P/K\": field \"Recorder.onPoke\": call 1 (" + c.call +
                                     "): " + c.error));
    EXPECT_EQ(engine->resolvePath("P"), nullptr);
  }
}

TEST_F(CoreLoader, BindingsTakeOneOrTwoArgumentsOrTheEventsValue) {
  loadJson(R"({"objects": [{"name": "T", "components": [{"type": "Recorder",
      "onPoke": [{"call": "Recorder.Weigh", "arg": 2}, {"call": "Recorder.Pick", "args": [4, true]}],
      "onSlide": [{"call": "Recorder.Weigh"}, {"call": "Recorder.Add", "arg": 1}]}]}]})");
  Recorder& r = rec("T");
  r.onPoke.invoke(*engine);
  EXPECT_FLOAT_EQ(r.speed, 2.0f);  // a whole number is a fine float
  EXPECT_EQ(r.count, 4);
  EXPECT_EQ(r.label, "on");
  // Weigh has no argument of its own here and takes the event's 0.25. Add has a fixed 1 and keeps
  // it, so the count goes from 4 to 5.
  r.onSlide.invoke(*engine, 0.25f);
  EXPECT_FLOAT_EQ(r.speed, 0.25f);
  EXPECT_EQ(r.count, 5);
  // Saving keeps a binding's two arguments in the same "args" list that loading accepts.
  EXPECT_EQ(FieldCodec<EventList>::save(r.onPoke)[1]["args"], json::parse("[4, true]"));

  // A number passed by the event does not fill an argument of another kind.
  EventList ev{ArgKind::Float};
  LoadContext ctx{engine.get(), "test", &obj("T")};
  Status s = FieldCodec<EventList>::load(json::parse(R"([{"call": "Recorder.Rename"}])"), ev, ctx);
  ASSERT_FALSE(s.ok());
  EXPECT_THAT(s.error(), HasSubstr("call 0 (Recorder.Rename): takes 1 argument, given 0"));
}

}  // namespace bf::test
