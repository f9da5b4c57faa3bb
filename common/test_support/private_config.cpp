// Compiled into every test program: the user's own configuration (the port
// map that says which device COM1 is, for one) must neither change what a
// test sees nor be changed by it. Each test program, and every program it
// starts, gets an empty configuration folder of its own for the whole run.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class PrivateConfiguration {
 public:
  PrivateConfiguration() {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "suite-config-XXXXXX").string();
    if (ec || !::mkdtemp(pattern.data())) std::abort();
    folder_ = pattern;
    ::setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
  }
  ~PrivateConfiguration() {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

 private:
  std::string folder_;
};

const PrivateConfiguration configuration;

}  // namespace
