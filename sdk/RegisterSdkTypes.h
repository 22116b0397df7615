#pragma once

namespace TallowindSDK {

// The kit's record and component types, for content that names them.
void RegisterSdkTypes();

}  // namespace TallowindSDK
