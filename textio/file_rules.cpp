/*
 * Opens, names and removes a unit's file on top of the platform primitives, so each platform
 * follows the same rules.
 */
#include "textio/file_rules.h"

namespace textio {

OpenedFile open_file(const std::string& name, OpenRequest request) {
  using platform::Access;
  using platform::OpenError;
  OpenedFile file;
  if (request.regular_only && platform::path_kind(name) == platform::PathKind::other) {
    file.failure = IoCondition::open_failure;
    return file;
  }
  platform::OpenAttempt attempt = platform::open_existing(name, Access::read_write);
  // A missing file is created only where the request allows it; `created` is true only when
  // create_new itself gave a handle.
  if (attempt.error == OpenError::missing && request.create_missing) {
    attempt = platform::create_new(name);
    file.created = attempt.handle != platform::no_file;
    // Created by someone else in between: open it as it is.
    if (attempt.error == OpenError::exists) {
      attempt = platform::open_existing(name, Access::read_write);
    }
  }
  if (attempt.error == OpenError::writing_refused) {
    const platform::OpenAttempt reading = platform::open_existing(name, Access::read_only);
    file.read_only = reading.handle != platform::no_file;
    // A read-only open that finds the file missing leaves the earlier refusal's condition as the
    // one reported.
    if (reading.error != OpenError::missing) attempt = reading;
  }
  if (attempt.handle == platform::no_file) {
    file.failure = attempt.condition;
    return file;
  }
  file.regular = platform::is_regular(attempt.handle);
  // A handle that turns out not to be a disk file is closed before refusing, so it is not left
  // open.
  if (request.regular_only && !file.regular) {
    platform::close_file(attempt.handle);
    file.failure = IoCondition::open_failure;
    return file;
  }
  file.handle = attempt.handle;
  return file;
}

std::string unit_path(const std::string& name) {
  const std::string path = platform::absolute_path(name);
  return path.size() > max_path_length ? name : path;
}

void remove_if_empty(const std::string& name, const platform::FileIdentity& identity) noexcept {
  const platform::FileStatus status = platform::status_of(name);
  // The identity check keeps a file that replaced the original under the same name from being
  // removed.
  if (status.exists && status.size == 0 && status.identity == identity) {
    platform::remove_file(name);
  }
}

}  // namespace textio
