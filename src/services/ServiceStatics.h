// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The services' statics outlive scenes: GameServicesAuthenticator::platform and AdManager::instance. This
// puts both back to empty, for tests and for an engine restart. The scenario driver reads them as
// "static:GameServicesAuthenticator" ({"platform": true once set up}) and "static:AdManager" ({"instance":
// path}). It is registered with the core's game-statics reset.
namespace bf {

void resetServiceStatics();

}  // namespace bf
