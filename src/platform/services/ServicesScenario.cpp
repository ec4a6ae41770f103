// SPDX-License-Identifier: GPL-3.0-or-later
// The scenario steps "services" and "ads" (written down in ServicesSystem.h).
#include "platform/app/Scenario.h"
#include "platform/services/LocalAds.h"
#include "platform/services/LocalGameServices.h"
#include "platform/services/OnlineGameServices.h"
#include "platform/services/ServicesSystem.h"

namespace bf {

namespace {

// Null means "no scripted value" and gives nullopt, which is distinct from false.
std::optional<bool> optionalBool(const json& v, const std::string& what) {
  if (v.is_null()) return std::nullopt;
  if (!v.is_boolean()) throw ScenarioError(what + " must be true, false or null");
  return v.get<bool>();
}

json servicesStep(Engine& engine, const json& step) {
  auto& services = engine.system<ServicesSystem>();
  const json& arg = step["services"];
  if (arg.is_object()) {
    // Settings take effect one by one, so those handled before an unknown key stay applied when it
    // throws.
    for (const auto& [key, value] : arg.items()) {
      if (key != "signIn") throw ScenarioError("unknown \"services\" setting \"" + key + "\" (signIn)");
      services.localGameServices().scriptSignIn(optionalBool(value, "\"signIn\""));
    }
  } else if (arg != true) {
    // A plain false ends here too: only true asks for a report without changing anything.
    throw ScenarioError("\"services\" takes true or an object of settings");
  }
  json reports = json::array();
  // Reports are taken out of the record, so the next step lists only newer ones.
  for (const ServiceReport& r : services.social().takeReports())
    reports.push_back({{"id", r.id}, {"kind", reportKindName(r.kind)}, {"value", r.value}});
  json out{{"signedIn", services.localGameServices().signedIn()}, {"reports", std::move(reports)}};
  if (services.social().dropped() > 0) out["dropped"] = services.social().dropped();
  return out;
}

const char* signInName(OnlineGameServices::SignIn s) {
  switch (s) {
    case OnlineGameServices::SignIn::NotYet:
      return "notYet";
    case OnlineGameServices::SignIn::Checking:
      return "checking";
    case OnlineGameServices::SignIn::NeedsName:
      return "needsName";
    case OnlineGameServices::SignIn::Registering:
      return "registering";
    case OnlineGameServices::SignIn::SignedIn:
      return "signedIn";
    case OnlineGameServices::SignIn::Unreachable:
      return "unreachable";
  }
  return "";
}

json onlineStep(Engine& engine, const json& step) {
  OnlineGameServices* online = engine.system<ServicesSystem>().online();
  if (!online) throw ScenarioError("\"online\": the game plays with the local services only (no --services)");
  const json& arg = step["online"];
  auto number = [](const json& v, const std::string& what) {
    if (!v.is_number() || v.get<double>() < 0) throw ScenarioError(what + " takes seconds, 0 or more");
    return v.get<double>();
  };
  if (arg.is_object()) {
    for (const auto& [key, value] : arg.items()) {
      if (key == "settle") {
        online->settle(number(value, "\"settle\""));
      } else if (key == "name") {
        if (!value.is_string()) throw ScenarioError("\"name\" takes a display name");
        online->chooseName(value.get<std::string>());
        online->settle(10);
      } else if (key == "board") {
        if (!value.is_string()) throw ScenarioError("\"board\" takes a board's name");
        online->showBoard(value.get<std::string>(), arg.value("aroundMe", false));
        online->settle(10);
      } else if (key != "aroundMe") {
        throw ScenarioError("unknown \"online\" setting \"" + key + "\" (settle, name, board, aroundMe)");
      }
    }
  } else if (arg != true) {
    throw ScenarioError("\"online\" takes true or an object of settings");
  }
  return {{"signIn", signInName(online->signInState())},
          {"player", online->playerName()},
          {"queued", online->queuedEntries()},
          {"pending", online->pendingScores()},
          {"notice", online->notice()},
          {"nameProblem", online->nameProblem()}};
}

// Null gives nullopt and so withdraws a scripted result. Names are compared with adResultName, the
// same function that writes results into the events below, so input and output spell them alike.
std::optional<AdResult> resultArg(const json& v) {
  if (v.is_null()) return std::nullopt;
  for (AdResult r : {AdResult::Failed, AdResult::Skipped, AdResult::Finished})
    if (v == adResultName(r)) return r;
  throw ScenarioError("\"result\" must be \"finished\", \"skipped\", \"failed\" or null");
}

json adsStep(Engine& engine, const json& step) {
  LocalAds& ads = engine.system<ServicesSystem>().localAds();
  const json& arg = step["ads"];
  if (arg.is_object()) {
    // All settings are applied before the state is read further down, so one step can script
    // readiness and show its effect in the same output.
    for (const auto& [key, value] : arg.items()) {
      if (key == "ready") {
        if (!value.is_object()) throw ScenarioError("\"ready\" takes an object of placements");
        // Each placement is scripted separately; those not named keep what they had.
        for (const auto& [placement, ready] : value.items())
          ads.scriptReady(placement, optionalBool(ready, "readiness of \"" + placement + "\""));
      } else if (key == "result") {
        ads.scriptResult(resultArg(value));
      } else if (key == "loadSeconds") {
        // Zero is accepted; negative numbers and values that are not numbers throw before the load
        // time is changed.
        if (!value.is_number() || value.get<double>() < 0)
          throw ScenarioError("\"loadSeconds\" takes seconds, 0 or more");
        ads.setLoadSeconds(value.get<float>());
      } else {
        throw ScenarioError("unknown \"ads\" setting \"" + key + "\" (ready, result, loadSeconds)");
      }
    }
  } else if (arg != true) {
    throw ScenarioError("\"ads\" takes true or an object of settings");
  }
  json ready = json::object();
  // Lists the configured placements only, so a name scripted above but missing from the settings
  // does not appear.
  for (const AdPlacement& p : ads.settings().placements) ready[p.id] = ads.isReady(p.id);
  json events = json::array();
  for (const AdEvent& e : ads.takeEvents()) {
    json ev{{"callback", e.callback}, {"placement", e.placement}};
    // A result or message is written only when the event carries one, so scripts must not expect
    // the keys on every event.
    if (e.result) ev["result"] = adResultName(*e.result);
    if (!e.message.empty()) ev["message"] = e.message;
    events.push_back(std::move(ev));
  }
  // A null pointer means no ad is showing and becomes JSON null.
  const std::string* showing = ads.showing();
  return {{"ready", std::move(ready)},
          {"showing", showing ? json(*showing) : json(nullptr)},
          {"banner", ads.bannerVisible()},
          {"events", std::move(events)}};
}

}  // namespace

BF_SCENARIO_STEP("services", servicesStep)
BF_SCENARIO_STEP("ads", adsStep)
BF_SCENARIO_STEP("online", onlineStep)

}  // namespace bf
