#include "textio/whole_file.h"

#include <atomic>
#include <optional>

#include "textio/file_rules.h"
#include "textio/io_failure.h"
#include "textio/platform.h"
#include "textio/text_unit.h"

namespace textio {
namespace {

// Temporary names tried before giving up: the names of temporary files that
// a killed process left behind are passed by.
constexpr int temporary_names = 100;

// The name of the temporary file being written, for the interrupt handler;
// null while there is none. It points to the writer's own string.
std::atomic<const std::string*> unfinished{nullptr};

[[noreturn]] void fail(IoCondition condition, const std::string& name) {
  throw IoFailure{condition, output_unit, unit_path(name)};
}

// The temporary file: made new, so that it is nobody else's.
struct Temporary {
  std::string name;
  platform::FileHandle handle = platform::no_file;
};
Temporary create_temporary(const std::string& name) {
  IoCondition failure = IoCondition::open_failure;
  for (int k = 1; k <= temporary_names; ++k) {
    Temporary temporary{name + ".tmp" + std::to_string(k), platform::no_file};
    const platform::OpenAttempt attempt = platform::create_new(temporary.name);
    if (attempt.handle != platform::no_file) {
      temporary.handle = attempt.handle;
      return temporary;
    }
    failure = attempt.condition;
    if (attempt.error != platform::OpenError::exists) break;
  }
  fail(failure, name);
}

}  // namespace

void write_whole_file(const std::string& name, std::string_view bytes) {
  if (name.empty()) fail(IoCondition::file_not_found, name);
  if (platform::path_kind(name) == platform::PathKind::other) fail(IoCondition::open_failure, name);
  const Temporary temporary = create_temporary(name);
  unfinished.store(&temporary.name);
  const bool written = platform::write_bytes(temporary.handle, bytes.data(), bytes.size(), true, 0);
  platform::close_file(temporary.handle);
  std::optional<IoCondition> failure;
  if (!written) {
    failure = IoCondition::write_error;
  } else {
    failure = platform::rename_replacing(temporary.name, name);
  }
  if (failure) platform::remove_file(temporary.name);
  unfinished.store(nullptr);
  if (failure) fail(*failure, name);
}

void remove_unfinished_file() noexcept {
  if (const std::string* name = unfinished.load()) platform::remove_file(*name);
}

}  // namespace textio
