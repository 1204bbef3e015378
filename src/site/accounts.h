#pragma once

#include <string>

namespace inkharbour {

/// The user's accounts on other blogs and networks, as typed (untrimmed). An empty text means unset.
/// The keys, tokens and passwords are plain here and protected in config.json.
struct Accounts {
  std::string devto_key;
  std::string hashnode_token;
  std::string hashnode_publication;
  std::string wordpress_url;
  std::string wordpress_user;
  std::string wordpress_password;
  std::string ghost_url;
  std::string ghost_key;  ///< id:secret
  bool as_draft = true;   ///< Copies on other blogs go there as drafts.
  std::string bluesky_handle;
  std::string bluesky_password;
  std::string bluesky_service;  ///< Empty for Bluesky's public service.
  std::string mastodon_instance;
  std::string mastodon_token;

  bool operator==(const Accounts&) const = default;
};

}  // namespace inkharbour
