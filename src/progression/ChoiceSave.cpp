#include "progression/ChoiceSave.h"

#include "platform/core/Engine.h"
#include "progression/CharacterChoices.h"
#include "progression/RecordCodec.h"
#include "progression/SaveSystem.h"

namespace bf {

void ChoiceSave::SaveGame() {
  SaveSystem::SaveChoices(engine(), *this);
  if (auto loaded = SaveSystem::LoadChoices(engine())) data = loaded;
}

void ChoiceSave::LoadGame() {
  const std::string path = SaveSystem::choicePath(engine());
  if (!SaveSystem::fileExists(path)) {
    SaveSystem::reportMissing(engine(), path);
    return;
  }
  auto loaded = SaveSystem::LoadChoices(engine());
  if (!loaded) return;
  data = loaded;
  ShapeType = loaded->ShapeType;
  ShapeIndex = loaded->ShapeIndex;
  HighlightIndex = loaded->HighlightIndex;
  Speed = loaded->Speed;
  Control = loaded->Control;
  ItemDraw = loaded->ItemDraw;
  Bounciness = loaded->Bounciness;
  Breakability = loaded->Breakability;
  Glitches = loaded->Glitches;
  Lives = loaded->Lives;
  FirstTime = loaded->FirstTime;
  SetCharacterChoices();
}

void ChoiceSave::SetCharacterChoices() {
  CharacterChoices::ShapeType = ShapeType;
  CharacterChoices::ShapeIndex = ShapeIndex;
  CharacterChoices::HighlightIndex = HighlightIndex;
  CharacterChoices::Speed = Speed;
  CharacterChoices::Control = Control;
  CharacterChoices::ItemDraw = ItemDraw;
  CharacterChoices::Bounciness = Bounciness;
  CharacterChoices::Breakability = Breakability;
  CharacterChoices::Glitches = Glitches;
  CharacterChoices::Lives = Lives;
  CharacterChoices::FirstTime = FirstTime;
}

void ChoiceSave::describe(Describe<ChoiceSave>& d) {
  using T = ChoiceSave;
  d.field("ShapeType", &T::ShapeType)
      .field("ShapeIndex", &T::ShapeIndex)
      .field("HighlightIndex", &T::HighlightIndex)
      .field("Speed", &T::Speed)
      .field("Control", &T::Control)
      .field("ItemDraw", &T::ItemDraw)
      .field("Bounciness", &T::Bounciness)
      .field("Breakability", &T::Breakability)
      .field("Glitches", &T::Glitches)
      .field("Lives", &T::Lives)
      .field("FirstTime", &T::FirstTime)
      .field("data", &T::data);
  d.op("SaveGame", &T::SaveGame).op("LoadGame", &T::LoadGame).op("SetCharacterChoices", &T::SetCharacterChoices);
}

BF_COMPONENT(ChoiceSave)

}  // namespace bf
