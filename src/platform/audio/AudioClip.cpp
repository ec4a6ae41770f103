#include "platform/audio/AudioClip.h"

#include <fstream>

#include "platform/audio/Recipe.h"
#include "platform/audio/Synth.h"
#include "platform/core/Engine.h"

namespace bf {

const std::string& AudioClip::name() const {
  static const std::string none;
  return data_ ? data_->name : none;
}

bool isValidClipName(std::string_view name) {
  if (name.empty() || name.size() > 200 || name.front() == '/' || name.back() == '/') return false;
  char prev = 0;
  for (char ch : name) {
    bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' ||
              ch == '-' || (ch == '/' && prev != '/');
    if (!ok) return false;
    prev = ch;
  }
  return true;
}

Result<std::shared_ptr<const AudioClip::Data>> AudioClip::synthesize(std::string name, const json& recipe) {
  auto parsed = synth::parseRecipe(recipe);
  if (!parsed) return Error{parsed.error()};
  synth::Rendered pcm = synth::render(parsed.value());
  auto d = std::make_shared<Data>();
  d->name = std::move(name);
  d->channels = pcm.channels;
  d->samples = synth::toPcm16(pcm.samples);
  return std::shared_ptr<const Data>(std::move(d));
}

Result<AudioClip> AudioClip::load(Assets& assets, const std::string& name) {
  if (!isValidClipName(name))
    return Error{"\"" + name + "\" is not a sound name (letters, digits, '_', '-' and '/' between folders)"};
  auto data =
      assets.get<Data>("sound", name, [&assets](const std::string& n) -> Result<std::shared_ptr<const Data>> {
        std::string file = assets.pathOf("sounds/" + n + ".json");
        std::ifstream in(file);
        if (!in) return Error{file + ": no such sound recipe"};
        json j;
        try {
          j = json::parse(in);
        } catch (const json::parse_error& e) {
          return Error{file + ": not valid JSON (" + e.what() + ")"};
        }
        auto d = synthesize(n, j);
        if (!d) return Error{file + ": " + d.error()};
        return d;
      });
  if (!data) return Error{data.error()};
  return AudioClip(data.value());
}

Status FieldCodec<AudioClip>::load(const json& j, AudioClip& c, const LoadContext& ctx) {
  if (j.is_null()) {
    c = AudioClip();
    return {};
  }
  if (!j.is_string()) return Status::fail("expected the name of a sound in assets/sounds/, or null");
  if (!ctx.engine) return Status::fail("a sound can only be loaded with an engine");
  auto clip = AudioClip::load(ctx.engine->assets(), j.get<std::string>());
  if (!clip) return Status::fail(clip.error());
  c = clip.value();
  return {};
}

}  // namespace bf
