#include "src/publishing/site_files.h"

#include "src/publishing/plan.h"

namespace inkharbour {

Result<> check_site_files(const Path& site) {
  TRY(check_project_config(site));
  return check_plan(site);
}

Result<ProjectConfig> checked_project_config(const Path& site) {
  TRY(check_site_files(site));
  return load_project_config(site);
}

}  // namespace inkharbour
