#pragma once

#include "src/api/gateway.h"

namespace inkharbour::mcp {

/// The user's region and the gateway key, read afresh. Without a key, the error also tells the
/// assistant how to do without the model.
Result<ModelAccess> load_model_access();

}  // namespace inkharbour::mcp
