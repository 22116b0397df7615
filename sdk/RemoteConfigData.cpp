/*
 * Gives a field visitor the name and the storage of each field.
 */
#include "sdk/RemoteConfigData.h"

namespace TallowindSDK {

void RemoteConfigData::Fields(eng::FieldVisitor& v) {
    v("VariableName", VariableName);
    v("Type", Type);
    v("DefaultValue", DefaultValue);
}

}  // namespace TallowindSDK
