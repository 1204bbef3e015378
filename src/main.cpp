#include <optional>
#include <string_view>

#include "platform/dotenv.h"
#include "src/desktop/desktop.h"
#include "src/hearth.h"
#include "src/mcp/server.h"
#include "src/publishing/publish_due.h"

int main(int argc, char** argv) {
  auto argument = [&](int index) {
    return index < argc ? std::optional<std::string_view>(argv[index]) : std::nullopt;
  };
  hearthframe::register_app(inkharbour::app_identity());

  if (argument(1) == "mcp") {
    platform::complete_environment_from_dotenv();
    inkharbour::run_mcp_server();
    return 0;
  }
  if (argument(1) == "publish-due") return inkharbour::publish_due(argument(2));
  return inkharbour::run_desktop();
}
