// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An engine whose assets are tests/fixtures/audio (short test sounds in sounds/), with helpers for the
// sources of the fixture scene speakers.json and the record of what played.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"

namespace bf::test {

class AudioFixture : public EngineFixture {
 protected:
  AudioFixture() : EngineFixture("audio") {}
  AudioSource& source(const std::string& path) {
    auto* s = obj(path).getComponent<AudioSource>();
    if (!s) throw std::runtime_error("no AudioSource on " + path);
    return *s;
  }
  AudioClip clip(const std::string& name) {
    auto c = AudioClip::load(engine->assets(), name);
    if (!c) throw std::runtime_error(c.error());
    return c.value();
  }
  AudioSystem& audio() { return engine->system<AudioSystem>(); }
  AudioMixer& mixer() { return engine->system<AudioMixer>(); }
};

}  // namespace bf::test
