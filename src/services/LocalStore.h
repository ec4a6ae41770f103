// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The local game services' store, for the game's own boards and statistics. The client is set up with the
// game's configuration when nothing has set it up yet (a scene started without the menu's authenticator);
// null only while the engine has no services.
namespace bf {

class Engine;
class ServiceStore;

ServiceStore* localServiceStore(Engine& engine);

}  // namespace bf
