// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/BoundKeyText.h"

#include <fmt/args.h>
#include <fmt/format.h>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Translation.h"
#include "platform/ui/Text.h"
#include "screens/KeyLabel.h"

namespace bf {

namespace {

std::string filled(const std::string& pattern, const std::vector<std::string>& keys) {
  fmt::dynamic_format_arg_store<fmt::format_context> args;
  for (const std::string& k : keys) args.push_back(k);
  return fmt::vformat(pattern, args);
}

}  // namespace

void BoundKeyText::onFirstActivation() {
  for (const std::string& a : actions)
    if (engine().input().actions().find(a) == kNoAction)
      engine().log().warning(
          fmt::format("[screens] \"{}\": no action \"{}\" to name the keys of", object().path(), a));
  refresh();
}

void BoundKeyText::onFrame() {
  if (engine().app().optionsRevision() != revision_) refresh();
}

void BoundKeyText::refresh() {
  revision_ = engine().app().optionsRevision();
  Text* label = object().getComponent<Text>();
  if (!label) return;
  std::vector<std::string> keys;
  for (const std::string& a : actions) {
    std::string key = firstKeyLabel(engine(), a);
    keys.push_back(key.empty() ? "-" : key);
  }
  // A translation that lost or misspelt a field gives the English; a pattern that is itself wrong is said in
  // the log and shown as it is.
  try {
    label->SetText(std::string_view(filled(tr(pattern), keys)));
  } catch (const fmt::format_error&) {
    try {
      label->SetText(std::string_view(filled(pattern, keys)));
    } catch (const fmt::format_error& e) {
      engine().log().warning(fmt::format("[screens] \"{}\": the pattern \"{}\" cannot take {} keys ({})",
                                         object().path(), pattern, keys.size(), e.what()));
      label->SetText(std::string_view(pattern));
    }
  }
}

void BoundKeyText::describe(Describe<BoundKeyText>& d) {
  d.field("pattern", &BoundKeyText::pattern).field("actions", &BoundKeyText::actions);
}

BF_COMPONENT(BoundKeyText)

}  // namespace bf
