/*
 * Turns the settings' provider into model access, trimming the error's closing full stops so that
 * the added advice follows just one.
 */
#include "src/mcp/model_access.h"

#include <fmt/core.h>

#include "base/text.h"
#include "src/mcp/arguments.h"

namespace inkharbour::mcp {

Result<ModelAccess> load_model_access() {
  auto access = model_access_for(TRY(readable_app_config()).provider);
  if (access) return access;
  return fail(fmt::format("{}. Or write the text yourself and pass it instead",
                          base::trim_end(access.error().message, ".")));
}

}  // namespace inkharbour::mcp
