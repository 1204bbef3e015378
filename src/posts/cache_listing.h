#pragma once

// The post cache's listings: which post files each of a site's folders holds, taken again from the last
// load while the folders show no change.

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_versions.h"
#include "platform/open_folder.h"
#include "src/posts/post_reader.h"
#include "src/posts/teasers.h"
#include "src/site/site_bounds.h"
#include "src/site/site_settings.h"

namespace inkharbour::cache {

using Clock = std::chrono::system_clock;
using platform::FileVersion;

/// The files of a folder the watch heard of by name, each with whether the last change to it removed it
/// or moved it away.
using HeardFiles = std::map<std::string, bool, std::less<>>;

/// Where the posts of one folder go in a SitePosts.
enum class Place { blog_queue, blog_published, blog_flagged, network_queue, network_published };

/// A listing's post files: a listing made of another where no name came or went shares its names.
class FileNames {
 public:
  FileNames() = default;
  FileNames(std::vector<std::string> names)  // NOLINT: a listing's names are such a list.
      : names_(std::make_shared<const std::vector<std::string>>(std::move(names))) {}

  const std::vector<std::string>& all() const {
    static const std::vector<std::string> kNone;
    return names_ ? *names_ : kNone;
  }
  size_t size() const { return all().size(); }
  bool empty() const { return all().empty(); }
  const std::string& operator[](size_t at) const { return all()[at]; }
  auto begin() const { return all().begin(); }
  auto end() const { return all().end(); }
  bool operator==(const FileNames& other) const { return names_ == other.names_ || all() == other.all(); }

 private:
  std::shared_ptr<const std::vector<std::string>> names_;
};

/// A folder's post files as a load found them. A later load takes them again while the stamps of the
/// folder, its subfolders and the folder of teasers kept apart are as they were: a name that comes, goes
/// or changes changes the stamp of the folder that lists it. A folder that lists a link is listed afresh
/// at every load, since the link's target may change with no stamp of it.
struct Listing {
  FileNames files;  ///< Below the folder, as a fresh listing orders them: my-post.md, trip/index.md.
  std::vector<char> teaser_beside;  ///< By file: whether the folder that holds it lists its teaser file.
  /// By file: whether the folder of teasers kept apart lists its teaser file, or for a bundle the
  /// bundle's folder.
  std::vector<char> teaser_apart;
  /// The teaser files the folder itself lists (my-post.social.json), sorted, where known: a new post's
  /// teaser beside it is then known without a look, unless the watch heard of its name.
  std::shared_ptr<const std::vector<std::string>> teaser_names;
  bool drafts_apart = false;  ///< The site keeps some of these posts' teasers apart.
  bool has_links = false;  ///< It lists a link, whose target may change with no stamp or watch of it.

  std::optional<FileVersion> version;
  std::vector<std::pair<std::string, std::optional<FileVersion>>> subfolders;
  std::optional<FileVersion> apart_version;
  bool trusted = false;  ///< Its stamps, all old enough and with no link among the entries, tell.
};

/// A folder's path that the loads of a site share: each load's reads are copies of the last one's, and a
/// path's copy would make each of its parts again.
class SharedPath {
 public:
  SharedPath() : path_(std::make_shared<const Path>()) {}
  SharedPath(Path path) : path_(std::make_shared<const Path>(std::move(path))) {}  // NOLINT: it is a path.

  operator const Path&() const { return *path_; }  // NOLINT: it is a path.
  const Path& path() const { return *path_; }
  Path operator/(const Path& name) const { return *path_ / name; }
  bool operator==(const SharedPath& other) const { return path_ == other.path_ || *path_ == *other.path_; }
  bool operator==(const Path& other) const { return *path_ == other; }

 private:
  std::shared_ptr<const Path> path_;
};

/// One folder as a load reads it.
struct FolderRead {
  SharedPath folder;
  std::string lang;
  Place place = Place::blog_queue;
  Network network = Network::linkedin;  ///< For the network places.
  std::shared_ptr<const Listing> listing;
  /// The watch heard nothing of its folders since the last load, and they are the ones watched: its
  /// listing and files are the last load's.
  bool clean = false;
  /// Where the watch heard only of some files of its folder since the last load, which took the others
  /// as they are: by file, its index in the last load's read (-1 for one it did not list), and whether
  /// the watch heard of it or of its teaser beside it. Only those are stamped again.
  struct Carried {
    std::vector<int32_t> last;
    std::vector<char> heard;
    /// Of some files heard of, by index and sorted: the stamp of the look that found it a file.
    std::vector<std::pair<size_t, FileVersion>> looked;
  };
  std::optional<Carried> carried;

  const std::vector<std::string>& files() const { return listing->files.all(); }

  bool is_blog() const { return place <= Place::blog_flagged; }
  FolderRole role() const {
    return place == Place::blog_flagged ? FolderRole::flagged
           : place == Place::blog_queue ? FolderRole::queue
                                        : FolderRole::blog;
  }
  bool same_folder(const FolderRead& other) const {
    return folder == other.folder && lang == other.lang && place == other.place && network == other.network;
  }
  bool same_files(const FolderRead& other) const { return listing->files == other.listing->files; }
  Path path(size_t file) const { return folder / files()[file]; }
};

/// A read's folders, open while a load runs, so that each file's stamp is taken without a walk down its
/// whole path.
struct OpenFolders {
  std::optional<platform::OpenFolder> folder;
  std::optional<platform::OpenFolder> apart;  ///< Where its drafts' teasers are kept apart.
};

/// What reading a site's files takes besides the file.
struct ReadContext {
  TeaserLayout teasers;
  platform::Enclosure within;
  PostReading reading;
};

/// Whether folders cannot be stamped, as a stamp of each would find: one on the way to others that cannot be
/// says so of all of them, so that the folders of a site's networks that it does not use are looked at once.
class MissingFolders {
 public:
  bool operator()(const Path& folder);

 private:
  std::map<std::string, bool, std::less<>> missing_;  ///< By path.
};

/// Whether the folder and the place of its teasers apart are still those that its listing was made of,
/// or still missing: a watch hears nothing of a folder put in the place of one it watches. Of a read that
/// the watch found clean, whose folder was found at this load's start to be the one watched (every
/// folder on its way, and the folder itself, are), the folder is not looked at again: any change to it
/// since it was listed would have been heard.
bool still_there(const FolderRead& read, const ReadContext& context, MissingFolders& missing, bool clean = false);

/// Language by language: the blog's folders, then each network's queue and published folders. `last`
/// is the last load's of the same site with the same settings, whose folders these are; its
/// listings are taken where the folders show no change, and
/// without a look at them where `clean` (by read of `last`) says the watch heard of none. Where
/// `files_heard` (by read of `last`) gives the only files of its own folder the watch heard of, only
/// those are looked at, and the read is `carried`.
std::pair<std::vector<FolderRead>, std::vector<OpenFolders>> folder_reads(
    const Path& site, const ProjectConfig& config, const std::vector<std::string>& langs,
    const ReadContext& context, Clock::time_point now, const std::vector<FolderRead>* last,
    const std::vector<char>& clean, const std::vector<const HeardFiles*>& files_heard = {});

}  // namespace inkharbour::cache
